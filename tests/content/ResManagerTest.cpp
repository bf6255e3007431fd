// Loading the nine content tables from their files, the loading sequence's pacing and failures,
// lookups by index and resource paths.
#include <gtest/gtest.h>

#include <chrono>

#include "content/ContentFixture.h"
#include "content/ResManager.h"
#include "platform/co/Scheduler.h"

namespace lantern::test {
namespace {

// Carries a content store and runs its loading sequence, as the game manager does.
class StoreHolder : public Component {
public:
    // Held by value, so the reference that StartLoading hands out is good only as long as this
    // component lives.
    ResManager store;
};

// UseFixture or UseAssets has to come before StartLoading, because the first table is read while
// the sequence is being started. After that a test moves time on with Seconds and looks at the
// lists of the store it got back.
class ResManagerTest : public ContentFixture {
protected:
    // Creates the store's object and starts the loading sequence (the first table is read at once).
    ResManager& StartLoading() {
        // The pointer is kept because the same component both owns the store and runs the
        // coroutine that fills it.
        auto* holder = GameObject::Create("Store")->AddComponent<StoreHolder>();
        holder->StartCoroutine(holder->store.LoadJsonData());
        return holder->store;
    }
};

// Nine tables with a pause of 0.15 s after each take 1.35 s, so 1.5 s is enough for the whole
// sequence.
TEST_F(ResManagerTest, LoadsEveryTableInTableOrder) {
    UseFixture("tables");
    ResManager& res = StartLoading();
    Seconds(1.5f);
    EXPECT_EQ(res.progress, 1.0f);
    // front() is evaluated only when the check fails, and then there is at least one line, so an
    // empty log is never asked for its first entry.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();

    // Asserted rather than expected, because the lines below index the list and would run past the
    // end of a shorter one. Two of the three records carry index 2, so a list keeps duplicates
    // instead of merging them.
    ASSERT_EQ(res.mapList.size(), 3u);
    EXPECT_EQ(res.mapList[0].index, 1);
    EXPECT_EQ(res.mapList[1].index, 2);
    EXPECT_EQ(res.mapList[2].index, 2) << "\"+2\" is also number 2";
    EXPECT_EQ(res.mapEventList.size(), 2u);
    EXPECT_EQ(res.dialogList.size(), 2u);
    EXPECT_EQ(res.dialogGroupList.size(), 2u);
    EXPECT_EQ(res.autoEventList.size(), 2u);
    EXPECT_EQ(res.itemList.size(), 2u);
    EXPECT_EQ(res.pageList.size(), 1u);
    EXPECT_EQ(res.tipsList.size(), 2u);
    EXPECT_EQ(res.miniGameTipsList.size(), 1u);
}

// The lookups take a record's own index, not its place in the list. They give the first match, or
// null when no record has that index, while PositionOf gives the place in the list or -1.
TEST_F(ResManagerTest, RecordsAreFoundByIndexFirstMatchWins) {
    UseFixture("tables");
    ResManager& res = StartLoading();
    Seconds(1.5f);
    ASSERT_NE(res.GetMapData(2), nullptr);
    EXPECT_EQ(res.GetMapData(2)->mapImageIndex, 2) << "the first record numbered 2, not \"+2\"";
    // Index 2 is held at positions 1 and 2; the search stops at the first, so the answer is 1.
    EXPECT_EQ(ResManager::PositionOf(res.mapList, 2), 1);
    EXPECT_EQ(ResManager::PositionOf(res.mapList, 5), -1);
    EXPECT_EQ(res.GetMapData(5), nullptr);

    const MapData* map1 = res.GetMapData(1);
    ASSERT_NE(map1, nullptr);
    EXPECT_EQ(map1->rightMap, 2);
    // The parentheses around the vector are needed: the preprocessor does not treat braces as a
    // group and would split the macro's arguments at the comma.
    EXPECT_EQ(map1->normalEvent, (std::vector<int>{101, 102}));
    EXPECT_EQ(map1->playerScale, glm::vec2(1, 1));
    EXPECT_FALSE(map1->hasFog);
    EXPECT_TRUE(res.GetMapData(2)->hasFog);
    // An exact comparison works here because 4.5 has an exact binary form, as have 2.5 and -1.0
    // further down.
    EXPECT_EQ(res.GetMapData(2)->playerLightOuterRadius, 4.5f);
    EXPECT_EQ(res.GetMapData(2)->playerLightColor, "20202080");

    const MapEventData* e102 = res.GetMapEventData(102);
    ASSERT_NE(e102, nullptr);
    EXPECT_EQ(e102->imageIndex, 7);
    EXPECT_TRUE(e102->isScenery);
    EXPECT_EQ(e102->miniGameIndex, 6);
    EXPECT_EQ(res.GetMapEventData(101)->switchMap.front().second, glm::vec2(2.5f, -1.0f));

    EXPECT_EQ(res.GetDialogData(1)->name, "老人");
    // The text field stays a string even when its content looks like a number.
    EXPECT_EQ(res.GetDialogData(2)->text, "12");
    EXPECT_EQ(res.GetDialogGroup(1)->dialogOptionsList.size(), 2u);
    EXPECT_TRUE(res.GetDialogGroup(1)->isEnforce);
    EXPECT_EQ(res.GetDialogGroup(2)->audio, "敲门");
    EXPECT_TRUE(res.GetAutoEventData(202)->isEmpty);
    EXPECT_EQ(res.GetAutoEventData(201)->playBGM, "第一章");
    EXPECT_EQ(res.GetItemData(1)->targetIndexList, (std::vector<int>{101, 102}));
    EXPECT_EQ(res.GetPageData(1)->exitAutoEvent, (std::vector<int>{202}));
    EXPECT_TRUE(res.GetTipsData(1)->switchDic.empty());
    EXPECT_EQ(res.GetTipsData(2)->switchDic.size(), 2);
    EXPECT_EQ(res.GetMiniGameTipsData(1)->miniGameIndex, 6);
    // An index that no item has gives null instead of failing, as it does for maps.
    EXPECT_EQ(res.GetItemData(3), nullptr);
}

// Table n is read at (n - 1) * 0.15 s: the second at 0.15 s, the eighth at 1.05 s, the ninth at
// 1.2 s, and progress is set after the last pause at 1.35 s. Each check sits 0.05 s away from the
// nearest of these moments, so that the rounding of time to whole frames does not decide the
// result.
TEST_F(ResManagerTest, OneTableEveryFifteenHundredthsThenProgressOne) {
    UseFixture("tables");
    ResManager& res = StartLoading();
    // The first table is read in the frame the sequence starts.
    EXPECT_EQ(res.mapList.size(), 3u);
    EXPECT_TRUE(res.mapEventList.empty());
    Seconds(0.1f);
    EXPECT_TRUE(res.mapEventList.empty());
    Seconds(0.1f);  // 0.2 s
    EXPECT_FALSE(res.mapEventList.empty());
    // The third table is due at 0.3 s, so only one table was read in this step.
    EXPECT_TRUE(res.dialogList.empty());
    Seconds(0.9f);  // 1.1 s: eight tables
    EXPECT_FALSE(res.tipsList.empty());
    EXPECT_TRUE(res.miniGameTipsList.empty());
    EXPECT_EQ(res.progress, 0.0f);
    Seconds(0.2f);  // 1.3 s: the ninth is read, its pause runs
    EXPECT_FALSE(res.miniGameTipsList.empty());
    EXPECT_EQ(res.progress, 0.0f) << "no value between 0 and 1";
    Seconds(0.1f);  // 1.4 s
    EXPECT_EQ(res.progress, 1.0f);
}

// The pauses between the tables run on scaled game time, so a time scale of 0 holds the sequence
// where it is.
TEST_F(ResManagerTest, PausedGameTimePausesLoading) {
    UseFixture("tables");
    ResManager& res = StartLoading();
    // Set after the start, when the first table has already been read; only the later ones are
    // held back.
    engine->time().SetTimeScale(0.0f);
    Seconds(2.0f);
    EXPECT_TRUE(res.mapEventList.empty());
    // The 2 s spent at scale 0 count for nothing: nearly the full 1.35 s of pauses is still ahead,
    // which 1.5 s covers.
    engine->time().SetTimeScale(1.0f);
    Seconds(1.5f);
    EXPECT_EQ(res.progress, 1.0f);
}

// A fault inside one record costs only the rest of that record: it is logged, stays in the list
// half filled, and the loader goes on with the next one. A table that is broken as a whole is
// another matter and ends the sequence, see BrokenTablesStopTheLoading.
TEST_F(ResManagerTest, FaultyRecordsAreLoggedAndKept) {
    UseFixture("faulty");
    ResManager& res = StartLoading();
    Seconds(1.5f);
    EXPECT_EQ(res.progress, 1.0f) << "faulty records do not stop the loading";
    // One line for each of the nine tables, in the order they are loaded. The last two share their
    // wording: number 3 comes from the tips and number 4 from the mini-game tips. The dialogue
    // line says 0 because that record's index was still 0 when the fault was met.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "地图事件Json出错 编号3",
                               "主动事件Json出错 编号105",
                               "对话Json出错 编号0",
                               "对话组Json出错 编号5",
                               "自动事件Json出错 编号210",
                               "道具Json出错 编号7",
                               "子页面Json出错 编号9",
                               "提示Json出错 编号3",
                               "提示Json出错 编号4",
                           }));

    // Each table: the faulty record is in the list with what was read before the fault, and the
    // record after it is whole.
    ASSERT_EQ(res.mapList.size(), 2u);
    // Taken by position, which also checks that the faulty record kept its place ahead of the
    // whole one.
    const MapData& map3 = res.mapList[0];
    EXPECT_EQ(map3.mapImageIndex, 3);
    EXPECT_EQ(map3.leftMap, 1);
    EXPECT_EQ(map3.requireSwitch.size(), 1);
    EXPECT_EQ(map3.normalEvent, (std::vector<int>{1}));
    // Nothing from here on was set, so reading stopped no later than at this key. Fields are
    // filled one after another, which is why the ones above hold values and the ones below do not.
    EXPECT_TRUE(map3.autoEvent.empty());
    EXPECT_TRUE(map3.playerPos.empty()) << "keys after the fault keep the constructor's values";
    EXPECT_EQ(map3.playerScale, glm::vec2(0, 0));
    EXPECT_EQ(map3.mapLightColor, "");
    EXPECT_FALSE(map3.hasFog);
    // The scale of (1, 1) differs from the untouched (0, 0) above, so it shows that this record
    // really was read after the fault.
    EXPECT_EQ(res.mapList[1].playerScale, glm::vec2(1, 1));

    const MapEventData* e105 = res.GetMapEventData(105);
    ASSERT_NE(e105, nullptr);
    EXPECT_EQ(e105->imageIndex, 15);
    EXPECT_EQ(e105->triggerDialogGroupIndex, 9);
    EXPECT_TRUE(e105->useItem);
    EXPECT_EQ(e105->showPanelIndex, 2);
    EXPECT_EQ(e105->lostItemIndex, 0) << "from getItem on, the defaults";
    EXPECT_TRUE(e105->requireSwitch.empty());
    EXPECT_FALSE(e105->isFadeIn);
    EXPECT_EQ(e105->animIndex, 0);
    EXPECT_EQ(e105->miniGameIndex, 0);
    // Record 106 follows the faulty one, and finding it shows that the loader went on.
    EXPECT_NE(res.GetMapEventData(106), nullptr);

    // Taken by position, because the faulty record never got its number and could only be looked
    // up as 0.
    ASSERT_EQ(res.dialogList.size(), 2u);
    EXPECT_EQ(res.dialogList[0].index, 0);
    EXPECT_EQ(res.dialogList[0].name, "");
    EXPECT_EQ(res.dialogList[1].name, "乙");

    const DialogGroup* g5 = res.GetDialogGroup(5);
    ASSERT_NE(g5, nullptr);
    EXPECT_EQ(g5->dialogList, (std::vector<int>{1, 2}));
    // An option that was complete before the fault stays in the list; the fields after the options
    // keep their defaults.
    ASSERT_EQ(g5->dialogOptionsList.size(), 1u);
    EXPECT_EQ(g5->dialogOptionsList[0].nextIndex, 12);
    EXPECT_TRUE(g5->closeOption1.empty());
    EXPECT_TRUE(g5->autoEvent.empty());
    EXPECT_FALSE(g5->isEnforce);

    const AutoEventData* a210 = res.GetAutoEventData(210);
    EXPECT_EQ(a210->dialogGroupIndex, 4);
    EXPECT_EQ(a210->getItemIndex, 2);
    // The two indexes above were read before the fault; the wait time and what follows it were
    // not.
    EXPECT_EQ(a210->waitTime, 0.0f);
    EXPECT_TRUE(a210->requireSwitch.empty());
    EXPECT_FALSE(a210->isStopBGM);

    EXPECT_EQ(res.GetItemData(7)->itemDescription, "一截麻绳");
    // Only the entry read before the fault is there, since a list is filled entry by entry and not
    // swapped in as a whole at the end.
    EXPECT_EQ(res.GetItemData(7)->targetIndexList, (std::vector<int>{1}));
    EXPECT_EQ(res.GetItemData(8)->targetIndexList, (std::vector<int>{3}));
    EXPECT_TRUE(res.GetPageData(9)->autoEvent.empty());
    EXPECT_EQ(res.GetPageData(10)->imageIndex, 10);
    EXPECT_EQ(res.GetTipsData(3)->tipsImageIndex, 1);
    EXPECT_TRUE(res.GetTipsData(3)->switchDic.empty());
    EXPECT_EQ(res.GetMiniGameTipsData(4)->miniGameIndex, 6);
    // The map of switches is empty while the index read before it is kept, as in the tips record
    // above.
    EXPECT_TRUE(res.GetMiniGameTipsData(4)->switchDic.empty());
    EXPECT_EQ(res.GetMiniGameTipsData(5)->tipsImageIndex, 2);
}

