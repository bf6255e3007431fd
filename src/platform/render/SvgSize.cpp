// Reading an SVG's size from the start tag of its root element, and the faults for which the
// game refuses to draw one.
#include "platform/render/SvgSize.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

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

// The largest picture an SVG may declare: drawn for a 4K screen (twice its size) it still fits a
// side a GL texture can hold everywhere and a pixel budget (256 MB of RGBA) well under what the
// machine has. The image library crashes or takes gigabytes on a document that declares more.
constexpr double kMaxDeclaredSide = 8192.0;
constexpr double kMaxDeclaredPixels = 16.0 * 1024.0 * 1024.0;

// Where the elements of an XML text stop nesting properly ("" when they nest): a tag left open,
// closed twice or closed under another name, or a tag that never ends. The image library draws
// nothing of such a file and says nothing, so it is told here.
std::string XmlNestingFault(const std::string& text) {
    std::vector<std::string> open;
    std::size_t i = 0;
    auto skipTo = [&](const char* end) {
        std::size_t at = text.find(end, i);
        if (at == std::string::npos) return false;
        i = at + std::strlen(end);
        return true;
    };
    while ((i = text.find('<', i)) != std::string::npos) {
        if (text.compare(i, 4, "<!--") == 0) {
            if (!skipTo("-->")) return "a comment that never ends";
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            if (!skipTo("]]>")) return "a CDATA section that never ends";
        } else if (text.compare(i, 2, "<?") == 0 || text.compare(i, 2, "<!") == 0) {
            if (!skipTo(">")) return "a declaration that never ends";
        } else {
            // A tag's end: the first '>' outside quoted attribute values.
            std::size_t end = i + 1;
            char quote = 0;
            for (; end < text.size(); ++end) {
                const char c = text[end];
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            if (end >= text.size()) return "a tag that never ends";
            const bool closing = text[i + 1] == '/';
            const bool selfClosing = text[end - 1] == '/';
            std::size_t nameStart = i + (closing ? 2 : 1);
            std::size_t nameEnd = text.find_first_of(" \t\r\n/>", nameStart);
            const std::string name = text.substr(nameStart, nameEnd - nameStart);
            if (closing) {
                if (open.empty() || open.back() != name)
                    return "</" + name + "> closes nothing open";
                open.pop_back();
            } else if (!selfClosing) {
                open.push_back(name);
            }
            i = end + 1;
        }
    }
    if (!open.empty()) return "<" + open.back() + "> is never closed";
    return "";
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

std::optional<std::string> SvgRefusal(const std::string& path, const std::string& text) {
    if (const std::string fault = XmlNestingFault(text); !fault.empty())
        return "SVG not well-formed: " + path + ": " + fault;
    if (auto natural = SvgSize(text)) {
        const double w = double(natural->x), h = double(natural->y);
        if (w > kMaxDeclaredSide || h > kMaxDeclaredSide || w * h > kMaxDeclaredPixels) {
            std::ostringstream out;
            out << "SVG too large: " << path << " declares " << natural->x << " x " << natural->y
                << " px (at most " << int(kMaxDeclaredSide) << " a side and "
                << std::int64_t(kMaxDeclaredPixels) << " px in all)";
            return out.str();
        }
    }
    return std::nullopt;
}

}  // namespace lantern
