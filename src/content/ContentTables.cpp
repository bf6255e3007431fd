// Record readers of the nine content tables, key by key in each table's reading order. A value of
// "" leaves its field at the default; the required keys fail on "".
#include "content/ContentTables.h"

#include <unordered_set>

#include "content/ContentValues.h"
#include "content/TableForms.h"
#include "platform/core/Log.h"

namespace lantern::tables {

using nlohmann::ordered_json;
using namespace forms;

namespace {

// Runs `read` on the text of `key` (a missing key is a fault); a fault of the value, its JSON type
// included, names the key, so the checker's report says which field of the record is wrong.
template <class Read>
void Keyed(const ordered_json& r, const char* key, Read read) {
    // The lookup goes through find because r is const, so a missing key must be tested for and
    // cannot be inserted as a default.
    auto it = r.find(key);
    if (it == r.end()) throw ContentError(std::string("missing key \"") + key + "\"");
    try {
        read(ValueText(*it));
    } catch (const ContentError& e) {
        // Only ContentError is given the key's name here; another exception passes through as it
        // is. For a leftMap of true the text becomes: "leftMap" value is not text: true.
        throw ContentError(std::string("\"") + key + "\" " + e.what());
    }
}

// Readers of one key into one field; "" leaves the field as it is.
void Int(const ordered_json& r, const char* key, int& field) {
    Keyed(r, key, [&](const std::string& t) {
        if (!t.empty()) field = ParseInt(t);
    });
}
void RequiredInt(const ordered_json& r, const char* key, int& field) {
    // The empty text is handed to ParseInt as well, and its failure on "" is what makes the key
    // required.
    Keyed(r, key, [&](const std::string& t) { field = ParseInt(t); });
}
void Number(const ordered_json& r, const char* key, float& field) {
    Keyed(r, key, [&](const std::string& t) {
        if (!t.empty()) field = ParseNumber(t);
    });
}
void Flag(const ordered_json& r, const char* key, bool& field) {
    Keyed(r, key, [&](const std::string& t) {
        if (!t.empty()) field = ParseFlag(t);
    });
}
// A flag added to a table after stored tables were first written: those without it read as off.
void NewerFlag(const ordered_json& r, const char* key, bool& field) {
    // Only the absence of the key is forgiven. A key that is present goes through Flag and faults
    // on a bad value like any other.
    if (r.contains(key)) Flag(r, key, field);
}
void PlainText(const ordered_json& r, const char* key, std::string& field) {
    // Unlike the number and flag readers, this one assigns "" too, so an empty value replaces
    // whatever text the field held.
    Keyed(r, key, [&](const std::string& t) { field = t; });
}
void IntList(const ordered_json& r, const char* key, std::vector<int>& field) {
    // The list is emptied before the key is looked up, so "" and a missing key both leave it empty
    // instead of keeping older entries.
    field.clear();
    Keyed(r, key, [&](const std::string& t) {
        if (!t.empty()) ReadIntList(t, field);
    });
}
// A typed value (content/ContentValues.h) read by `parse`; "" leaves it empty.
template <class Value, class Parse>
void Typed(const ordered_json& r, const char* key, Value& field, Parse parse) {
    // Reset first, so a fault inside parse leaves the empty value and not a stale one. For an
    // IntensityGradient, Value{} is monostate.
    field = Value{};
    Keyed(r, key, [&](const std::string& t) {
        if (!t.empty()) field = parse(t);
    });
}
void SwitchPairs(const ordered_json& r, const char* key, OrderedMap<int, bool>& field) {
    field.Clear();
    Keyed(r, key, [&](const std::string& t) {
        if (!t.empty()) ReadSwitchPairs(t, field);
    });
}
void OneSwitchPair(const ordered_json& r, const char* key, OrderedMap<int, bool>& field) {
    field.Clear();
    Keyed(r, key, [&](const std::string& t) {
        if (t.empty()) return;
        auto [number, on] = ParseSwitchPair(t);
        // Add refuses a key that is already present, but the map was cleared above, so this single
        // entry goes in and the result needs no check.
        field.Add(number, on);
    });
}
void MapTarget(const ordered_json& r, const char* key, OrderedMap<int, glm::vec2>& field) {
    field.Clear();
    Keyed(r, key, [&](const std::string& t) {
        if (t.empty()) return;
        // The target is parsed whole before anything is added, so a fault leaves the map empty.
        // The map ends with at most one entry.
        auto [number, pos] = ParseMapTarget(t);
        field.Add(number, pos);
    });
}
// "x,switch,switch,..." -> one entry x -> switch list.
void Limit(const ordered_json& r, const char* key, OrderedMap<float, SwitchList>& field) {
    field.Clear();
    Keyed(r, key, [&](const std::string& t) {
        if (t.empty()) return;
        // "12.5,3,4" gives the entry 12.5 -> {3, 4}, and "12.5" alone gives 12.5 with an empty
        // switch list. The entry is added only after the last switch has been parsed, so a bad one
        // leaves the map empty.
        auto pieces = Split(t, ',');
        float x = ParseNumber(pieces[0]);
        SwitchList switches;
        for (std::size_t i = 1; i < pieces.size(); ++i) switches.push_back(ParseInt(pieces[i]));
        field.Add(x, std::move(switches));
    });
}

// Builds the document as ordered_json::parse would, in linear time: a new key is appended
// instead of being searched for among the object's keys (a table has tens of thousands), and a
// value nested deeper than kMaxTableDepth ends the parse.
class TableBuilder {
public:
    using number_integer_t = ordered_json::number_integer_t;
    using number_unsigned_t = ordered_json::number_unsigned_t;
    using number_float_t = ordered_json::number_float_t;
    using string_t = ordered_json::string_t;
    using binary_t = ordered_json::binary_t;
    using object_t = ordered_json::object_t;

