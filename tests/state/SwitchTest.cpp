// The switch store: reading records, first-touch order, lists, conditions, changes
// and the new-game presets.
#include <gtest/gtest.h>

#include <vector>

#include "platform/storage/KeyValueStore.h"
#include "state/DataManager.h"
#include "support/EngineFixture.h"

namespace lantern::test {
namespace {

using Entries = std::vector<std::pair<int, bool>>;

// Exercises the switch calls of DataManager against an in-memory preference store and compares the
// whole list of entries after them. Reading is not neutral: a switch that was never touched reads
// off and is added to the list, so the entries also show which switches a list or a condition
// looked at. Tests therefore compare the list before they read further switches.
class SwitchTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        KeyValueStore::SetCurrent(&prefs);
    }
    void TearDown() override {
        // The current store is a member of this fixture and dies after TearDown, so the global
        // pointer must be cleared while it is still valid.
        KeyValueStore::SetCurrent(nullptr);
        EngineFixture::TearDown();
    }
    KeyValueStore prefs{""};  // memory only
    DataManager data;
    // Keeps the order of the entries, so each comparison checks order, states and the absence of
    // extra entries at once.
    Entries Store() const { return data._switchList.entries(); }
};

TEST_F(SwitchTest, FreshStoreIsEmpty) {
    EXPECT_TRUE(data._switchList.empty());
    EXPECT_TRUE(data.gameData.switchIntList.empty());
    EXPECT_TRUE(data.gameData.switchBoolList.empty());
}

TEST_F(SwitchTest, NeverSetReadsOffAndIsRecorded) {
    EXPECT_FALSE(data.GetSwitch(500));
    EXPECT_EQ(Store(), (Entries{{500, false}}));
    EXPECT_FALSE(data.GetSwitch(500));
    EXPECT_EQ(Store(), (Entries{{500, false}})) << "read again: no second entry";
}

TEST_F(SwitchTest, SetAndGet) {
    data.SetSwitch(12, true);
    EXPECT_TRUE(data.GetSwitch(12));
    data.SetSwitch(12, false);
    EXPECT_FALSE(data.GetSwitch(12));
    data.SetSwitch(12, true);
    EXPECT_TRUE(data.GetSwitch(12));
    EXPECT_EQ(Store().size(), 1u);
}

TEST_F(SwitchTest, StoreOrderIsFirstTouchOrder) {
    data.SetSwitch(30, true);
    data.GetSwitch(4);
    data.SetSwitch(100000, false);
    // Switch 4 was recorded by the read above, so setting it on changes that second entry and adds
    // none.
    data.SetSwitch(4, true);    // changes in place
    data.SetSwitch(30, false);  // changes in place
    data.GetSwitch(2);
    EXPECT_EQ(Store(), (Entries{{30, false}, {4, true}, {100000, false}, {2, false}}));
}

TEST_F(SwitchTest, SwitchLists) {
    struct Case {
        SwitchList list;
        bool met;
    };
    // All three are touched beforehand, so no row adds an entry and the rows do not affect each
    // other.
    data.SetSwitch(1, true);
    data.SetSwitch(2, true);
    data.SetSwitch(3, false);
    // A list is met when all its switches are on: {2, 3} fails because of 3 alone, and an empty
    // list is met.
    for (const Case& c : {Case{{}, true}, Case{{1}, true}, Case{{1, 2}, true}, Case{{2, 3}, false},
                          Case{{3}, false}})
        EXPECT_EQ(data.GetSwitchByList(c.list), c.met);
}

TEST_F(SwitchTest, SwitchListStopsAtTheFirstSwitchThatIsOff) {
    EXPECT_FALSE(data.GetSwitchByList({3, 4}));
    EXPECT_EQ(Store(), (Entries{{3, false}})) << "4 is not read, so not added";
    // With 3 on, the check goes on to 4, which reads off, fails the list and is now recorded.
    data.SetSwitch(3, true);
    EXPECT_FALSE(data.GetSwitchByList({3, 4}));
    EXPECT_EQ(Store(), (Entries{{3, true}, {4, false}}));
}

TEST_F(SwitchTest, SwitchConditions) {
    data.SetSwitch(5, true);
    data.SetSwitch(6, false);
    struct Case {
        SwitchCondition condition;
        bool met;
    };
    // Each switch must be in the wanted state, on or off: {5 on, 6 off} is met, {5 on, 6 on} is
    // not. An empty condition is met.
    for (const Case& c :
         {Case{{}, true}, Case{{{5, true}}, true}, Case{{{5, true}, {6, false}}, true},
          Case{{{5, false}}, false}, Case{{{6, true}}, false}, Case{{{5, true}, {6, true}}, false}})
        EXPECT_EQ(data.GetSwitchByDic(c.condition), c.met);
}

TEST_F(SwitchTest, ConditionOnAFreshSwitchWantingOffIsMet) {
    EXPECT_TRUE(data.GetSwitchByDic({{7, false}}));
    EXPECT_EQ(Store(), (Entries{{7, false}}));
}

TEST_F(SwitchTest, ConditionStopsAtTheFirstMismatch) {
    // Switch 8 was never set and reads off where on is wanted. That settles the answer, so 9 is
    // neither read nor recorded, although it would have matched.
    EXPECT_FALSE(data.GetSwitchByDic({{8, true}, {9, false}}));
    EXPECT_EQ(Store(), (Entries{{8, false}}));
}

TEST_F(SwitchTest, ChangesAreAppliedInOrder) {
    data.SetSwitchByDic({{2, true}, {3, false}});
    EXPECT_EQ(Store(), (Entries{{2, true}, {3, false}}));
    data.SetSwitchByDic({});
    EXPECT_EQ(Store(), (Entries{{2, true}, {3, false}})) << "an empty map does nothing";
    data.SetSwitchByDic({{9, true}, {2, false}});
    // Switch 2 keeps its first place with its new state, and only 9, which is new, goes to the
    // end.
    EXPECT_EQ(Store(), (Entries{{2, false}, {3, false}, {9, true}}));
}

TEST_F(SwitchTest, InitGamePresets) {
    data.SetSwitch(40, true);
    data.GetSwitch(41);
    // Set to the opposite of the preset, so the new game has to turn it on and not merely keep it.
    data.SetSwitch(1, false);
    data.gameData.UnableToUnlockAchievement7 = true;
    prefs.SetInt("SaveGame", 1);
    data.InitGame();
    EXPECT_TRUE(prefs.HasKey("SaveGame"));
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(prefs.GetInt("SaveGame", -1), 0) << "no game to resume";
    EXPECT_EQ(Store(), (Entries{{1, true}})) << "exactly one entry, 1 -> on";
    EXPECT_TRUE(data.GetSwitch(1));
    // Comes after the comparison of the list, because this read records 40 as a second entry.
    EXPECT_FALSE(data.GetSwitch(40));
    EXPECT_FALSE(data.gameData.UnableToUnlockAchievement7);
}

}  // namespace
}  // namespace lantern::test
