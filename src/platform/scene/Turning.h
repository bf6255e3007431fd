// Turning a disc by hand: the angle a pointer sweeps around a centre, angles brought into one turn,
// and a snap to even steps. Anything set on a disc as its children (pieces in slots) turns with it
// through the transform hierarchy; these are the numbers the disc's own rotation needs.
#pragma once

#include <glm/glm.hpp>

namespace lantern::turning {

// The signed angle in degrees (counter-clockwise positive, y up) that turns the direction `from`
// onto the direction `to`; 0 when either is too short to have a direction.
float AngleBetween(glm::vec2 from, glm::vec2 to);

// The angle a pointer moving from `from` to `to` sweeps around `centre`.
float SweptAngle(glm::vec2 centre, glm::vec2 from, glm::vec2 to);

// The angle brought into [0, 360).
float Wrap360(float degrees);

// The angle snapped to a whole number of `step`s: with r the angle's remainder in [0, step), down
// by r, or up to the next step when r is more than half a step (exactly half goes down). The result
// is in [0, 360] for a step that divides a turn.
float SnapToStep(float degrees, float step);

}  // namespace lantern::turning
