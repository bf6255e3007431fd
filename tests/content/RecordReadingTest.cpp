// Reading records from table text: each key's form, the "" defaults, and faulty
// records logged with their table's message and kept with the fields read before the fault.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/ContentTables.h"
#include "content/TableForms.h"
#include "platform/core/Log.h"

namespace lantern::test {
namespace {

using nlohmann::ordered_json;

// Record() fills the keys listed here, so a key missing from the list is absent from the test
// record, not empty. The reader can tell the two apart, so a list that falls behind its table
// changes what the tests below exercise.
const std::vector<std::string> kMapKeys = {"mapImageIndex",
                                           "leftMap",
                                           "rightMap",
                                           "switch",
                                           "normalEvent",
                                           "autoEvent",
                                           "touchAutoEvent",
                                           "playerPos",
                                           "playerScale",
                                           "mapLeftLimit",
                                           "mapRightLimit",
                                           "mapLightColor",
                                           "playerLightColor",
                                           "playerLightOuterRadius",
                                           "hasFog"};
// "person" is not in this list, and the person flag test depends on that: its last case needs a
// record without the key. The order here agrees with the reading order that the fault cases
// expect, such as getItem before lostItem and lightType before anim.
const std::vector<std::string> kMapEventKeys = {"imageIndex",
                                                "pos",
                                                "btnIconIndex",
                                                "dialogGroup",
                                                "triggerDialogGroup",
                                                "useItem",
                                                "switchMap",
                                                "showPanel",
                                                "getItem",
                                                "lostItem",
                                                "requireSwitch",
                                                "changeSwitch",
                                                "fadeIn",
                                                "fadeOut",
                                                "stopBGM",
                                                "playBGM",
                                                "startLightTwinkle",
                                                "lightRadiusGradient",
                                                "lightIntensityGradient",
                                                "lightType",
                                                "anim",
                                                "scenery",
                                                "miniGame"};
const std::vector<std::string> kAutoEventKeys = {
    "isEmpty",   "playerWalk",    "dialogGroup",      "cameraMove",   "getItem",
    "lostItem",  "waitTime",      "requireSwitch",    "changeSwitch", "mapEventMove",
    "switchMap", "mapLightColor", "playerLightColor", "enemyState",   "stopBGM",
    "playBGM",   "miniGame"};
const std::vector<std::string> kDialogGroupKeys = {"dialogGroup",  "options",      "closeOption1",
                                                   "closeOption2", "closeOption3", "autoEvent",
                                                   "pos",          "audio",        "isEnforce"};

// One record with every key "" except the required ones (given plain values) and the overrides;
// `drop` names a key to leave out.
ordered_json Record(const std::vector<std::string>& keys,
                    const std::map<std::string, ordered_json>& values,
                    const std::string& drop = "") {
    // Starting from an explicit object matters because a default-constructed JSON value is null,
    // not {}.
    ordered_json record = ordered_json::object();
    for (const auto& key : keys) {
        // An absent key is a different input from an empty one: getItem given as "" reads as 0
        // with nothing logged, while a record with getItem dropped is faulty.
        if (key == drop) continue;
        // The loop runs over `keys`, so an entry of `values` whose key is not in the list is
        // silently lost. A test that needs such a key has to set it on the returned record itself.
        auto it = values.find(key);
        record[key] = it != values.end() ? it->second : ordered_json("");
    }
    return record;
}

// Reads a one-record table {index: record}.
template <class R>
std::vector<R> ReadOne(const ContentTable& table, const ordered_json& record,
                       const std::string& index = "1") {
    // The member name becomes the record's index, so passing "12" gives index 12. The whole list
    // is returned, not its one record, so that callers can also check that a faulty record was
    // kept.
    ordered_json document = ordered_json::object();
    document[index] = record;
    std::vector<R> list;
    tables::ReadRecords(document, table, list);
    return list;
}

// GoogleTest builds a new fixture object for each test, so `log` starts without the lines of the
// test before. The stderr switch is set through a static call and outlives the object, which is
// why TearDown has to turn it back on. It is off during a test because many of these tests provoke
// error lines on purpose and read them from `log`.
class RecordReading : public ::testing::Test {
protected:
    void SetUp() override { Log::SetStderr(false); }
    void TearDown() override { Log::SetStderr(true); }
    LogCapture log;
};

// Here mapImageIndex alone has a value. The defaults are not all zero or empty: the scale becomes
// (1, 1) and the position list gets two entries, so code that uses these fields can't treat "" as
// "no entries" throughout.
TEST_F(RecordReading, MapDataDefaultsForEmptyValues) {
    auto list = ReadOne<MapData>(tables::kMapData, Record(kMapKeys, {{"mapImageIndex", "3"}}));
    ASSERT_EQ(list.size(), 1u);
    const MapData& m = list[0];
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(m.index, 1);
    EXPECT_EQ(m.mapImageIndex, 3);
    EXPECT_EQ(m.leftMap, 0);
    EXPECT_EQ(m.playerPos, (std::vector<glm::vec2>{{0, 0}, {0, 0}}))
        << "playerPos \"\" gives two (0, 0) entries";
    EXPECT_EQ(m.playerScale, glm::vec2(1, 1));
    EXPECT_TRUE(m.requireSwitch.empty());
    EXPECT_TRUE(m.mapLeftLimit.empty());
    EXPECT_EQ(m.mapLightColor, "");
    EXPECT_EQ(m.playerLightOuterRadius, 0.0f);
    EXPECT_FALSE(m.hasFog);
}

TEST_F(RecordReading, MapDataForms) {
    // Covers the separators of this table: '|' parts the entries of a list and ',' parts the
    // numbers within one entry. The index argument "12" is checked through m.index.
    auto list = ReadOne<MapData>(tables::kMapData,
                                 Record(kMapKeys, {{"mapImageIndex", 7},
                                                   {"switch", "5,0|6,1"},
                                                   {"touchAutoEvent", "3.5,201,202|-4,203"},
                                                   {"playerPos", "-8,-1.04|8.5,-1.04"},
                                                   {"playerScale", "0.8"},
                                                   {"mapLeftLimit", "4.5,12"},
                                                   {"mapRightLimit", "6"},
                                                   {"playerLightOuterRadius", 4.5},
                                                   {"hasFog", "2"}}),
                                 "12");
    const MapData& m = list.at(0);
    EXPECT_EQ(m.index, 12);
    EXPECT_EQ(m.mapImageIndex, 7) << "a JSON number reads the same as the string holding it";
    ASSERT_EQ(m.requireSwitch.size(), 2);
    // The digit after the switch number is inverted when stored: 0 becomes true and 1 becomes
    // false. The same holds for changeSwitch and for the switches of dialog choices further down,
    // so "7,0|8,1" reads as {7, true}, {8, false}.
    EXPECT_TRUE(*m.requireSwitch.Find(5)) << "5,0 needs switch 5 on";
    EXPECT_FALSE(*m.requireSwitch.Find(6)) << "6,1 needs switch 6 off";
    // The first number of a strip is its x and the rest are its automatic events.
    // "3.5,201,202|-4,203" therefore gives x 3.5 with events 201 and 202, then x -4 with event
    // 203.
    EXPECT_EQ(m.touchAutoEvent, (std::vector<TriggerStrip>{{3.5f, {201, 202}}, {-4.0f, {203}}}));
    EXPECT_EQ(m.playerPos, (std::vector<glm::vec2>{{-8, -1.04f}, {8.5f, -1.04f}}));
    // A single number applies to both axes, so "0.8" gives (0.8, 0.8).
    EXPECT_EQ(m.playerScale, glm::vec2(0.8f, 0.8f));
    ASSERT_EQ(m.mapLeftLimit.size(), 1);
    EXPECT_EQ(m.mapLeftLimit.front().first, 4.5f);
    // The numbers after the limit form a switch list: "4.5,12" is the limit 4.5 with switch 12,
    // and "6" is the limit 6 with an empty list.
    EXPECT_EQ(m.mapLeftLimit.front().second, (SwitchList{12}));
    EXPECT_EQ(m.mapRightLimit.front().first, 6.0f);
    EXPECT_TRUE(m.mapRightLimit.front().second.empty());
    EXPECT_EQ(m.playerLightOuterRadius, 4.5f);
    EXPECT_FALSE(m.hasFog) << "only 1 is true";
}

TEST_F(RecordReading, MapEventDataForms) {
    auto list = ReadOne<MapEventData>(
        tables::kMapEventData, Record(kMapEventKeys, {{"imageIndex", 7},
                                                      {"pos", "1.5,-0.5"},
                                                      {"btnIconIndex", "3"},
                                                      {"switchMap", "4(2.5,-1)"},
                                                      {"changeSwitch", "7,0|8,1"},
                                                      {"lightType", "2,0.8,FFCC88"},
                                                      {"lightIntensityGradient", "0.5,1,2,0.5,9"},
                                                      {"useItem", "1"},
                                                      {"playBGM", "主界面"}}));
    const MapEventData& e = list.at(0);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(e.imageIndex, 7);
    EXPECT_EQ(e.pos, glm::vec2(1.5f, -0.5f));
    EXPECT_EQ(e.btnIconIndex, 3);
    ASSERT_EQ(e.switchMap.size(), 1);
    EXPECT_EQ(e.switchMap.front().first, 4);
    // This table writes the target as a map number directly followed by a point in parentheses.
    // Automatic events write the same kind of target with commas alone, as in "3,1.5,-2", so the
    // two forms can't be swapped. A comma before the parenthesis is refused, as the "rejected map
    // target" case shows.
    EXPECT_EQ(e.switchMap.front().second, glm::vec2(2.5f, -1.0f));
    EXPECT_EQ(e.changeSwitch.entries(), (std::vector<std::pair<int, bool>>{{7, true}, {8, false}}));
    ASSERT_EQ(e.lightState.size(), 1u);
    EXPECT_EQ(e.lightState[0].type, 2);
    EXPECT_EQ(e.lightState[0].intensity, 0.8f);
    // The colour stays the text that was written; it is not turned into numbers at this stage.
    EXPECT_EQ(e.lightState[0].color, "FFCC88");
    // Five numbers select LightPulse, which takes the first four. The trailing 9 leaves no trace
    // in the value.
    EXPECT_EQ(e.lightIntensityGradient, IntensityGradient(LightPulse{0.5f, 1.0f, 2.0f, 0.5f}));
    EXPECT_TRUE(e.useItem);
    EXPECT_EQ(e.playBGM, "主界面");
    EXPECT_EQ(e.getItemIndex, 0);
}

TEST_F(RecordReading, ThePersonFlagIsReadAndTablesWrittenBeforeItReadAsNotAPerson) {
    struct Case {
        const char* what;
        std::map<std::string, ordered_json> values;
        bool keyPresent;
        bool isPerson;
    };
    const Case cases[] = {
        {"a person", {{"person", "1"}}, true, true},
        {"an empty value", {{"person", ""}}, true, false},
        {"an older table without the key", {}, false, false},
    };
    // Each case states whether the key is there at all, because an empty value and a missing key
    // must both read as false without a log line. That makes this key unlike getItem, whose
    // absence is a fault.
    for (const Case& c : cases) {
        ordered_json record =
            Record(kMapEventKeys, {{"imageIndex", 7}, {"pos", "0,0"}, {"btnIconIndex", "1"}});
        // Set directly on the record, since Record() would drop a key that kMapEventKeys doesn't
        // list.
        for (const auto& [key, value] : c.values) record[key] = value;
        // Guards the setup, not the reader: if "person" were added to kMapEventKeys, the last case
        // would no longer test an absent key, and this assertion would stop it.
        ASSERT_EQ(record.contains("person"), c.keyPresent) << c.what;
        auto list = ReadOne<MapEventData>(tables::kMapEventData, record);
        EXPECT_TRUE(log.Lines().empty()) << c.what;
        ASSERT_EQ(list.size(), 1u) << c.what;
        EXPECT_EQ(list[0].isPerson, c.isPerson) << c.what;
    }
}

TEST_F(RecordReading, AutoEventDataForms) {
    auto list = ReadOne<AutoEventData>(tables::kAutoEventData,
                                       Record(kAutoEventKeys, {{"playerWalk", "3.5,2"},
                                                               {"waitTime", "0.5"},
                                                               {"requireSwitch", "5|6"},
                                                               {"switchMap", "3,1.5,-2"},
                                                               {"enemyState", "2(-3,0.5)"},
                                                               {"stopBGM", "1"},
                                                               {"miniGame", 6}}),
                                       "201");
    const AutoEventData& a = list.at(0);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(a.index, 201);
    ASSERT_EQ(a.playerWalk.size(), 1);
    EXPECT_EQ(a.playerWalk.front().first, 3.5f);
    EXPECT_EQ(a.playerWalk.front().second, 2.0f);
    EXPECT_EQ(a.waitTime, 0.5f);
    EXPECT_EQ(a.requireSwitch, (SwitchList{5, 6}));
    EXPECT_EQ(a.switchMap.front().first, 3);
    // enemyState uses the parenthesised form, "2(-3,0.5)", although switchMap in the same table
    // uses commas.
    EXPECT_EQ(a.enemyState.front().first, 2);
    EXPECT_EQ(a.enemyState.front().second, glm::vec2(-3.0f, 0.5f));
    EXPECT_TRUE(a.isStopBGM);
    EXPECT_FALSE(a.isEmpty);
    EXPECT_EQ(a.miniGameIndex, 6);
}

// The typed values: each number list read once into what it stands for.
TEST_F(RecordReading, TypedValues) {
    auto objects = ReadOne<MapEventData>(
        tables::kMapEventData, Record(kMapEventKeys, {{"imageIndex", 7},
                                                      {"pos", "0,0"},
                                                      {"btnIconIndex", "0"},
                                                      {"startLightTwinkle", "0,1.5,3,0.1"},
                                                      {"lightRadiusGradient", "1,3,2"},
                                                      {"lightIntensityGradient", "0.2,1,0.5,2"}}));
    const MapEventData& e = objects.at(0);
    // The first and third numbers are counts and have to be whole; the second and fourth may be
    // fractions. The shape test below has "1.5,1,2,0.1" refused for its first number.
    EXPECT_EQ(e.startLightTwinkle, (LightTwinkle{0, 1.5f, 3, 0.1f}));
    EXPECT_EQ(e.lightRadiusGradient, (LightRamp{1.0f, 3.0f, 2.0f}));
    EXPECT_EQ(e.lightIntensityGradient, IntensityGradient(LightWave{0.2f, 1.0f, 0.5f, 2.0f}));

    auto events = ReadOne<AutoEventData>(
        tables::kAutoEventData,
        Record(kAutoEventKeys, {{"cameraMove", "12,1.5,2"}, {"mapEventMove", "40,4,-2,1"}}));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(events.at(0).cameraMove, (CameraPan{12.0f, 1.5f, 2.0f}));
    // Four numbers become three members: 40 is the map object's number, 4 and -2 form one point,
    // and 1 is the last value.
    EXPECT_EQ(events.at(0).mapEventMove, (ObjectMove{40, {4.0f, -2.0f}, 1.0f}));

    // The count of numbers alone picks the type held: none gives monostate, three a LightRamp,
    // four a LightWave and five a LightPulse. Adding or removing one number in a table therefore
    // changes the kind of gradient, not just a parameter.
    const std::pair<const char*, IntensityGradient> gradients[] = {
        {"", std::monostate{}},
        {"0.2,1,0.5", LightRamp{0.2f, 1.0f, 0.5f}},
        {"0.2,1,0.5,2", LightWave{0.2f, 1.0f, 0.5f, 2.0f}},
        {"0.2,1,0.5,2,9", LightPulse{0.2f, 1.0f, 0.5f, 2.0f}},
    };
    for (const auto& [text, gradient] : gradients) {
        auto list = ReadOne<MapEventData>(
            tables::kMapEventData, Record(kMapEventKeys, {{"imageIndex", 7},
                                                          {"pos", "0,0"},
                                                          {"btnIconIndex", "0"},
                                                          {"lightIntensityGradient", text}}));
        EXPECT_EQ(list.at(0).lightIntensityGradient, gradient) << text;
    }
}

// A typed value of the wrong count, or a count or record number that is not whole, makes its
// record faulty like any other value that does not have its form; the reason names the key.
TEST_F(RecordReading, TypedValuesOfTheWrongShapeAreFaultsNamingTheirKey) {
    struct Case {
        // Has to be a reference. The code below finds out which table a case belongs to by
        // comparing addresses, and a copy would match neither kMapData nor kMapEventData and be
        // read as an automatic event.
        const ContentTable& table;
        const char* key;
        const char* text;
        const char* reason;
    };
    // The reasons are matched as substrings, so some rows spell out the key in quotes while others
    // give just the part that differs. For the intensity gradient, two numbers are measured
    // against the smallest accepted count, 3, while the row with six numbers checks just the count
    // found.
    const Case cases[] = {
        {tables::kAutoEventData, "cameraMove", "1,2", "\"cameraMove\" holds 2 numbers, not 3"},
        {tables::kAutoEventData, "cameraMove", "1,2,3,4,5,6", "holds 6 numbers, not 3"},
        {tables::kAutoEventData, "mapEventMove", "40,1,0", "holds 3 numbers, not 4"},
        {tables::kAutoEventData, "mapEventMove", "40.5,1,0,1", "map object 40.5 is not whole"},
        {tables::kMapEventData, "startLightTwinkle", "1.5,1,2,0.1", "cycle count 1.5 is not whole"},
        {tables::kMapEventData, "startLightTwinkle", "2,1,-1,0.1", "toggle count -1 is negative"},
        {tables::kMapEventData, "lightRadiusGradient", "1,2,3,4", "holds 4 numbers, not 3"},
        {tables::kMapEventData, "lightIntensityGradient", "1,2", "holds 2 numbers, not 3"},
        {tables::kMapEventData, "lightIntensityGradient", "1,2,3,4,5,6", "holds 6 numbers"},
        {tables::kMapEventData, "lightIntensityGradient", "1,x,3",
         "\"lightIntensityGradient\" not a number"},
        {tables::kMapData, "touchAutoEvent", "3", "needs x and at least one automatic event"},
        {tables::kMapData, "touchAutoEvent", "3,900.5", "automatic event 900.5 is not whole"},
        {tables::kMapData, "touchAutoEvent", "3,201|4,x", "\"touchAutoEvent\" not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        ordered_json record;
        // The record needs the full key set of its own table and valid values for the required
        // keys. Otherwise reading could stop at an earlier key and report a reason that has
        // nothing to do with the case.
        if (&c.table == &tables::kMapData)
            record = Record(kMapKeys, {{"mapImageIndex", "3"}, {c.key, c.text}});
        else if (&c.table == &tables::kMapEventData)
            record =
                Record(kMapEventKeys,
                       {{"imageIndex", 7}, {"pos", "0,0"}, {"btnIconIndex", "0"}, {c.key, c.text}});
        else
            record = Record(kAutoEventKeys, {{c.key, c.text}, {"miniGame", "6"}});
        // Stays empty if nothing is thrown. The search below then finds nothing, so a value that
        // is wrongly accepted fails the case without a separate check for the exception.
        std::string reason;
        // ReadRecord is called directly because ReadRecords turns the fault into a log line that
        // holds the table's message and the index but not the reason. The reason is available from
        // the exception alone.
        try {
            if (&c.table == &tables::kMapData) {
                MapData m;
                tables::ReadRecord(record, m);
            } else if (&c.table == &tables::kMapEventData) {
                MapEventData m;
                tables::ReadRecord(record, m);
            } else {
                AutoEventData a;
                tables::ReadRecord(record, a);
            }
        } catch (const ContentError& e) {
            reason = e.what();
        }
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }

    // Through the loader: the table's message, the value left empty, nothing after it read.
    auto list = ReadOne<AutoEventData>(
        tables::kAutoEventData,
        Record(kAutoEventKeys,
               {{"dialogGroup", "8"}, {"cameraMove", "12,1.5,2,4,5,6"}, {"miniGame", "6"}}),
        "31");
    // The line is the table's errorMessage with the record's index appended, here 31.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"自动事件Json出错 编号31"}));
    EXPECT_EQ(list.at(0).dialogGroupIndex, 8) << "read before the fault";
    EXPECT_FALSE(list.at(0).cameraMove);
    // miniGame is "6" in the record, so a 0 here shows that reading stopped at cameraMove and did
    // not merely skip it.
    EXPECT_EQ(list.at(0).miniGameIndex, 0) << "not read after it";

    // Without this the line for record 31 would still be in the capture, and the comparison below
    // expects a single line.
    log.Clear();
    auto maps =
        ReadOne<MapData>(tables::kMapData,
                         Record(kMapKeys, {{"mapImageIndex", "3"}, {"touchAutoEvent", "3,201|4"}}));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"地图事件Json出错 编号1"}));
    // "3,201|4" has one good strip, x 3 with event 201, followed by an x without an event. Strips
    // are added as they are read, so the fault at the second one leaves the first in place.
    EXPECT_EQ(maps.at(0).touchAutoEvent, (std::vector<TriggerStrip>{{3.0f, {201}}}))
        << "the strips before the faulty one stay";
}

