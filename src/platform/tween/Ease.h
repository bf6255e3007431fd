// Easing functions of the tween engine: linear and the in / out / in-out forms of quad, cubic,
// quart, quint, sine, expo, circ, back, elastic and bounce (Penner's equations, as most tween
// engines give them). Every function maps 0 to exactly 0 and 1 to exactly 1.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lantern {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased value of `t` (clamped to 0..1). Back and elastic overshoot between the ends.
float EaseValue(Ease ease, float t);

// "Linear", "OutQuad", "InOutBounce", ... (the enumerator names); nothing for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
const char* EaseName(Ease ease);

}  // namespace lantern
