// A sprite mask: an ellipse (the one inscribed in its sprite's rectangle, through its object's
// transform) that sprite renderers can be drawn inside of or outside of, as their own
// `maskInteraction` asks. The masked sprite is cut on the CPU into the triangles that lie inside
// or outside the ellipse's outline, so every renderer (and every shader) draws it the same way.
// One mask at a time: a masked renderer follows the first active mask.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/DrawList.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

namespace lantern {

enum class SpriteMaskInteraction {
    None = 0,                // drawn whole, mask or not
    VisibleInsideMask = 1,   // only inside the mask (nothing without one)
    VisibleOutsideMask = 2,  // only outside the mask (whole without one)
};

class SpriteMask : public Component {
public:
    // Segments of the ellipse's outline.
    static constexpr int kSegments = 48;

    SpritePtr sprite;

    SpriteMask();
    ~SpriteMask() override;

    // The first enabled mask with a sprite on an active object, or none.
    static const SpriteMask* Active();
    // The ellipse as a convex polygon in world space, counter-clockwise; empty without a sprite.
    std::vector<glm::vec2> Outline() const;
};

// Adds the part of a quad (corners bottom-left, bottom-right, top-right, top-left, with their
// texture coordinates) that lies inside or outside the convex, counter-clockwise `outline` as
// triangles of one item; texture coordinates follow the quad. Nothing is added when no part of it
// is left (for None the whole quad is added).
void AddMaskedQuad(DrawList& list, const DrawItem& base, const glm::vec2 corners[4],
                   const glm::vec2 uvs[4], glm::vec4 color, const std::vector<glm::vec2>& outline,
                   SpriteMaskInteraction interaction);

}  // namespace lantern
