// Sprite drawing: one quad from the sprite's size and pivot through the object's transform.
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/ClipRect.h"
#include "platform/res/ComponentRegistry.h"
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

glm::vec3 SpriteRenderer::boundsCenter() const {
    if (!sprite) return gameObject()->position();
    // The middle of the sprite's rectangle, which is off the pivot when the pivot is not centred.
    glm::vec2 size = sprite->size();
    glm::vec2 mid = (glm::vec2(0.5f) - sprite->pivot) * size;
    if (flipX) mid.x = -mid.x;
    if (flipY) mid.y = -mid.y;
    return gameObject()->TransformPoint(glm::vec3(mid, 0.0f));
}

void SpriteRenderer::Submit(DrawList& list, const Camera& camera) {
    if (!sprite || color.a <= 0.0f) return;
    const glm::vec2 size = sprite->size();
    const glm::vec2 lo = -sprite->pivot * size;
    const glm::vec2 hi = lo + size;
    const glm::mat4& m = gameObject()->localToWorld();
    glm::vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    glm::vec2 corners[4];
    glm::vec2 minC(1e30f), maxC(-1e30f);
    for (int i = 0; i < 4; ++i) {
        glm::vec2 p = local[i];
        if (flipX) p.x = -p.x;
        if (flipY) p.y = -p.y;
        corners[i] = glm::vec2(m * glm::vec4(p, 0.0f, 1.0f));
        minC = glm::min(minC, corners[i]);
        maxC = glm::max(maxC, corners[i]);
    }
    // Cull what the camera cannot see.
    if (camera.gameObject()) {
        glm::vec2 c = glm::vec2(camera.gameObject()->position());
        glm::vec2 half = camera.viewSize() * 0.5f;
        if (maxC.x < c.x - half.x || minC.x > c.x + half.x || maxC.y < c.y - half.y ||
            minC.y > c.y + half.y)
            return;
    }
    const float tw = float(sprite->texture ? sprite->texture->width() : 1);
    const float th = float(sprite->texture ? sprite->texture->height() : 1);
    const glm::vec4 r = sprite->rect;
    const float u0 = r.x / tw, u1 = (r.x + r.z) / tw;
    const float v0 = 1.0f - (r.y + r.w) / th, v1 = 1.0f - r.y / th;  // v = 0 at the bottom
    const glm::vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};

    DrawItem base;
    base.sortingLayer = SortingLayers::IndexOf(sortingLayerName);
    base.order = sortingOrder;
    base.depth = m[3].z;
    base.material = material_.get();
    base.texture = sprite->texture;
    if (const ClipRect* clip = ClipRect::Above(gameObject())) {
        base.clip = clip->WorldRect();
        // An empty rectangle, or one the sprite lies wholly outside: nothing of it shows.
        if (base.clip.z <= 0.0f || maxC.x <= base.clip.x || minC.x >= base.clip.x + base.clip.z ||
            maxC.y <= base.clip.y || minC.y >= base.clip.y + base.clip.w)
            return;
    }
    if (maskInteraction != SpriteMaskInteraction::None) {
        const SpriteMask* mask = SpriteMask::Active();
        AddMaskedQuad(list, base, corners, uvs, color.vec(),
                      mask ? mask->Outline() : std::vector<glm::vec2>(), maskInteraction);
        return;
    }
    list.AddQuad(base, corners, uvs, color.vec());
}

}  // namespace lantern

LANTERN_COMPONENT_BIND(lantern::SpriteRenderer,
                       [](lantern::FieldBinder<lantern::SpriteRenderer>& b) {
                           using lantern::SpriteRenderer;
                           b.Field("sprite", &SpriteRenderer::sprite);
                           b.Field("color", &SpriteRenderer::color);
                           b.Field("flipX", &SpriteRenderer::flipX);
                           b.Field("flipY", &SpriteRenderer::flipY);
                           b.Field("maskInteraction", &SpriteRenderer::maskInteraction);
                           b.Field("sortingLayerName", &SpriteRenderer::sortingLayerName);
                           b.Field("sortingOrder", &SpriteRenderer::sortingOrder);
                           b.Property<lantern::MaterialPtr>(
                               "material", [](SpriteRenderer& r, lantern::MaterialPtr m) {
                                   r.SetSharedMaterial(std::move(m));
                               });
                       });
