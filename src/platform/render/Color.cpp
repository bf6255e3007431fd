// Colour parsing and blending.
#include "platform/render/Color.h"

#include <cctype>

namespace lantern {

// Reads hash-prefixed hex colours into components from 0 to 1, and mixes two colours component by
// component without clamping the factor.
std::optional<Color> Color::ParseHtml(const std::string& text) {
    if (text.size() < 2 || text[0] != '#') return std::nullopt;
    std::string hex = text.substr(1);
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    if (hex.size() == 3 || hex.size() == 4) {
        std::string wide;
        // Each short digit is doubled, so "#f80" becomes "ff8800" and reads as 1, 136/255 and 0,
        // with alpha 1 because no fourth pair is given.
        for (char c : hex) wide += std::string(2, c);
        hex = wide;
    }
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    auto byte = [&](int i) { return std::stoi(hex.substr(i * 2, 2), nullptr, 16) / 255.0f; };
    return Color(byte(0), byte(1), byte(2), hex.size() == 8 ? byte(3) : 1.0f);
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace lantern