    // The document is built directly in root, which must therefore outlive the builder. After a
    // failed parse it may hold a partly built document.
    explicit TableBuilder(ordered_json& root) : root_(root) {}
    // Set by Open for a value nested too deep and by parse_error for bad JSON; these are the two
    // places that end the parse by returning false.
    std::string error;

    bool null() { return Value(nullptr); }
    bool boolean(bool v) { return Value(v); }
    bool number_integer(number_integer_t v) { return Value(v); }
    bool number_unsigned(number_unsigned_t v) { return Value(v); }
    bool number_float(number_float_t v, const string_t&) { return Value(v); }
    // The parser passes its own string buffer by non-const reference, so the characters can be
    // moved into the document without a copy.
    bool string(string_t& v) { return Value(std::move(v)); }
    bool binary(binary_t& v) { return Value(ordered_json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(ordered_json::object()); }
    bool key(string_t& k) {
        Level& level = stack_.back();
        object_t& object = level.value->get_ref<object_t&>();
        // The number of open containers tells what the key names: with only the root open it is a
        // record, with one more open it is a field of that record. Open puts both names in its
        // message.
        if (stack_.size() == 1) record_ = k;
        if (stack_.size() == 2) field_ = k;
        // The set answers whether the key is new without scanning the object, and it takes its
        // copy of k before k is moved away. The null appended here is a placeholder until the
        // value arrives. Only a repeated key pays for the object's own linear search.
        if (level.keys.insert(k).second) {
            object.emplace_back(std::move(k), nullptr);
            // Appending may reallocate the object's storage, so slot is taken afresh after each
            // append. It stays valid until the value is placed, because nothing is added to this
            // object in between.
            level.slot = &object.back().second;
        } else {
            // A key given twice keeps its first place and takes the later value.
            level.slot = &object[k];
        }
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(ordered_json::array()); }
    bool end_array() { return Close(); }
    // Returning false makes sax_parse return false, and ParseTable then hands the stored message
    // on.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error = e.what();
        return false;
    }

private:
    // One container that has been opened and not yet closed. value points into the document
    // itself; that is sound because a container does not grow while one of its children is open,
    // so the child is not moved.
    struct Level {
        ordered_json* value;
        ordered_json* slot = nullptr;  // where an object's next value goes
        // Names already seen in this object, used by key() to find repeats; it stays empty for an
        // array.
        std::unordered_set<std::string> keys;
    };