TEST_F(RecordReading, DialogOptions) {
    // A choice is up to four comma-separated parts: caption, next dialog group, switch and state.
    // "进去,12,30,0" goes to group 12 and holds switch 30 as true. In "等等,,31,1" the empty second
    // part keeps the switch parts in their positions.
    auto list =
        ReadOne<DialogGroup>(tables::kDialogGroupData,
                             Record(kDialogGroupKeys, {{"options", "进去,12,30,0|留下|等等,,31,1"},
                                                       {"closeOption1", "30,0"},
                                                       {"pos", "1.5,2"}}));
    const DialogGroup& g = list.at(0);
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_EQ(g.dialogOptionsList.size(), 3u);
    EXPECT_EQ(g.dialogOptionsList[0].optionName, "进去");
    EXPECT_EQ(g.dialogOptionsList[0].nextIndex, 12);
    EXPECT_EQ(g.dialogOptionsList[0].changeSwitch.entries(),
              (std::vector<std::pair<int, bool>>{{30, true}}));
    EXPECT_EQ(g.dialogOptionsList[1].optionName, "留下");
    EXPECT_EQ(g.dialogOptionsList[1].nextIndex, 0) << "a caption alone starts nothing";
    EXPECT_TRUE(g.dialogOptionsList[1].changeSwitch.empty());
    EXPECT_EQ(g.dialogOptionsList[2].nextIndex, 0) << "an empty next group gives 0";
    EXPECT_EQ(g.dialogOptionsList[2].changeSwitch.entries(),
              (std::vector<std::pair<int, bool>>{{31, false}}));
    EXPECT_EQ(g.closeOption1.entries(), (std::vector<std::pair<int, bool>>{{30, true}}));
    EXPECT_TRUE(g.closeOption2.empty());
    EXPECT_EQ(g.pos, glm::vec2(1.5f, 2.0f));
}

