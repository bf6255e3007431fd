// Triangle builders for UI graphics, in local space. Pure functions, so fills can be checked
// exactly.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/DrawList.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"

namespace lantern {

enum class FillMethod { Horizontal, Vertical, Radial360 };

// Fill origins: Horizontal Left = 0, Right = 1; Vertical Bottom = 0, Top = 1;
// Radial360 Bottom = 0, Right = 1, Top = 2, Left = 3.
struct FillOrigin {
    static constexpr int Left = 0, Right = 1;
    static constexpr int Bottom = 0, Top = 1;
    static constexpr int RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3;
};

namespace uimesh {

// u0, v0 (bottom left), u1, v1 (top right) of a sprite's rectangle in its texture; 0..1 without
// one.
glm::vec4 SpriteUV(const Sprite* sprite);

// Two triangles (bottom-left, bottom-right, top-right; bottom-left, top-right, top-left).
void AddQuad(std::vector<Vertex>& out, const UIRect& r, glm::vec4 uv, glm::vec4 color);

// The part of `r` shown at `amount` (0..1). Radial fills sweep from the origin's edge midpoint
// around the centre, clockwise or not, with angles measured in the rectangle's normalised square
// (so 1/8 reaches a corner). Nothing at amount <= 0; the whole rectangle at amount >= 1.
void AddFilled(std::vector<Vertex>& out, const UIRect& r, glm::vec4 uv, FillMethod method,
               int origin, bool clockwise, float amount, glm::vec4 color);

// The largest rectangle of `spriteSize`'s aspect inside `r`, placed by `pivot` (0.5: centred).
UIRect PreserveAspect(const UIRect& r, glm::vec2 spriteSize, glm::vec2 pivot);

// Sum of the triangles' areas (tests and measuring).
float Area(const std::vector<Vertex>& triangles);

}  // namespace uimesh
}  // namespace lantern