// A table that is missing or not an object of objects stops the sequence; progress stays 0.
TEST_F(ResManagerTest, BrokenTablesStopTheLoading) {
    // One way of breaking one table; the other eight stay valid.
    struct Case {
        const char* table;
        const char* text;  // null: the file is removed
    };
    // Four kinds of damage at four places in the order: the first table is missing, the third is
    // cut off in the middle of an object, the fifth is an array instead of an object, and the
    // ninth holds a string where a record should be.
    for (const Case& c :
         {Case{"MapData", nullptr}, Case{"DialogData", "{\"1\": {\"name\": \"\""},
          Case{"AutoEventData", "[1, 2]"}, Case{"MiniGameTipsData", "{\"1\": \"x\"}"}}) {
        SCOPED_TRACE(c.table);
        // A fresh copy for each case, so the damage done to one table reaches neither the shared
        // fixture nor the next case.
        std::string dir = CopyFixture("tables");
        if (c.text)
            WriteTable(dir, c.table, c.text);
        else
            RemoveTable(dir, c.table);
        UseAssets(dir);
        // Without this the line logged by the previous case would be counted below.
        log.Clear();
        ResManager& res = StartLoading();
        // Longer than the 1.35 s of a full load, so a progress of 0 means that the sequence
        // stopped and not that it is still under way.
        Seconds(2.0f);
        EXPECT_EQ(res.progress, 0.0f);
        // A single line also shows that nothing after the broken table was reported. The assertion
        // guards the access to the first line below.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(std::string("Json/") + c.table), std::string::npos)
            << log.Lines()[0];
        // The stores of the earlier cases are not removed by the loop, so this holds only because
        // their sequences have ended too.
        EXPECT_EQ(engine->coroutines().Count(), 0) << "the sequence has ended";
        // Made a std::string so that == compares the text; between two char pointers it would
        // compare addresses.
        const std::string table = c.table;
        if (table == "MapData") {
            EXPECT_TRUE(res.mapEventList.empty()) << "the tables after it are not read";
        }
        // The tables before the broken one stay loaded, the broken one leaves its list empty, and
        // the one after it is not reached.
        if (table == "DialogData") {
            EXPECT_FALSE(res.mapEventList.empty());
            EXPECT_TRUE(res.dialogList.empty());
            EXPECT_TRUE(res.dialogGroupList.empty());
        }
        if (table == "AutoEventData") {
            EXPECT_TRUE(res.itemList.empty());
        }
        // Eight good tables are not enough: progress stays 0 even when only the last one fails.
        if (table == "MiniGameTipsData") {
            EXPECT_FALSE(res.tipsList.empty());
            EXPECT_TRUE(res.miniGameTipsList.empty());
        }
    }
}

