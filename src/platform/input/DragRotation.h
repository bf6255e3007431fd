// Turning a thing by dragging around a point (a ring, a dial, a wheel): the turn that carries one
// pointer vector from the centre onto the next, and the steps a turned thing comes to rest on.
#pragma once

#include <glm/glm.hpp>

namespace lantern::DragRotation {

// The signed turn in degrees (anticlockwise positive, in (-180, 180]) that carries the direction
// `from` onto the direction `to`; 0 when either has no length (the pointer on the centre).
float TurnBetween(glm::vec2 from, glm::vec2 to);

// The turn of a drag step: the pointer moved by `delta` from `previous`, around `centre`.
float TurnOfDrag(glm::vec2 centre, glm::vec2 previous, glm::vec2 delta);

// `degrees` (any value) brought onto a whole step: the remainder past the step below is dropped
// unless it is greater than `upAbove`, when the angle goes on to the step above. The result lies
// in [0, 360] (360 where the last step rounds up).
float SnapToStep(float degrees, float step, float upAbove);

// `degrees` lies on a whole step, within `tolerance` (for a turn that has come to rest: a tween's
// end value read back through a rotation is off by a few millionths).
bool OnStep(float degrees, float step, float tolerance = 1e-3f);

// `degrees` brought into [0, 360).
float Wrap360(float degrees);

}  // namespace lantern::DragRotation
