// Turning by dragging around a point (see DragRotation.h).
#include "platform/input/DragRotation.h"

#include <cmath>

namespace lantern::DragRotation {

// Works out angles for dragging around a centre. The signed turn is atan2 of the cross and dot
// products, so vector lengths don't matter: (1, 0) to (0, 1) gives 90. Snapping and step tests
// both start from Wrap360.
float TurnBetween(glm::vec2 from, glm::vec2 to) {
    if (glm::dot(from, from) <= 0.0f || glm::dot(to, to) <= 0.0f) return 0.0f;
    const float cross = from.x * to.y - from.y * to.x;
    const float dot = glm::dot(from, to);
    return glm::degrees(std::atan2(cross, dot));
}

float TurnOfDrag(glm::vec2 centre, glm::vec2 previous, glm::vec2 delta) {
    return TurnBetween(previous - centre, previous + delta - centre);
}

float Wrap360(float degrees) {
    const float r = std::fmod(degrees, 360.0f);
    // fmod keeps the sign, so -30 stays -30 and becomes 330 here.
    return r < 0.0f ? r + 360.0f : r;
}

float SnapToStep(float degrees, float step, float upAbove) {
    const float z = Wrap360(degrees);
    if (step <= 0.0f) return z;
    const float r = std::fmod(z, step);
    // With step 45 and upAbove 30, 80 leaves 35 and goes to 90; 70 leaves 25 and drops to 45.
    return r > upAbove ? z + (step - r) : z - r;
}

bool OnStep(float degrees, float step, float tolerance) {
    if (step <= 0.0f) return false;
    const float r = std::fmod(Wrap360(degrees), step);
    return r <= tolerance || step - r <= tolerance;
}

}  // namespace lantern::DragRotation
