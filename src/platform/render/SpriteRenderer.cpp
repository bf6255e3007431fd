// Sprite drawing: one quad from the sprite's size and pivot through the object's transform, or
// the few quads of the parts that show of a large picture cut to them.
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

#include "platform/app/Engine.h"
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
    const SpriteMask* mask =
        maskInteraction != SpriteMaskInteraction::None ? SpriteMask::Active() : nullptr;
    const std::vector<glm::vec2> outline = mask ? mask->Outline() : std::vector<glm::vec2>();
    // One quad for the part of the rectangle from pixel (x, y) (from its top left), w x h.
    auto add = [&](const glm::vec4& part, bool opaque) {
        const float ppu = sprite->pixelsPerUnit;
        const glm::vec2 plo(lo.x + part.x / ppu, lo.y + (r.w - part.y - part.w) / ppu);
        const glm::vec2 phi(lo.x + (part.x + part.z) / ppu, lo.y + (r.w - part.y) / ppu);
        const glm::vec2 partLocal[4] = {
            {plo.x, plo.y}, {phi.x, plo.y}, {phi.x, phi.y}, {plo.x, phi.y}};
        glm::vec2 partCorners[4];
        for (int i = 0; i < 4; ++i) {
            glm::vec2 p = partLocal[i];
            if (flipX) p.x = -p.x;
            if (flipY) p.y = -p.y;
            partCorners[i] = glm::vec2(m * glm::vec4(p, 0.0f, 1.0f));
        }
        const float u0 = (r.x + part.x) / tw, u1 = (r.x + part.x + part.z) / tw;
        const float v0 = 1.0f - (r.y + part.y + part.w) / th, v1 = 1.0f - (r.y + part.y) / th;
        const glm::vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        if (maskInteraction != SpriteMaskInteraction::None)
            AddMaskedQuad(list, base, partCorners, uvs, color.vec(), outline, maskInteraction);
        else
            list.AddQuad(base, partCorners, uvs, color.vec()).opaque = opaque;
    };
    if (sprite->cut && DrawsTextureAsIs() && !Minified(camera)) {
        // An opaque part hides what lies behind it only when nothing makes it see-through.
        const bool solid = color.a >= 1.0f && maskInteraction == SpriteMaskInteraction::None &&
                           base.clip.z <= 0.0f &&
                           (!material_ || material_->vectors().count("_Color") == 0);
        for (const SpritePart& part : sprite->parts) add(part.rect, solid && part.opaque);
        return;
    }
    add(glm::vec4(0.0f, 0.0f, r.z, r.w), false);
}

bool SpriteRenderer::Minified(const Camera& camera) const {
    // Smaller mipmap levels blur a picture beyond a pixel of its edge; at one texture pixel a
    // screen pixel or fewer none of them is read.
    if (!sprite->texture || !sprite->texture->mipmaps) return false;
    const Engine* engine = Engine::Current();
    const float screenHeight = engine ? float(engine->screenSize().y) : 0.0f;
    if (screenHeight <= 0.0f) return true;
    const glm::vec3 s = gameObject()->lossyScale();
    const float scale = std::min(std::abs(s.x), std::abs(s.y));
    const float worldPerPixel = camera.viewSize().y / screenHeight;
    return worldPerPixel * sprite->pixelsPerUnit > 1.01f * scale;
}

bool SpriteRenderer::DrawsTextureAsIs() const {
    if (!material_) return true;
    const std::string& shader = material_->shader();
    return (shader == "Sprite-Lit" || shader == "Sprite-Unlit") &&
           material_->mainTextureOffset == glm::vec2(0.0f) &&
           material_->mainTextureScale == glm::vec2(1.0f);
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
