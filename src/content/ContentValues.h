// The typed values of the content tables: the number lists whose count and meaning are fixed
// (a camera pan, an object move, a light's twinkle and gradients, a trigger strip), read once by
// the table loader. A value of the wrong count, or a count or record number that is not whole, is
// a fault of its record (ContentError naming what is wrong), so no consumer decodes a list again.
#pragma once

#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

namespace lantern {

// "cameraMove": the camera goes to `x` in `moveSeconds`, stays `holdSeconds`, and comes back.
struct CameraPan {
    float x = 0.0f;
    float moveSeconds = 0.0f;
    float holdSeconds = 0.0f;
    bool operator==(const CameraPan&) const = default;
};

// "mapEventMove": map object `index` (on the current map or the open page) moves to `to` in
// `seconds`.
struct ObjectMove {
    int index = 0;
    glm::vec2 to{0.0f};
    float seconds = 0.0f;
    bool operator==(const ObjectMove&) const = default;
};

// "startLightTwinkle": `cycles` times (0: endlessly) the light toggles `toggles` times,
// `toggleSeconds` apart, then rests `pauseSeconds`. An odd count leaves it toggled for the next.
struct LightTwinkle {
    int cycles = 0;
    float pauseSeconds = 0.0f;
    int toggles = 0;
    float toggleSeconds = 0.0f;
    bool operator==(const LightTwinkle&) const = default;
};

// Three numbers of a light gradient: `from` to `to` in `seconds`, linear. "lightRadiusGradient"
// runs it back and forth for ever; as an intensity gradient it runs once and stays at `to`.
struct LightRamp {
    float from = 0.0f;
    float to = 0.0f;
    float seconds = 0.0f;
    bool operator==(const LightRamp&) const = default;
};

// Four numbers of "lightIntensityGradient": `low` to `high` in `seconds`, hold `holdSeconds`,
// back to `low` in `seconds`, hold again, for ever.
struct LightWave {
    float low = 0.0f;
    float high = 0.0f;
    float seconds = 0.0f;
    float holdSeconds = 0.0f;
    bool operator==(const LightWave&) const = default;
};

// Five numbers of "lightIntensityGradient": hold `high` for `holdSeconds`, then drop to `low` and
// rise to `high` in `riseSeconds`, for ever. The fifth number is written but not used.
struct LightPulse {
    float low = 0.0f;
    float high = 0.0f;
    float riseSeconds = 0.0f;
    float holdSeconds = 0.0f;
    bool operator==(const LightPulse&) const = default;
};

// "lightIntensityGradient" by its count of numbers (3, 4 or 5); monostate when the table leaves it
// empty.
using IntensityGradient = std::variant<std::monostate, LightRamp, LightWave, LightPulse>;

// One entry of "touchAutoEvent": an invisible strip at world x `x` that runs `autoEvent` (at least
// one automatic-event number) when the player walks into it.
struct TriggerStrip {
    float x = 0.0f;
    std::vector<int> autoEvent;
    bool operator==(const TriggerStrip&) const = default;
};

namespace forms {

// Each reads a non-empty table value; ContentError says what is wrong.
CameraPan ParseCameraPan(std::string_view text);
ObjectMove ParseObjectMove(std::string_view text);
LightTwinkle ParseLightTwinkle(std::string_view text);
LightRamp ParseLightRamp(std::string_view text);
IntensityGradient ParseIntensityGradient(std::string_view text);
TriggerStrip ParseTriggerStrip(std::string_view text);

}  // namespace forms
}  // namespace lantern