// With a clock of its own the game does not wait for the worker within a frame: each step takes
// its table on the first frame it is there. The records and the log lines come out as when the
// tables are read one by one on the main thread, broken tables included.
TEST_F(ResManagerTest, OnARealClockTheWorkersTablesMatchReadingThemInTurn) {
    struct Case {
        const char* fixture;
        const char* brokenTable;  // written as "[1]", or null
        // What the sequence has to end with: 1 when only single records are faulty, 0 when a whole
        // table is broken.
        float progress;
    };
    // The first case loads everything and compares the logged faults and half-filled records. The
    // second stops at the sixth table, so the mini-game tips, which come later, have to stay empty
    // on both sides.
    for (const Case& c : {Case{"faulty", nullptr, 1.0f}, Case{"tables", "ItemData", 0.0f}}) {
        SCOPED_TRACE(c.fixture);
        std::string dir = CopyFixture(c.fixture);
        if (c.brokenTable) WriteTable(dir, c.brokenTable, "[1]");
        UseAssets(dir);
        // The reference: the loaders are called directly on this thread, with no coroutine and no
        // pauses.
        ResManager inTurn;
        log.Clear();
        // The chain stops at the first loader that returns false, just as the sequence stops at a
        // broken table. Its order has to stay that of the sequence, or the log lines would not
        // match.
        inTurn.LoadMapData() && inTurn.LoadMapEventData() && inTurn.LoadDialogData() &&
            inTurn.LoadDialogGroupData() && inTurn.LoadAutoEventData() && inTurn.LoadItemData() &&
            inTurn.LoadPageData() && inTurn.LoadTipsData() && inTurn.LoadMiniGameTipsData();
        // A copy, because the log is cleared before the second load.
        const std::vector<std::string> expectedLog = log.Lines();

        // The old engine is destroyed first; assigning the new one directly would build it while
        // the old one still exists.
        engine.reset();
        Engine::Options options;
        options.headless = false;
        options.assetsDir = dir;
        engine = std::make_unique<Engine>(options);
        // The new engine starts without the fixture's scene, so an empty one is registered and
        // loaded to take the store's object.
        engine->scenes().RegisterBuilder("Test", [](Scene&) {});
        engine->scenes().LoadSceneNow("Test");
        log.Clear();
        ResManager& res = StartLoading();
        // Limits the wait in real time, so a sequence that never ends makes the checks below fail
        // instead of hanging the run. A steady clock is not moved by changes to the system time.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (engine->coroutines().Count() > 0 && std::chrono::steady_clock::now() < giveUp)
            engine->Step(1.0f / 60.0f);
        EXPECT_EQ(res.progress, c.progress);
        EXPECT_EQ(log.Lines(), expectedLog);
        EXPECT_EQ(res.mapList.size(), inTurn.mapList.size());
        EXPECT_EQ(res.mapEventList.size(), inTurn.mapEventList.size());
        EXPECT_EQ(res.dialogList.size(), inTurn.dialogList.size());
        EXPECT_EQ(res.autoEventList.size(), inTurn.autoEventList.size());
        EXPECT_EQ(res.itemList.size(), inTurn.itemList.size());
        EXPECT_EQ(res.miniGameTipsList.size(), inTurn.miniGameTipsList.size());
        // The size checks above do not stop the test, so the loop runs only to the shorter length
        // and stays within both lists.
        for (std::size_t i = 0; i < std::min(res.mapList.size(), inTurn.mapList.size()); ++i) {
            EXPECT_EQ(res.mapList[i].index, inTurn.mapList[i].index);
            // For the faulty fixture this includes the half-filled record, which has to break off
            // at the same place on both paths.
            EXPECT_EQ(res.mapList[i].playerPos, inTurn.mapList[i].playerPos);
            EXPECT_EQ(res.mapList[i].normalEvent, inTurn.mapList[i].normalEvent);
        }
    }
}