    // Puts a finished scalar or a new, still empty container where the parse currently stands, and
    // returns its address in the document so that Open can go on filling it.
    ordered_json* Place(ordered_json&& v) {
        if (stack_.empty()) {
            // With nothing open the value is the document itself. It may be a bare scalar, which
            // ParseTable turns down afterwards.
            root_ = std::move(v);
            return &root_;
        }
        Level& level = stack_.back();
        if (level.value->is_array()) {
            level.value->push_back(std::move(v));
            return &level.value->back();
        }
        *level.slot = std::move(v);
        return level.slot;
    }
    // Scalars add no level, so they are placed without a depth check and never end the parse.
    bool Value(ordered_json v) {
        Place(std::move(v));
        return true;
    }
    bool Open(ordered_json&& v) {
        // The test comes before the new container is counted: with a limit of 64, the 64th open
        // container is accepted and the 65th ends the parse.
        if (stack_.size() >= kMaxTableDepth) {
            error = "record \"" + record_ + "\" field \"" + field_ +
                    "\": a value is nested deeper than " + std::to_string(kMaxTableDepth) +
                    " levels";
            return false;
        }
        // Place runs while the parent is still the top of the stack, and only then is the new
        // level pushed. In the other order the container would be placed into itself.
        stack_.push_back(Level{Place(std::move(v)), nullptr, {}});
        return true;
    }
    bool Close() {
        // The container already sits in the document, so closing it drops only the bookkeeping,
        // its set of names included, and makes the parent current again.
        stack_.pop_back();
        return true;
    }

