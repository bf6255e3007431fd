// Readers of the typed content values: a number list of a fixed count, then each number checked
// for what it stands for.
#include "content/ContentValues.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "content/TableForms.h"

namespace lantern::forms {

namespace {

// The numbers of `text`, which must be `count` of them; `what` names them for the fault.
std::vector<float> Numbers(std::string_view text, std::size_t count, const char* what) {
    std::vector<float> numbers;
    ReadNumberList(text, numbers);
    if (numbers.size() != count)
        throw ContentError("holds " + std::to_string(numbers.size()) + " numbers, not " +
                           std::to_string(count) + " (" + what + ")");
    return numbers;
}

std::string Shown(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A number that stands for a record number or a count: whole, and for a count not negative.
int Whole(float value, const char* what, bool count = false) {
    if (std::floor(value) != value || std::abs(value) >= 2147483648.0f)
        throw ContentError(std::string(what) + " " + Shown(value) + " is not whole");
    if (count && value < 0.0f)
        throw ContentError(std::string(what) + " " + Shown(value) + " is negative");
    return static_cast<int>(value);
}

}  // namespace

CameraPan ParseCameraPan(std::string_view text) {
    auto n = Numbers(text, 3, "target x, move seconds, hold seconds");
    return {n[0], n[1], n[2]};
}

ObjectMove ParseObjectMove(std::string_view text) {
    auto n = Numbers(text, 4, "map object, x, y, seconds");
    return {Whole(n[0], "map object"), {n[1], n[2]}, n[3]};
}

LightTwinkle ParseLightTwinkle(std::string_view text) {
    auto n = Numbers(text, 4, "cycles, pause seconds, toggles, seconds between toggles");
    return {Whole(n[0], "cycle count", true), n[1], Whole(n[2], "toggle count", true), n[3]};
}

LightRamp ParseLightRamp(std::string_view text) {
    auto n = Numbers(text, 3, "from, to, seconds");
    return {n[0], n[1], n[2]};
}

IntensityGradient ParseIntensityGradient(std::string_view text) {
    std::vector<float> n;
    ReadNumberList(text, n);
    switch (n.size()) {
        case 3:
            return LightRamp{n[0], n[1], n[2]};
        case 4:
            return LightWave{n[0], n[1], n[2], n[3]};
        case 5:
            return LightPulse{n[0], n[1], n[2], n[3]};
        default:
            throw ContentError("holds " + std::to_string(n.size()) +
                               " numbers, not 3 (once), 4 (up and down) or 5 (pulse)");
    }
}

TriggerStrip ParseTriggerStrip(std::string_view text) {
    std::vector<float> n;
    ReadNumberList(text, n);
    if (n.size() < 2)
        throw ContentError("a trigger strip needs x and at least one automatic event");
    TriggerStrip strip;
    strip.x = n[0];
    for (std::size_t i = 1; i < n.size(); ++i)
        strip.autoEvent.push_back(Whole(n[i], "automatic event"));
    return strip;
}

}  // namespace lantern::forms
