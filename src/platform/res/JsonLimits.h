// The limits on what a content file may ask of the game, shared by the game's readers and the
// content checker so that both give one verdict: how deep a template or scene file may nest, and
// the numbers that content may hold (finite, and within a size no map, picture or time comes near).
#pragma once

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace lantern {

// The largest number content may give (a position, a size, a light value, a time): maps are a few
// hundred units wide and pictures a few thousand pixels, so a larger number is a mistake, and one
// past a 32-bit float would put infinity into the world.
inline constexpr double kMaxContentNumber = 1000000.0;

// The number rule of content: finite, and at most kMaxContentNumber in size.
inline bool IsContentNumber(double value) {
    return std::isfinite(value) && std::fabs(value) <= kMaxContentNumber;
}

// How deeply a template or scene file may nest (a template level takes two): whatever walks it
// (the template builder, the field readers, the checker) recurses once a level.
inline constexpr int kMaxJsonDepth = 256;

// A template or scene file as the game reads it: the document, or nothing with why.
struct LimitedJson {
    std::optional<nlohmann::json> document;
    // The parser's message when the text is no JSON at all.
    std::string parseError;
    // Each limit the file passes: a value nested deeper than kMaxJsonDepth (where the parse
    // stops), or each number that breaks the number rule, named by its path
    // ("children/3/components/0/sizeDelta/1: 1e+39 is not a finite number of at most 1000000").
    std::vector<std::string> limits;
};

LimitedJson ParseLimitedJson(const std::string& text);

}  // namespace lantern