TEST_F(RecordReading, PlainTextValues) {
    // The JSON library turns a braced list of pairs that all start with a string into an object,
    // not an array. The values are of mixed types on purpose: text fields accept a string, a
    // number or null.
    ordered_json record = {{"name", "老人"}, {"text", 12}, {"npcImg", nullptr}, {"audio", -0.5}};
    auto list = ReadOne<DialogData>(tables::kDialogData, record, "4");
    const DialogData& d = list.at(0);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(d.name, "老人");
    EXPECT_EQ(d.text, "12") << "a JSON number gives its decimal form";
    EXPECT_EQ(d.spriteName, "") << "null gives empty text";
    EXPECT_EQ(d.audio, "-0.5");
}

// Faulty records: the log line, and what the record holds afterwards.
struct FaultCase {
    const char* name;
    std::map<std::string, ordered_json> values;
    std::string drop;
    // Runs after the checks shared by all cases, so it looks at the fields around the fault and
    // nothing else.
    std::function<void(const MapEventData&)> check;
};

TEST_F(RecordReading, FaultyMapEventRecordsKeepTheFieldsReadBefore) {
    // A valid record with values on both sides of each fault. The values after the fault matter
    // most: lostItem is "3" here, so finding 0 in the "missing getItem" case proves that the field
    // was never reached.
    const std::map<std::string, ordered_json> base = {
        {"imageIndex", "15"},    {"pos", "2,3"},          {"btnIconIndex", "2"},
        {"dialogGroup", "8"},    {"switchMap", "4(2,1)"}, {"showPanel", "2"},
        {"getItem", "4"},        {"lostItem", "3"},       {"requireSwitch", "5"},
        {"changeSwitch", "7,0"}, {"anim", "2"},           {"miniGame", "5"}};
    // Changes a copy, so `base` stays the same for all cases. An entry replaces the value of an
    // existing key or adds a new one, as lightType does.
    auto with = [&](std::map<std::string, ordered_json> changes) {
        auto values = base;
        for (auto& [k, v] : changes) values[k] = v;
        return values;
    };
    const std::vector<FaultCase> cases = {
        {"missing getItem", base, "getItem",
         [](const MapEventData& e) {
             EXPECT_EQ(e.showPanelIndex, 2) << "read before the fault";
             EXPECT_EQ(e.switchMap.size(), 1);
             EXPECT_EQ(e.getItemIndex, 0);
             EXPECT_EQ(e.lostItemIndex, 0) << "after the fault: default";
             EXPECT_TRUE(e.requireSwitch.empty());
             EXPECT_EQ(e.miniGameIndex, 0);
         }},
        {"required imageIndex empty", with({{"imageIndex", ""}}), "",
         [](const MapEventData& e) {
             EXPECT_EQ(e.imageIndex, 0);
             // The base position is "2,3", so (0, 0) means that the fault in imageIndex came
             // before the position was read.
             EXPECT_EQ(e.pos, glm::vec2(0, 0));
             EXPECT_EQ(e.dialogGroupIndex, 0);
         }},
        {"bad position", with({{"pos", "2"}}), "",
         [](const MapEventData& e) {
             // "2" is one number where a point needs two. The image index before it keeps its 15,
             // and the button icon after it stays 0 although the record says "2".
             EXPECT_EQ(e.imageIndex, 15);
             EXPECT_EQ(e.btnIconIndex, 0);
         }},
        {"rejected map target", with({{"switchMap", "3,(1.5,-2)"}}), "",
         [](const MapEventData& e) {
             EXPECT_EQ(e.dialogGroupIndex, 8);
             EXPECT_TRUE(e.switchMap.empty());
             EXPECT_EQ(e.showPanelIndex, 0);
         }},
        {"half a switch list", with({{"requireSwitch", "5|x|6"}}), "",
         [](const MapEventData& e) {
             EXPECT_EQ(e.lostItemIndex, 3);
             // "5|x|6" stores 5, fails at x and never gets to 6. A list can therefore be left
             // partly filled, and an entry in it doesn't mean that the whole list was valid.
             EXPECT_EQ(e.requireSwitch, (SwitchList{5})) << "the entries before the fault stay";
             EXPECT_TRUE(e.changeSwitch.empty());
         }},
        {"light without colour", with({{"lightType", "2,0.8"}}), "",
         [](const MapEventData& e) {
             EXPECT_EQ(e.changeSwitch.size(), 1);
             // An incomplete light is not added at all, unlike the good entries before a fault in
             // a list.
             EXPECT_TRUE(e.lightState.empty());
             EXPECT_EQ(e.animIndex, 0);
         }},
        {"object value", with({{"anim", ordered_json::object()}}), "",
         [](const MapEventData& e) {
             EXPECT_EQ(e.animIndex, 0);
             EXPECT_EQ(e.miniGameIndex, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture is shared by all cases of this test, and each one expects exactly one line.
        log.Clear();
        auto list = ReadOne<MapEventData>(tables::kMapEventData,
                                          Record(kMapEventKeys, c.values, c.drop), "105");
        ASSERT_EQ(list.size(), 1u) << "a faulty record stays in the list";
        // The expected line is the same for each kind of fault: it names the table and the record
        // but not the key that failed.
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{"主动事件Json出错 编号105"}));
        EXPECT_EQ(list[0].index, 105);
        c.check(list[0]);
    }
}

TEST_F(RecordReading, ChoiceWithoutItsStateIsAFault) {
    // The second choice, "留,12,30", names switch 30 but not its state, which makes the whole
    // record faulty. The first choice is already stored by then. closeOption1 holds "30,0" in the
    // record but comes out empty, because it is read after the options.
    auto list = ReadOne<DialogGroup>(tables::kDialogGroupData,
                                     Record(kDialogGroupKeys, {{"dialogGroup", "1|2"},
                                                               {"options", "走,12,30,0|留,12,30"},
                                                               {"closeOption1", "30,0"}}),
                                     "5");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"对话组Json出错 编号5"}));
    const DialogGroup& g = list.at(0);
    EXPECT_EQ(g.dialogList, (std::vector<int>{1, 2}));
    ASSERT_EQ(g.dialogOptionsList.size(), 1u) << "the group keeps the choices read before it";
    EXPECT_EQ(g.dialogOptionsList[0].optionName, "走");
    EXPECT_TRUE(g.closeOption1.empty());
}