// The loaders work on a plain local store as well, without a component, a coroutine or a wait, and
// report success as a bool.
TEST_F(ResManagerTest, LoadersReplaceTheirLists) {
    UseFixture("tables");
    ResManager res;
    EXPECT_TRUE(res.mapList.empty());
    EXPECT_EQ(res.progress, 0.0f);
    ASSERT_TRUE(res.LoadItemData());
    // Called on a list that is already full: appending would give four records instead of two.
    ASSERT_TRUE(res.LoadItemData());
    EXPECT_EQ(res.itemList.size(), 2u) << "a second load replaces the list";
}

// These lookups are static and need no loaded store. What a missing resource gives depends on its
// kind: an empty result for text, null for sound, a false prefab, and a placeholder for a sprite.
TEST_F(ResManagerTest, ResourceLookup) {
    UseFixture("tables");
    auto text = ResManager::GetTextAsset("PageData");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("imageIndex"), std::string::npos);
    EXPECT_FALSE(ResManager::GetTextAsset("NoSuchTable"));
    // The path functions only put the folder in front of the name; the result has no file
    // extension.
    EXPECT_EQ(ResManager::TextAssetPath("MapData"), "Json/MapData");
    EXPECT_EQ(ResManager::BGMPath("主界面"), "Audio/BGM/主界面");
    EXPECT_EQ(ResManager::SEPath("嘘"), "Audio/SE/嘘");
    EXPECT_EQ(ResManager::PrefabPath("UI/NextChapterPanel"), "Prefabs/UI/NextChapterPanel");
    EXPECT_EQ(ResManager::GetBGM("没有这首曲子"), nullptr);
    EXPECT_EQ(ResManager::GetSE("没有这个声音"), nullptr);
    EXPECT_FALSE(ResManager::LoadPrefabs("UI/NoSuchPanel"));
    // A prefab that was not found can still be asked for an instance and answers with null.
    EXPECT_EQ(ResManager::LoadPrefabs("UI/NoSuchPanel").Instantiate(), nullptr);
    // Unlike the sounds, a missing sprite is never null here, so the placeholder flag is the way
    // to tell that it was not found.
    SpritePtr missing = ResManager::GetSprite("Map", "no-such-sprite");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->placeholder);
}

}  // namespace
}  // namespace lantern::test
