// The JSON text of the game-state record.
#include "state/GameData.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace lantern {

namespace {

using nlohmann::json;

// How a JSON reader turns the text back into a float: the nearest double, rounded to float.
bool ReadsBackAs(const char* begin, const char* end, float value) {
    // from_chars takes no leading space or plus sign and stops at the first character it cannot
    // use, so ptr must equal end for the whole text to count as one number.
    double parsed = 0.0;
    auto [ptr, ec] = std::from_chars(begin, end, parsed);
    return ec == std::errc() && ptr == end && static_cast<float>(parsed) == value;
}

// Quotes and escapes the text. The replace handler turns invalid UTF-8 into U+FFFD; with the
// default handler dump would throw, and one bad byte in a name would stop the whole record from
// being written.
std::string StringText(const std::string& text) {
    return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

// The comma goes before every entry but the first, so {3, 0} gives [3,0] and an empty list gives
// [].
void AppendIntArray(std::string& out, const std::vector<int>& list) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(list[i]);
    }
    out += ']';
}

void AppendColor(std::string& out, const Color& c) {
    out += "{\"r\":" + FloatText(c.r) + ",\"g\":" + FloatText(c.g) + ",\"b\":" + FloatText(c.b) +
           ",\"a\":" + FloatText(c.a) + "}";
}

// Thrown by the readers below on a field of the wrong type.
struct WrongType {
    std::string key;
    // Completes the message that FromJsonOverwrite builds after the quoted key, so a replacement
    // must also read as a predicate, as the one in ReadFloat does.
    std::string fault = "has the wrong type";
};

// Takes any JSON number that is a whole value within int: 3 and 3.0 both give 3, while 3.5,
// 2147483648 and "3" throw. The field is assigned only after the checks have passed.
void ReadInt(const json& v, const char* key, int& field) {
    if (v.is_number_integer()) {
        // The parser keeps non-negative integers as unsigned 64-bit, and they must be compared as
        // such: 18446744073709551615 taken as int64_t would turn into -1 and pass the range test
        // below.
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                throw WrongType{key};
            field = static_cast<int>(u);
            return;
        }
        auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            throw WrongType{key};
        field = static_cast<int>(i);
        return;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // The range is tested before the cast because converting a double outside int is
        // undefined, and a huge value such as 1e300 is whole too. A double holds both int limits
        // exactly, so the comparison loses nothing.
        if (d == std::floor(d) && d >= std::numeric_limits<int>::min() &&
            d <= std::numeric_limits<int>::max()) {
            field = static_cast<int>(d);
            return;
        }
    }
    throw WrongType{key};
}

// Goes through double and then float, the same path ReadsBackAs checks, so text from FloatText
// restores the identical value. Integers are accepted as well: 2 reads as 2.0.
void ReadFloat(const json& v, const char* key, float& field) {
    if (!v.is_number()) throw WrongType{key};
    const float value = static_cast<float>(v.get<double>());
    // 1e39 reads as infinity, which would carry the player off the map and then to NaN.
    if (!std::isfinite(value)) throw WrongType{key, "is not a finite 32-bit number"};
    field = value;
}

void ReadBool(const json& v, const char* key, bool& field) {
    if (!v.is_boolean()) throw WrongType{key};
    field = v.get<bool>();
}

void ReadString(const json& v, const char* key, std::string& field) {
    if (!v.is_string()) throw WrongType{key};
    field = v.get<std::string>();
}

// Replaces the list as a whole and never appends; [] empties it. Entries gather in a local list,
// so a bad one throws with the field untouched. A null entry is a wrong type here, since IfPresent
// skips nulls only as object members.
void ReadIntList(const json& v, const char* key, std::vector<int>& field) {
    if (!v.is_array()) throw WrongType{key};
    std::vector<int> list;
    for (const auto& e : v) {
        int i = 0;
        ReadInt(e, key, i);
        list.push_back(i);
    }
    field = std::move(list);
}