TEST_F(RecordReading, MemberNameThatIsNotAnIntegerReportsZero) {
    // Built by hand because ReadOne makes a table with one record, and this test needs a good
    // record after the bad one to show that reading goes on.
    ordered_json document = ordered_json::object();
    document["abc"] = {{"name", "甲"}, {"text", ""}, {"npcImg", ""}, {"audio", ""}};
    document["7"] = {{"name", "乙"}, {"text", ""}, {"npcImg", ""}, {"audio", ""}};
    std::vector<DialogData> list;
    tables::ReadRecords(document, tables::kDialogData, list);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"对话Json出错 编号0"}));
    ASSERT_EQ(list.size(), 2u);
    // "abc" can't become an index, so the record keeps 0, and that 0 is also what the log line
    // shows. An entry with index 0 in the list can thus be a record whose name was unusable.
    EXPECT_EQ(list[0].index, 0);
    EXPECT_EQ(list[0].name, "") << "nothing is read after the index";
    EXPECT_EQ(list[1].index, 7);
    EXPECT_EQ(list[1].name, "乙") << "the other records are unaffected";
}

TEST_F(RecordReading, EveryTableHasItsMessage) {
    // These texts end just before the number, which the loader appends, so a change here alters
    // each logged line that the tests above compare. kTipsData and kMiniGameTipsData share one
    // text, so a log line alone doesn't tell which of the two is meant.
    EXPECT_STREQ(tables::kMapData.errorMessage, "地图事件Json出错 编号");
    EXPECT_STREQ(tables::kMapEventData.errorMessage, "主动事件Json出错 编号");
    EXPECT_STREQ(tables::kDialogData.errorMessage, "对话Json出错 编号");
    EXPECT_STREQ(tables::kDialogGroupData.errorMessage, "对话组Json出错 编号");
    EXPECT_STREQ(tables::kAutoEventData.errorMessage, "自动事件Json出错 编号");
    EXPECT_STREQ(tables::kItemData.errorMessage, "道具Json出错 编号");
    EXPECT_STREQ(tables::kPageData.errorMessage, "子页面Json出错 编号");
    EXPECT_STREQ(tables::kTipsData.errorMessage, "提示Json出错 编号");
    EXPECT_STREQ(tables::kMiniGameTipsData.errorMessage, "提示Json出错 编号");
}

