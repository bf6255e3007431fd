// Parsers of the content tables' value forms.
#include "content/TableForms.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/res/JsonLimits.h"

namespace lantern::forms {

namespace {

// White space as the tables' integer and number forms allow it around a value.
bool IsWhite(char c) {
    // The range from '\t' to '\r' takes in tab, line feed, vertical tab, form feed and carriage
    // return. The test does not depend on the locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The result is a view into the caller's text, not a copy. Text of white space alone comes back
// empty, which ParseInt and IsDecimalNumber then refuse.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

// Callers pass the text as they received it, before trimming, so the message quotes what the table
// holds.
[[noreturn]] void Fail(const char* what, std::string_view text) {
    throw ContentError(std::string(what) + ": \"" + std::string(text) + "\"");
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// [sign] (digits ["." digits] | "." digits) [("e"|"E") [sign] digits]
bool IsDecimalNumber(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t intDigits = 0, fracDigits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++intDigits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i])) ++i, ++fracDigits;
    }
    // Digits on one side of the point are enough: "5." and ".5" pass, while "." and "-" fail here,
    // as do words such as "inf" and "nan".
    if (intDigits + fracDigits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < t.size() && IsDigit(t[i])) ++i, ++expDigits;
        // An exponent mark must be followed by digits, so "1e" and "1e+" are refused.
        if (expDigits == 0) return false;
    }
    return i == t.size();
}

}  // namespace

// The pieces point into `text`, which must outlive them. There is at least one piece even for
// empty text, so callers may read the first without a check.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // The rest after the last separator is kept even when empty: "1|" gives "1" and "".
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::vector<std::string_view> SplitAny(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find_first_of(separators, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

int ParseInt(std::string_view text) {
    std::string_view t = Trim(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) Fail("not an integer", text);
    long long value = 0;
    for (char c : t) {
        if (!IsDigit(c)) Fail("not an integer", text);
        value = value * 10 + (c - '0');
        // Checking after each digit keeps the value small enough that the next multiplication
        // cannot overflow, however long the text is. The limit is one above the largest int so
        // that "-2147483648" gets through; the check after the sign is applied refuses the same
        // digits without a minus.
        if (value > 2147483648LL) Fail("integer out of range", text);
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max()) Fail("integer out of range", text);
    return static_cast<int>(value);
}

float ParseNumber(std::string_view text) {
    static const std::string kOutOfRange = "number out of range (at most " +
                                           std::to_string(std::int64_t(kMaxContentNumber)) +
                                           " in size)";
    std::string_view t = Trim(text);
    if (!IsDecimalNumber(t)) Fail("not a number", text);
    // std::from_chars does not accept a leading plus. The form check has already ensured that the
    // text is not empty and has one sign at most, so "+-1" never gets this far.
    if (t.front() == '+') t.remove_prefix(1);
    float value = 0.0f;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // from_chars reports the same error for too large and too small and leaves `value` unset, so
    // the text is read again as a double to tell them apart: "1e-50" ends as 0, "1e50" is a fault.
    if (ec == std::errc::result_out_of_range) {
        // Too small for a float rounds towards zero; too large is a fault.
        double wide = 0.0;
        auto [wideEnd, wideEc] = std::from_chars(t.data(), t.data() + t.size(), wide);
        (void)wideEnd;
        if (wideEc != std::errc() || std::fabs(wide) >= 1.0) Fail(kOutOfRange.c_str(), text);
        return static_cast<float>(wide);
    }
    if (ec != std::errc() || end != t.data() + t.size()) Fail("not a number", text);
    if (!IsContentNumber(value)) Fail(kOutOfRange.c_str(), text);
    return value;
}

bool ParseFlag(std::string_view text) {
    // "2" gives false, but text that is not an integer still throws.
    return ParseInt(text) == 1;
}

void ReadIntList(std::string_view text, std::vector<int>& out) {
    // `out` is not cleared first. With "4|x|6" the 4 is appended, then "x" throws and 6 is never
    // reached.
    for (std::string_view piece : Split(text, '|')) out.push_back(ParseInt(piece));
}

void ReadNumberList(std::string_view text, std::vector<float>& out) {
    for (std::string_view piece : Split(text, ',')) out.push_back(ParseNumber(piece));
}

std::pair<int, bool> ParseSwitchPair(std::string_view text) {
    auto pieces = Split(text, ',');
    if (pieces.size() < 2) Fail("a switch pair needs a number and a state", text);
    int number = ParseInt(pieces[0]);
    // Zero is the state that means on, so "12,0" gives 12 with true and "12,1" gives 12 with
    // false. The command line's --switch pairs 1 with true instead.
    bool on = ParseInt(pieces[1]) == 0;
    return {number, on};
}

void ReadSwitchPairs(std::string_view text, OrderedMap<int, bool>& out) {
    for (std::string_view piece : Split(text, '|')) {
        auto [number, on] = ParseSwitchPair(piece);
        // The message quotes the repeated pair alone, not the whole list.
        if (!out.Add(number, on)) Fail("switch listed twice", piece);
    }
}

glm::vec2 ParsePosition(std::string_view text) {
    auto pieces = Split(text, ',');
    if (pieces.size() < 2) Fail("a position needs x and y", text);
    float x = ParseNumber(pieces[0]);
    float y = ParseNumber(pieces[1]);
    return {x, y};
}

std::pair<int, glm::vec2> ParseMapTarget(std::string_view text) {
    // "7(1.5,-2)" is cut into "7", "1.5", "-2" and an empty last piece, which is past the third
    // and so does no harm.
    auto pieces = SplitAny(text, ",()");
    if (pieces.size() < 3) Fail("a map target needs a number, x and y", text);
    // Adjacent separators leave an empty piece: "7,(1,2)" has one in second place. Catching it
    // here quotes the whole target instead of an empty number.
    for (int i = 0; i < 3; ++i)
        if (pieces[i].empty()) Fail("empty piece in a map target", text);
    int number = ParseInt(pieces[0]);
    float x = ParseNumber(pieces[1]);
    float y = ParseNumber(pieces[2]);
    return {number, {x, y}};
}

}  // namespace lantern::forms