void ReadBoolList(const json& v, const char* key, std::vector<bool>& field) {
    if (!v.is_array()) throw WrongType{key};
    std::vector<bool> list;
    for (const auto& e : v) {
        // A vector<bool> has no real bool elements to bind a bool& to, so each state is read into
        // a local first.
        bool b = false;
        ReadBool(e, key, b);
        list.push_back(b);
    }
    field = std::move(list);
}

// Calls `read(value)` when `key` is present in `object` with a non-null value.
template <class F>
void IfPresent(const json& object, const char* key, F read) {
    auto it = object.find(key);
    if (it != object.end() && !it->is_null()) read(*it);
}

// A missing component keeps its value: {"x":5} read over (1, 2) gives (5, 2). A fault in y is
// thrown after x has been written, so the caller must pass a field it can discard. Faults name the
// outer key, not the component.
void ReadVec2(const json& v, const char* key, glm::vec2& field) {
    if (!v.is_object()) throw WrongType{key};
    IfPresent(v, "x", [&](const json& e) { ReadFloat(e, key, field.x); });
    IfPresent(v, "y", [&](const json& e) { ReadFloat(e, key, field.y); });
}

void ReadColor(const json& v, const char* key, Color& field) {
    if (!v.is_object()) throw WrongType{key};
    IfPresent(v, "r", [&](const json& e) { ReadFloat(e, key, field.r); });
    IfPresent(v, "g", [&](const json& e) { ReadFloat(e, key, field.g); });
    IfPresent(v, "b", [&](const json& e) { ReadFloat(e, key, field.b); });
    IfPresent(v, "a", [&](const json& e) { ReadFloat(e, key, field.a); });
}

}  // namespace

std::string FloatText(float value) {
    // JSON has no NaN, and every later comparison with it would fail.
    if (std::isnan(value)) return "0";
    // "-0" would be read as the integer 0 and lose its sign.
    if (value == 0.0f && std::signbit(value)) return "-0.0";
    if (std::isinf(value))
        value =
            value > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
    char buffer[64];
    // The float overload gives the shortest digits that identify the float, so 0.1f becomes 0.1
    // and not 0.10000000149011612.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec == std::errc() && ReadsBackAs(buffer, end, value)) return std::string(buffer, end);
    // Shortest float text that the double-then-float reading would round the other way: more
    // digits.
    for (int precision = 9; precision <= 17; ++precision) {
        // Widening to double is exact, so these are further digits of the same value. Seventeen
        // significant digits identify any double, which is why the loop goes no higher.
        auto [e, c] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                    std::chars_format::general, precision);
        if (c == std::errc() && ReadsBackAs(buffer, e, value)) return std::string(buffer, e);
    }
    auto [e, c] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value));
    (void)c;
    return std::string(buffer, e);
}

bool IsConsistent(const GameData& data, std::string& error) {
    // The test is written as a negated <= so that NaN, which fails every comparison, is refused
    // too.
    for (float v : {data.playerPos.x, data.playerPos.y})
        if (!(std::fabs(v) <= kMaxSavedCoordinate)) {
            error = "field \"playerPos\" is out of range (" + FloatText(v) + ")";
            return false;
        }
    // Two empty lists agree, so a record without switches passes. On success `error` is left as it
    // was.
    if (data.switchIntList.size() == data.switchBoolList.size()) return true;
    error = "switchIntList has " + std::to_string(data.switchIntList.size()) +
            " entries but switchBoolList " + std::to_string(data.switchBoolList.size());
    return false;
}