TEST_F(RecordReading, TablesThatAreNotObjectsOfObjects) {
    std::string error;
    // An absent text is refused with an error message just like a malformed one, so a caller can
    // report both in the same way.
    EXPECT_FALSE(tables::ParseTable(std::nullopt, error));
    EXPECT_FALSE(error.empty());
    // Three kinds of refusal are mixed here: text that isn't JSON (empty, cut off, trailing
    // comma), JSON whose top level isn't an object ("[]", "7"), and an object with a member that
    // isn't itself an object. One bad member is enough to refuse the whole table, even after a
    // good record.
    for (const char* text :
         {"", "{", "[]", "{\"1\": 3}", "{\"1\": {}, \"2\": []}", "{\"1\": {},}", "7"}) {
        error.clear();
        EXPECT_FALSE(tables::ParseTable(std::string(text), error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // A table without records is valid, so an empty result has to be told apart from a failed
    // parse by the returned holder, not by its contents.
    EXPECT_TRUE(tables::ParseTable(std::string("{}"), error));
    auto doc = tables::ParseTable(std::string(R"({"2": {}, "1": {}})"), error);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->begin().key(), "2") << "document order is kept";
}

TEST_F(RecordReading, TablesReadAsTheJsonLibraryReadsThem) {
    // The first text covers the number kinds, up to the largest unsigned 64-bit value, along with
    // nesting, null, a boolean and an escaped character. The second repeats a key inside a record
    // and a record within the table.
    const char* texts[] = {
        R"({"3": {"a": [1, 2.5, -3, 18446744073709551615], "b": {"c": null, "d": true}},
            "1": {"name": "崇明", "text": "\u706f"}, "2": {}})",
        R"({"1": {"a": 1, "a": 2, "b": 3}, "2": {}, "1": {"c": 4}})",  // keys given twice
    };
    for (const char* text : texts) {
        std::string error;
        auto doc = tables::ParseTable(std::string(text), error);
        ASSERT_TRUE(doc) << error;
        // The library's own parse is the reference, so what becomes of a repeated key, and where
        // it ends up in the order, has to agree with the library whatever that result is.
        EXPECT_EQ(doc->dump(), nlohmann::ordered_json::parse(text).dump()) << text;
    }
}

TEST_F(RecordReading, AValueNestedTooDeepIsRefusedNamingItsRecordAndField) {
    auto nested = [](std::size_t depth) {
        // The record is level 2, its field's value level 3.
        return "{\"7\": {\"text\": " + std::string(depth - 2, '[') + std::string(depth - 2, ']') +
               "}}";
    };
    std::string error;
    // The limit is inclusive: a value at exactly kMaxTableDepth is still accepted.
    EXPECT_TRUE(tables::ParseTable(nested(tables::kMaxTableDepth), error)) << error;
    // One level past the limit checks the boundary. The depth of 100000 checks that extreme
    // nesting also comes back as an ordinary error message.
    for (std::size_t depth : {tables::kMaxTableDepth + 1, std::size_t{100000}}) {
        error.clear();
        EXPECT_FALSE(tables::ParseTable(nested(depth), error)) << depth;
        EXPECT_NE(error.find("record \"7\" field \"text\""), std::string::npos) << error;
        EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace lantern::test