    ordered_json& root_;
    // Open containers from the root to the innermost; empty before the document starts and after
    // it is complete.
    std::vector<Level> stack_;
    std::string record_;
    std::string field_;
};

}  // namespace

std::string ValueText(const ordered_json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    // The text is made from the parsed number and not from its spelling in the file: 3 gives "3"
    // and 1.50 gives "1.5".
    if (value.is_number()) return value.dump();
    // Booleans, arrays and objects end here, so a flag has to be written as a string or a number.
    // dump() recurses into nested values, and for a document from ParseTable kMaxTableDepth bounds
    // that recursion.
    throw ContentError("value is not text: " + value.dump());
}

int ParseRecordIndex(const std::string& memberName) {
    // When the name does not parse, ReadRecords has no index to assign, so it reports and keeps
    // the record with its default index.
    return ParseInt(memberName);
}

std::string RecordFaultLine(const ContentTable& table, int index) {
    // No separator is added: for kItemData and index 7 the line is "道具Json出错 编号7". ResManager uses
    // this text directly when it gathers lines to log later.
    return table.errorMessage + std::to_string(index);
}

void LogRecordFault(const ContentTable& table, int index) {
    // Writes at once, on the calling thread.
    Log::Write(RecordFaultLine(table, index));
}

std::optional<ordered_json> ParseTable(const std::optional<std::string>& text, std::string& error) {
    if (!text) {
        error = "the table text is missing";
        return std::nullopt;
    }
    ordered_json document;
    try {
        TableBuilder builder(document);
        // A false result means that the builder stopped the parse, and by then it has stored the
        // reason in its error text.
        const bool parsed = ordered_json::sax_parse(*text, &builder);
        if (!parsed) {
            error = builder.error;
            return std::nullopt;
        }
    } catch (const std::exception& e) {
        // Covers what is thrown instead of reported through the builder, so the caller sees one
        // way of failing.
        error = e.what();
        return std::nullopt;
    }
    // Text such as [] or 3 is valid JSON and gets through the parse, but it has no members to read
    // as records.
    if (!document.is_object()) {
        error = std::string("the table is a JSON ") + document.type_name() +
                ", not an object of objects";
        return std::nullopt;
    }
    // ReadRecord looks keys up in each member and needs an object for that. A member of another
    // type rejects the whole table, whereas a fault inside a record costs only the rest of that
    // record.
    for (auto it = document.begin(); it != document.end(); ++it)
        if (!it.value().is_object()) {
            error = "member \"" + it.key() + "\" is a JSON " + it.value().type_name() +
                    ", not an object";
            return std::nullopt;
        }
    return document;
}

void ReadRecord(const ordered_json& r, MapData& m) {
    // The order of the calls matters in all these readers: the first fault ends the record, so the
    // fields of later keys are left as they were.
    RequiredInt(r, "mapImageIndex", m.mapImageIndex);
    Int(r, "leftMap", m.leftMap);
    Int(r, "rightMap", m.rightMap);
    SwitchPairs(r, "switch", m.requireSwitch);
    IntList(r, "normalEvent", m.normalEvent);
    IntList(r, "autoEvent", m.autoEvent);
    m.touchAutoEvent.clear();
    // Strips are separated by '|' and appended one at a time, so a fault in the second strip
    // leaves the first in the list.
    Keyed(r, "touchAutoEvent", [&](const std::string& t) {
        if (!t.empty())
            for (std::string_view entry : Split(t, '|'))
                m.touchAutoEvent.push_back(ParseTriggerStrip(entry));
    });
    m.playerPos.clear();
    // An empty value gives two positions at the origin, not an empty list; otherwise there are as
    // many positions as entries. After a missing key the list is empty.
    Keyed(r, "playerPos", [&](const std::string& t) {
        if (t.empty())
            m.playerPos = {glm::vec2(0.0f), glm::vec2(0.0f)};
        else
            for (std::string_view entry : Split(t, '|'))
                m.playerPos.push_back(ParsePosition(entry));
    });
    // One number serves both axes: "0.8" gives (0.8, 0.8), and an empty value gives (1, 1).
    Keyed(r, "playerScale", [&](const std::string& t) {
        float s = t.empty() ? 1.0f : ParseNumber(t);
        m.playerScale = {s, s};
    });
    Limit(r, "mapLeftLimit", m.mapLeftLimit);
    Limit(r, "mapRightLimit", m.mapRightLimit);
    PlainText(r, "mapLightColor", m.mapLightColor);
    PlainText(r, "playerLightColor", m.playerLightColor);
    Number(r, "playerLightOuterRadius", m.playerLightOuterRadius);
    Flag(r, "hasFog", m.hasFog);
}

void ReadRecord(const ordered_json& r, MapEventData& e) {
    RequiredInt(r, "imageIndex", e.imageIndex);
    // There is no test for empty text, so the position is required here, unlike the one in
    // DialogGroup.
    Keyed(r, "pos", [&](const std::string& t) { e.pos = ParsePosition(t); });
    RequiredInt(r, "btnIconIndex", e.btnIconIndex);
    Int(r, "dialogGroup", e.dialogGroupIndex);
    Int(r, "triggerDialogGroup", e.triggerDialogGroupIndex);
    Flag(r, "useItem", e.useItem);
    MapTarget(r, "switchMap", e.switchMap);
    Int(r, "showPanel", e.showPanelIndex);
    Int(r, "getItem", e.getItemIndex);
    Int(r, "lostItem", e.lostItemIndex);
    IntList(r, "requireSwitch", e.requireSwitch);
    SwitchPairs(r, "changeSwitch", e.changeSwitch);
    Flag(r, "fadeIn", e.isFadeIn);
    Flag(r, "fadeOut", e.isFadeOut);
    Flag(r, "stopBGM", e.isStopBGM);
    PlainText(r, "playBGM", e.playBGM);
    Typed(r, "startLightTwinkle", e.startLightTwinkle, ParseLightTwinkle);
    Typed(r, "lightRadiusGradient", e.lightRadiusGradient, ParseLightRamp);
    Typed(r, "lightIntensityGradient", e.lightIntensityGradient, ParseIntensityGradient);
    e.lightState.clear();
    // "2,0.5,red" gives type 2, intensity 0.5 and the colour text "red", which is not interpreted
    // here. An empty value leaves the list empty, and a filled one yields a single light.
    Keyed(r, "lightType", [&](const std::string& t) {
        if (t.empty()) return;
        auto pieces = Split(t, ',');
        if (pieces.size() < 3) throw ContentError("needs a type, an intensity and a colour");
        LightData light;
        light.type = ParseInt(pieces[0]);
        light.intensity = ParseNumber(pieces[1]);
        light.color = std::string(pieces[2]);
        e.lightState.push_back(std::move(light));
    });
    Int(r, "anim", e.animIndex);
    Flag(r, "scenery", e.isScenery);
    Int(r, "miniGame", e.miniGameIndex);
    NewerFlag(r, "person", e.isPerson);
}

void ReadRecord(const ordered_json& r, AutoEventData& a) {
    Flag(r, "isEmpty", a.isEmpty);
    a.playerWalk.Clear();
    // "4,1.5" gives the entry 4 -> 1.5. Both numbers are parsed before the entry is added, so a
    // bad second number leaves no half-read walk.
    Keyed(r, "playerWalk", [&](const std::string& t) {
        if (t.empty()) return;
        auto pieces = Split(t, ',');
        if (pieces.size() < 2) throw ContentError("needs x and seconds");
        float x = ParseNumber(pieces[0]);
        float seconds = ParseNumber(pieces[1]);
        a.playerWalk.Add(x, seconds);
    });
    Int(r, "dialogGroup", a.dialogGroupIndex);
    Typed(r, "cameraMove", a.cameraMove, ParseCameraPan);
    Int(r, "getItem", a.getItemIndex);
    Int(r, "lostItem", a.lostItemIndex);
    Number(r, "waitTime", a.waitTime);
    IntList(r, "requireSwitch", a.requireSwitch);
    SwitchPairs(r, "changeSwitch", a.changeSwitch);
    Typed(r, "mapEventMove", a.mapEventMove, ParseObjectMove);
    MapTarget(r, "switchMap", a.switchMap);
    PlainText(r, "mapLightColor", a.mapLightColor);
    PlainText(r, "playerLightColor", a.playerLightColor);
    // Shares the form of switchMap: a number mapped to a position, one entry at most.
    MapTarget(r, "enemyState", a.enemyState);
    Flag(r, "stopBGM", a.isStopBGM);
    PlainText(r, "playBGM", a.playBGM);
    Int(r, "miniGame", a.miniGameIndex);
}

void ReadRecord(const ordered_json& r, DialogData& d) {
    // These four fields take any text, numbers included, so a record here faults only on a missing
    // key or on a value that is a boolean, array or object.
    PlainText(r, "name", d.name);
    PlainText(r, "text", d.text);
    PlainText(r, "npcImg", d.spriteName);
    PlainText(r, "audio", d.audio);
}

void ReadRecord(const ordered_json& r, DialogGroup& g) {
    IntList(r, "dialogGroup", g.dialogList);
    g.dialogOptionsList.clear();
    // Choices are separated by '|', and the pieces of a choice by ',': name, next index, then
    // pairs of switch and state.
    Keyed(r, "options", [&](const std::string& t) {
        if (t.empty()) return;
        for (std::string_view choice : Split(t, '|')) {
            auto pieces = Split(choice, ',');
            DialogOptionData option;
            option.optionName = std::string(pieces[0]);
            // The next index may be left out or left empty, and nextIndex then keeps its default.
            if (pieces.size() > 1 && !pieces[1].empty()) option.nextIndex = ParseInt(pieces[1]);
            // Whatever follows the first two pieces must pair up: "Yes,12,5,0" leaves 2 pieces and
            // passes, "Yes,12,5" leaves 1 and is a fault. Without this test the loop below would
            // silently skip the odd piece.
            if (pieces.size() > 2 && (pieces.size() - 2) % 2 != 0)
                throw ContentError("a choice's switch pair lacks its state");
            for (std::size_t i = 2; i + 1 < pieces.size(); i += 2) {
                int number = ParseInt(pieces[i]);
                bool on = ParseInt(pieces[i + 1]) == 0;
                // Add returns false for a switch this choice already lists. The throw drops the
                // unfinished choice, while the choices before it stay in the list.
                if (!option.changeSwitch.Add(number, on)) throw ContentError("switch listed twice");
            }
            g.dialogOptionsList.push_back(std::move(option));
        }
    });
    OneSwitchPair(r, "closeOption1", g.closeOption1);
    OneSwitchPair(r, "closeOption2", g.closeOption2);
    OneSwitchPair(r, "closeOption3", g.closeOption3);
    IntList(r, "autoEvent", g.autoEvent);
    // An empty value keeps the position the group already has.
    Keyed(r, "pos", [&](const std::string& t) {
        if (!t.empty()) g.pos = ParsePosition(t);
    });
    PlainText(r, "audio", g.audio);
    Flag(r, "isEnforce", g.isEnforce);
}

void ReadRecord(const ordered_json& r, ItemData& i) {
    PlainText(r, "name", i.itemName);
    PlainText(r, "description", i.itemDescription);
    PlainText(r, "tips", i.itemTips);
    IntList(r, "targetIndex", i.targetIndexList);
}

void ReadRecord(const ordered_json& r, PageData& p) {
    // The image is the one required value of a page; each of the three event lists may be empty,
    // though its key must be there.
    RequiredInt(r, "imageIndex", p.imageIndex);
    IntList(r, "autoEvent", p.autoEvent);
    IntList(r, "normalEvent", p.normalEvent);
    IntList(r, "exitAutoEvent", p.exitAutoEvent);
}

void ReadRecord(const ordered_json& r, TipsData& t) {
    RequiredInt(r, "tipsImageIndex", t.tipsImageIndex);
    SwitchPairs(r, "switch", t.switchDic);
}

void ReadRecord(const ordered_json& r, MiniGameTipsData& t) {
    RequiredInt(r, "miniGameIndex", t.miniGameIndex);
    RequiredInt(r, "tipsImageIndex", t.tipsImageIndex);
    SwitchPairs(r, "switch", t.switchDic);
}

}  // namespace lantern::tables
