// Rewrites the root element of an SVG document to a square canvas.
#include "icon/SquareSvg.h"

#include <algorithm>
#include <charconv>
#include <regex>
#include <sstream>

namespace lantern::icon {

namespace {

// The whitespace demanded before the name keeps "width" from matching inside "stroke-width". Group
// 2 holds a double-quoted value and group 3 a single-quoted one. An attribute that is present but
// empty gives an empty string, not nothing.
std::optional<std::string> Attribute(const std::string& tag, const std::string& name) {
    const std::regex re("\\s" + name + "\\s*=\\s*(\"([^\"]*)\"|'([^']*)')");
    std::smatch m;
    if (!std::regex_search(tag, m, re)) return std::nullopt;
    return m[2].matched ? m[2].str() : m[3].str();
}

// A length in user units: a number, optionally followed by "px".
std::optional<double> Length(const std::string& text) {
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, "px") == 0) s.resize(s.size() - 2);
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The number has to use up the whole text, so "960px" gives 960 while "50%" and "10em" are
    // refused, as are zero and negative lengths.
    if (ec != std::errc() || end != s.data() + s.size() || value <= 0) return std::nullopt;
    return value;
}

std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

std::optional<std::string> SquareSvg(const std::string& svgText, std::string& error) {
    const std::size_t start = svgText.find("<svg");
    // A missing "<svg" carries npos through, so the one test below covers both a missing element
    // and an unclosed one.
    const std::size_t end = start == std::string::npos ? start : svgText.find('>', start);
    if (end == std::string::npos) {
        error = "no <svg> element";
        return std::nullopt;
    }
    std::string tag = svgText.substr(start, end - start);
    double x = 0, y = 0, w = 0, h = 0;
    // A viewBox takes precedence: width and height are read only without one, and the origin then
    // stays at 0, 0.
    if (auto box = Attribute(tag, "viewBox")) {
        std::string s = *box;
        std::replace(s.begin(), s.end(), ',', ' ');
        std::istringstream in(s);
        if (!(in >> x >> y >> w >> h) || w <= 0 || h <= 0) {
            error = "a viewBox of four numbers with a positive size is needed, not '" + *box + "'";
            return std::nullopt;
        }
    } else {
        auto width = Attribute(tag, "width"), height = Attribute(tag, "height");
        auto wl = width ? Length(*width) : std::nullopt;
        auto hl = height ? Length(*height) : std::nullopt;
        if (!wl || !hl) {
            error = "the <svg> element needs a viewBox or a width and height in pixels";
            return std::nullopt;
        }
        w = *wl;
        h = *hl;
    }
    // The shorter side is padded equally at both ends: "0 0 300 100" has side 300 and becomes "0
    // -100 300 300".
    const double side = std::max(w, h);
    const std::string square = " width=\"" + Number(side) + "\" height=\"" + Number(side) +
                               "\" viewBox=\"" + Number(x - (side - w) / 2) + " " +
                               Number(y - (side - h) / 2) + " " + Number(side) + " " +
                               Number(side) + "\"";
    // The old attributes must go before the new ones come in, since XML forbids the same attribute
    // twice in an element.
    tag = std::regex_replace(
        tag, std::regex("\\s(width|height|viewBox)\\s*=\\s*(\"[^\"]*\"|'[^']*')"), "");
    // Position 4 is just past "<svg"; the inserted text brings its own leading space.
    tag.insert(4, square);
    return svgText.substr(0, start) + tag + svgText.substr(end);
}

}  // namespace lantern::icon
