// Draws one sprite at its object's transform: colour with alpha, flips, sorting layer and order,
// and a material (shared until `material()` is asked for, which gives this renderer its own copy).
#pragma once

#include "platform/render/Color.h"
#include "platform/render/Drawable.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteMask.h"

namespace lantern {

class SpriteRenderer : public Drawable {
public:
    SpritePtr sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    // Whether the active sprite mask cuts this sprite (SpriteMask.h).
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    const MaterialPtr& sharedMaterial() const { return material_; }
    void SetSharedMaterial(MaterialPtr m) { material_ = std::move(m); }
    // This renderer's own material instance, copied from the shared one on first use.
    Material& material();

    // World-space bounds of the drawn sprite (centre and size), for measuring and hit tests.
    glm::vec2 boundsSize() const;
    glm::vec3 boundsCenter() const;

    void Submit(DrawList& list, const Camera& camera) override;

private:
    // Whether the material shows the sprite's pixels where they lie, so a cut sprite may be drawn
    // as its parts alone.
    bool DrawsTextureAsIs() const;
    // Whether the sprite is drawn smaller than its pixels through a mipmapped texture.
    bool Minified(const Camera& camera) const;

    MaterialPtr material_;
    bool ownMaterial_ = false;
};

}  // namespace lantern
