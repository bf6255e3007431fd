// RGBA colour with components from 0 to 1, and the HTML-style hex parser the content uses.
#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace lantern {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    glm::vec4 vec() const { return {r, g, b, a}; }
    static Color FromVec(glm::vec4 v) { return {v.x, v.y, v.z, v.w}; }
    bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    // "#RRGGBB" or "#RRGGBBAA" (also "#RGB"/"#RGBA"); nothing for anything else.
    static std::optional<Color> ParseHtml(const std::string& text);
    static Color Lerp(const Color& a, const Color& b, float t);
};

}  // namespace lantern
