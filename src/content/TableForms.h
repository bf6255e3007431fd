// The value forms of the content tables. Every value
// of a table is read as text first; these functions interpret that text. They throw ContentError
// when the text does not have the form; the table loader turns that into the table's error line.
//
// The list and map readers append entry by entry, so a fault part-way leaves the entries read
// before it in place (a faulty record keeps what was read before the fault). Empty text ("") is
// the loader's business (it leaves the field at its default) and is not accepted here.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "content/OrderedMap.h"

namespace lantern {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace forms {

// Cuts at every `separator`; empty pieces are kept ("1||2" gives "1", "", "2").
std::vector<std::string_view> Split(std::string_view text, char separator);
// Cuts at every character of `separators`, keeping empty pieces.
std::vector<std::string_view> SplitAny(std::string_view text, std::string_view separators);

// integer: decimal, optional sign, surrounding white space allowed; must fit 32 bits.
int ParseInt(std::string_view text);
// number: decimal with "." as the decimal point, optional sign and exponent, surrounding white
// space allowed; read as a 32-bit float, and held to content's number rule (IsContentNumber: at
// most 1,000,000 in size), as every position, size, light value and time of a table is.
float ParseNumber(std::string_view text);
// flag: an integer; exactly 1 is true, any other integer false.
bool ParseFlag(std::string_view text);

// integer list: integers separated by "|".
void ReadIntList(std::string_view text, std::vector<int>& out);
// number list: numbers separated by ",".
void ReadNumberList(std::string_view text, std::vector<float>& out);
// switch pair: a switch number and a state separated by ","; state 0 means on. Pieces after the
// second are ignored.
std::pair<int, bool> ParseSwitchPair(std::string_view text);
// switch pairs: switch pairs separated by "|", added in order (a repeated switch is a fault).
void ReadSwitchPairs(std::string_view text, OrderedMap<int, bool>& out);
// position: two numbers x and y separated by "," (pieces after the second are ignored).
glm::vec2 ParsePosition(std::string_view text);
// map target: the text is cut at every ",", "(" and ")"; the first three pieces are an integer and
// the numbers x and y (an empty piece among them is a fault); the rest is ignored.
std::pair<int, glm::vec2> ParseMapTarget(std::string_view text);

}  // namespace forms
}  // namespace lantern
