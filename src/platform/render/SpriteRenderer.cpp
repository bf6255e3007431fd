// Sprite drawing (interim: submission lands with the GL renderer).
#include "platform/render/SpriteRenderer.h"

#include "platform/scene/GameObject.h"

namespace lantern {

Material& SpriteRenderer::material() {
    if (!material_) material_ = std::make_shared<Material>();
    if (!ownMaterial_) {
        material_ = material_->Clone();
        ownMaterial_ = true;
    }
    return *material_;
}

glm::vec2 SpriteRenderer::boundsSize() const {
    if (!sprite) return glm::vec2(0.0f);
    glm::vec3 s = gameObject()->lossyScale();
    return sprite->size() * glm::abs(glm::vec2(s));
}

glm::vec3 SpriteRenderer::boundsCenter() const { return gameObject()->position(); }

void SpriteRenderer::Submit(DrawList&, const Camera&) {}

}  // namespace lantern
