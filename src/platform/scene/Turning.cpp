// Turning a disc by hand (see Turning.h).
#include "platform/scene/Turning.h"

#include <cmath>

namespace lantern::turning {

namespace {
constexpr float kDegreesPerRadian = 57.29577951308232f;
constexpr float kShortest = 1e-6f;
}  // namespace

float AngleBetween(glm::vec2 from, glm::vec2 to) {
    if (glm::dot(from, from) < kShortest || glm::dot(to, to) < kShortest) return 0.0f;
    const float cross = from.x * to.y - from.y * to.x;
    return std::atan2(cross, glm::dot(from, to)) * kDegreesPerRadian;
}

float SweptAngle(glm::vec2 centre, glm::vec2 from, glm::vec2 to) {
    return AngleBetween(from - centre, to - centre);
}

float Wrap360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // fmod of a tiny negative angle plus 360 rounds to 360 in float.
    return a >= 360.0f ? 0.0f : a;
}

float SnapToStep(float degrees, float step) {
    const float z = Wrap360(degrees);
    const float r = std::fmod(z, step);
    return r > step / 2.0f ? z + step - r : z - r;
}

}  // namespace lantern::turning