// Each piece after the first brings its own leading comma, so fields can be added without touching
// their neighbours. A new field needs a line here and a matching IfPresent with the same key in
// FromJsonOverwrite, or it will not survive a save and load.
std::string ToJson(const GameData& d) {
    std::string out;
    // Only a starting size, 1056 characters for 100 switches; the string grows if the record needs
    // more.
    out.reserve(256 + 8 * d.switchIntList.size());
    out += "{\"currentMapIndex\":" + std::to_string(d.currentMapIndex);
    out += ",\"itemList\":";
    AppendIntArray(out, d.itemList);
    out += ",\"itemTipsList\":";
    AppendIntArray(out, d.itemTipsList);
    out += ",\"switchIntList\":";
    AppendIntArray(out, d.switchIntList);
    out += ",\"switchBoolList\":[";
    for (std::size_t i = 0; i < d.switchBoolList.size(); ++i) {
        if (i) out += ',';
        out += d.switchBoolList[i] ? "true" : "false";
    }
    out += "]";
    out += ",\"playerPos\":{\"x\":" + FloatText(d.playerPos.x) +
           ",\"y\":" + FloatText(d.playerPos.y) + "}";
    out += ",\"playerDir\":" + std::to_string(d.playerDir);
    // The one free text in the record, hence the only value that needs escaping.
    out += ",\"bgm\":" + StringText(d.bgm);
    out += ",\"mapLightColor\":";
    AppendColor(out, d.mapLightColor);
    out += ",\"playerLightColor\":";
    AppendColor(out, d.playerLightColor);
    out += ",\"tipIndex\":" + std::to_string(d.tipIndex);
    out += ",\"miniGameTipsList\":";
    AppendIntArray(out, d.miniGameTipsList);
    out += ",\"guideIndex\":" + std::to_string(d.guideIndex);
    out += ",\"UnableToUnlockAchievement7\":";
    out += d.UnableToUnlockAchievement7 ? "true" : "false";
    out += "}";
    return out;
}

bool FromJsonOverwrite(const std::string& text, GameData& data, std::string* error) {
    json document;
    try {
        // Throws on malformed or empty text and on anything left after the first value, so a
        // truncated record ends here.
        document = json::parse(text);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    if (!document.is_object()) {
        if (error)
            *error =
                std::string("the record is a JSON ") + document.type_name() + ", not an object";
        return false;
    }
    // All reading goes into a copy. If itemList is good but playerDir is a string, the throw drops
    // the copy and the caller's record keeps its old itemList as well.
    GameData next = data;
    try {
        const json& o = document;
        // Fields are read in this order whatever their order in the text, and the first fault ends
        // the reading, so only that one is reported. The lengths of the two switch lists are not
        // compared here; IsConsistent does that.
        IfPresent(o, "currentMapIndex",
                  [&](const json& v) { ReadInt(v, "currentMapIndex", next.currentMapIndex); });
        IfPresent(o, "itemList", [&](const json& v) { ReadIntList(v, "itemList", next.itemList); });
        IfPresent(o, "itemTipsList",
                  [&](const json& v) { ReadIntList(v, "itemTipsList", next.itemTipsList); });
        IfPresent(o, "switchIntList",
                  [&](const json& v) { ReadIntList(v, "switchIntList", next.switchIntList); });
        IfPresent(o, "switchBoolList",
                  [&](const json& v) { ReadBoolList(v, "switchBoolList", next.switchBoolList); });
        IfPresent(o, "playerPos", [&](const json& v) { ReadVec2(v, "playerPos", next.playerPos); });
        IfPresent(o, "playerDir", [&](const json& v) { ReadInt(v, "playerDir", next.playerDir); });
        IfPresent(o, "bgm", [&](const json& v) { ReadString(v, "bgm", next.bgm); });
        IfPresent(o, "mapLightColor",
                  [&](const json& v) { ReadColor(v, "mapLightColor", next.mapLightColor); });
        IfPresent(o, "playerLightColor",
                  [&](const json& v) { ReadColor(v, "playerLightColor", next.playerLightColor); });
        IfPresent(o, "tipIndex", [&](const json& v) { ReadInt(v, "tipIndex", next.tipIndex); });
        IfPresent(o, "miniGameTipsList", [&](const json& v) {
            ReadIntList(v, "miniGameTipsList", next.miniGameTipsList);
        });
        IfPresent(o, "guideIndex",
                  [&](const json& v) { ReadInt(v, "guideIndex", next.guideIndex); });
        IfPresent(o, "UnableToUnlockAchievement7", [&](const json& v) {
            ReadBool(v, "UnableToUnlockAchievement7", next.UnableToUnlockAchievement7);
        });
    } catch (const WrongType& wrong) {
        if (error) *error = "field \"" + wrong.key + "\" " + wrong.fault;
        return false;
    }
    // Reached only when every present field was read, so the caller sees all the changes or none.
    data = std::move(next);
    return true;
}

}  // namespace lantern
