// Reading an SVG's size from the start tag of its root element.
#include "platform/render/SvgSize.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace lantern {

namespace {

// A number at the start of an attribute value ("120", "120px", "120.5"); nothing for other units.
std::optional<float> PixelLength(const std::string& value) {
    char* end = nullptr;
    float v = std::strtof(value.c_str(), &end);
    if (end == value.c_str() || v <= 0.0f) return std::nullopt;
    std::string unit(end);
    if (!unit.empty() && unit != "px") return std::nullopt;
    return v;
}

// The value of attribute `name` in an element's start tag, if it is quoted.
std::optional<std::string> Attribute(const std::string& tag, const std::string& name) {
    std::size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string::npos) {
        bool boundary = pos == 0 || std::isspace(static_cast<unsigned char>(tag[pos - 1]));
        std::size_t at = pos + name.size();
        while (at < tag.size() && std::isspace(static_cast<unsigned char>(tag[at]))) ++at;
        if (boundary && at < tag.size() && tag[at] == '=') {
            ++at;
            while (at < tag.size() && std::isspace(static_cast<unsigned char>(tag[at]))) ++at;
            if (at < tag.size() && (tag[at] == '"' || tag[at] == '\'')) {
                std::size_t close = tag.find(tag[at], at + 1);
                if (close != std::string::npos) return tag.substr(at + 1, close - at - 1);
            }
        }
        pos += name.size();
    }
    return std::nullopt;
}

// A declared length in whole pixels; lengths past any picture's size stay past it without
// overflowing.
int Pixels(float length) {
    return length < 1e8f ? int(length + 0.5f) : 100000000;
}

}  // namespace

std::optional<glm::ivec2> SvgSize(const std::string& text) {
    std::size_t start = text.find("<svg");
    if (start == std::string::npos) return std::nullopt;
    std::size_t end = text.find('>', start);
    if (end == std::string::npos) return std::nullopt;
    std::string tag = text.substr(start, end - start);
    auto w = Attribute(tag, "width"), h = Attribute(tag, "height");
    if (w && h) {
        auto wl = PixelLength(*w), hl = PixelLength(*h);
        if (wl && hl) return glm::ivec2(Pixels(*wl), Pixels(*hl));
    }
    if (auto box = Attribute(tag, "viewBox")) {
        std::string s = *box;
        std::replace(s.begin(), s.end(), ',', ' ');
        std::istringstream in(s);
        float x, y, vw, vh;
        if (in >> x >> y >> vw >> vh && vw > 0 && vh > 0) return glm::ivec2(Pixels(vw), Pixels(vh));
    }
    return std::nullopt;
}

}  // namespace lantern
