// Scripted play over a real world: walking to a point (arriving, stopped by the story, stuck at a
// limit), crossing to the neighbouring map, reading through dialogs and answering a choice, and
// selecting an item in the bag.
#include <gtest/gtest.h>

#include <algorithm>

#include "dev/ScriptRunner.h"
#include "panels/DialogPanel.h"
#include "panels/ItemPanel.h"
#include "world/WorldFixture.h"

namespace lantern::test {
namespace {

// Two neighbouring maps, 1 on the left and 2 on the right, with the player near the left end of
// map 1. The cases drive the world through script text and judge it by the runner's failure, the
// log and the state of the world.
class ScriptPlayTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        AddMap(1, 0, 2);
        AddMap(2, 1, 0);
        BuildWorld();
        Enter(1, {-6.0f, -1.0f});
        // Drops what building and entering wrote, so that Logged finds lines from the case itself.
        log.Clear();
    }

    bool Logged(const std::string& line) const {
        const auto& lines = log.Lines();
        // Compares whole lines, so a longer message that merely contains the words does not count.
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Plays `text` until it ends (or `seconds` of game time pass) and returns the runner.
    ScriptRunner* Run(const std::string& text, float seconds = 60.0f) {
        std::string error;
        auto commands = ScriptRunner::Parse(text, error);
        // A parse error is reported without stopping. An empty script is then played, so the
        // caller still gets a runner it can ask for its failure.
        EXPECT_TRUE(commands) << error;
        auto* runner = GameObject::Create("ScriptRunner")->AddComponent<ScriptRunner>();
        // The name given here appears in failures together with the command's line, as in "script
        // test.txt:2:".
        runner->Play(commands ? *commands : std::vector<ScriptCommand>{}, "test.txt");
        // The limit should be longer than those inside the script, such as `read 30`, so that a
        // command that gets stuck can report its own failure first.
        const double end = engine->time().time() + seconds;
        while (!runner->finished() && engine->time().time() < end) Frame();
        EXPECT_TRUE(runner->finished());
        return runner;
    }

    void AddLines(int group, int lines) {
        DialogGroup g;
        g.index = group;
        for (int i = 1; i <= lines; ++i) {
            DialogData d;
            // Numbers the lines by group: group 7 with two lines gives 701 and 702. Groups stay
            // apart as long as none has more than 99 lines.
            d.index = group * 100 + i;
            d.text = "第" + std::to_string(i) + "句";
            res().dialogList.push_back(d);
            g.dialogList.push_back(d.index);
        }
        res().dialogGroupList.push_back(g);
    }
};

TEST_F(ScriptPlayTest, WalkToArrivesFromEitherSide) {
    // Each walk begins where the last one ended: from -6 right to 2.5, left to -4, then right to
    // 5.
    for (float target : {2.5f, -4.0f, 5.0f}) {
        ScriptRunner* runner = Run("walk-to " + std::to_string(target) + "\n");
        EXPECT_FALSE(runner->failed()) << runner->failure();
        EXPECT_NEAR(PlayerX(), target, 0.2f) << target;
        EXPECT_FALSE(engine->input().GetKey(Key::Right) || engine->input().GetKey(Key::Left))
            << "the walk key is let go on arrival";
    }
}

TEST_F(ScriptPlayTest, WalkToFailsWhenALimitStopsThePlayer) {
    Enter(2, {6.0f, -1.0f});  // a dead end on the right
    ScriptRunner* runner = Run("walk-to 40\nlog not reached\n");
    // Just the start of the message is compared, because the exact x depends on where the limit
    // holds the player.
    EXPECT_NE(runner->failure().find("script test.txt:1: the player stopped at x "),
              std::string::npos)
        << runner->failure();
    // A failed command ends the script, so the log command after it must not run.
    EXPECT_FALSE(Logged("not reached"));
    EXPECT_EQ(map->currentMapIndex, 2) << "stuck at the limit, not across the edge";
}

TEST_F(ScriptPlayTest, WalkToEndsQuietlyWhenTheStoryStopsThePlayer) {
    AddLines(7, 2);
    AutoEventData talk;
    talk.index = 1;
    talk.dialogGroupIndex = 7;
    res().autoEventList.push_back(talk);
    // Entry 0 is map 1, the first one added. Its strip at x = 0 starts event 1, which opens dialog
    // group 7.
    res().mapList[0].touchAutoEvent = {{0.0f, {1}}};
    // Entered again, because SetUp entered the map before it had the strip.
    Enter(1, {-6.0f, -1.0f});
    ScriptRunner* runner = Run("walk-to 5\nlog stopped\n");
    // Being stopped by the story counts as an end, not a failure, though x = 5 was not reached.
    // The dialog stays open for a later command.
    EXPECT_FALSE(runner->failed()) << runner->failure();
    EXPECT_TRUE(Logged("stopped"));
    EXPECT_LT(PlayerX(), 2.0f) << "held by the dialog near the strip";
    EXPECT_EQ(DialogPanel::LiveCount(), 1);
}

TEST_F(ScriptPlayTest, CrossWalksOffTheEdgeOntoTheNeighbour) {
    ScriptRunner* runner = Run("cross right 20\nassert-map 2\n");
    EXPECT_FALSE(runner->failed()) << runner->failure();
    EXPECT_EQ(map->currentMapIndex, 2);
    // Map 2 has no right neighbour, so this cross can only run out its 3 s.
    runner = Run("cross right 3\n");
    EXPECT_NE(runner->failure().find("still on map 2 after 3 s"), std::string::npos)
        << runner->failure();
}

TEST_F(ScriptPlayTest, CrossEndsWhenTheArrivalHoldsOnADialog) {
    AddLines(6, 2);
    AutoEventData greet;
    greet.index = 201;
    greet.dialogGroupIndex = 6;
    res().autoEventList.push_back(greet);
    // Entry 1 is map 2, so the greeting starts on arrival there. `cross` has to end while it is
    // open, or `read` would never get its turn.
    res().mapList[1].autoEvent = {201};
    ScriptRunner* runner = Run("cross right 20\nlog arrived\nread 20\n");
    EXPECT_FALSE(runner->failed()) << runner->failure();
    EXPECT_EQ(map->currentMapIndex, 2);
    EXPECT_TRUE(Logged("arrived")) << "cross leaves the arrival's dialog to read";
    EXPECT_EQ(DialogPanel::LiveCount(), 0);
}

TEST_F(ScriptPlayTest, ReadTapsThroughEveryLineUntilTheStorySettles) {
    AddLines(8, 4);
    // Opened directly, without an event of the map. The frame after it lets the panel appear
    // before the script starts.
    events->SetDialogGroup(8);
    Frame();
    ASSERT_EQ(DialogPanel::LiveCount(), 1);
    ScriptRunner* runner = Run("read 30\nlog done\n");
    EXPECT_FALSE(runner->failed()) << runner->failure();
    EXPECT_EQ(DialogPanel::LiveCount(), 0);
    EXPECT_FALSE(events->isRunEvent);
}

TEST_F(ScriptPlayTest, ReadStopsAtAChoiceAndChooseTakesItByItsWords) {
    AddLines(9, 2);
    DialogGroup& g = res().dialogGroupList.back();
    DialogOptionData stay{"留下", 0, {}};
    DialogOptionData go{"走吧", 0, {}};
    // Just this choice sets switch 44, so the switch shows which of the two was taken.
    go.changeSwitch.Set(44, true);
    g.dialogOptionsList = {stay, go};
    events->SetDialogGroup(9);
    Frame();
    ScriptRunner* runner = Run("read 30\nchoose 跑\n");
    EXPECT_EQ(runner->failure(), "script test.txt:2: no choice '跑' (offered: '留下', '走吧')");
    EXPECT_EQ(DialogPanel::LiveCount(), 1) << "read left the choice waiting";
    // A new script goes on with the same open dialog, so the wrong answer before must not have
    // closed it or picked anything.
    runner = Run("choose 走吧\nwait-idle 5\nassert-switch 44 1\n");
    EXPECT_FALSE(runner->failed()) << runner->failure();
    EXPECT_EQ(DialogPanel::LiveCount(), 0);
}

TEST_F(ScriptPlayTest, ChooseFailsWhenNoChoiceIsOffered) {
    ScriptRunner* runner = Run("choose 走吧\n");
    EXPECT_EQ(runner->failure(), "script test.txt:1: no choice is offered");
}

TEST_F(ScriptPlayTest, SelectItemOpensTheBagAndTapsTheItemsSlot) {
    // Item 3 is added after item 6, so its place in the bag differs from its number and the slot
    // has to be found by item.
    for (int item : {6, 3}) {
        ItemData d;
        d.index = item;
        d.itemName = "物" + std::to_string(item);
        res().itemList.push_back(d);
    }
    ItemPanel* bag = ItemPanel::Current();
    ASSERT_NE(bag, nullptr);
    bag->GetItem(6);
    bag->GetItem(3);
    // The new item's information box would take the taps.
    bag->itemTips->SetActive(false);
    bag->CloseItemPanel();
    Seconds(1.0f);
    // Shown on purpose, to make the tap that should open the bag go to the box instead.
    bag->itemTips->SetActive(true);
    EXPECT_EQ(Run("select-item 3\n")->failure(), "script test.txt:1: the bag did not open")
        << "a tap the information box takes";
    bag->itemTips->SetActive(false);
    ScriptRunner* runner = Run("select-item 3\n");
    EXPECT_FALSE(runner->failed()) << runner->failure();
    EXPECT_TRUE(bag->IsOpen());
    EXPECT_EQ(bag->currentItemIndex, 3);
    // The bag is open already, so the failure is about the item, which was not put in.
    runner = Run("select-item 41\n");
    EXPECT_EQ(runner->failure(), "script test.txt:1: item 41 is not in the bag");
}

TEST_F(ScriptPlayTest, PositionAndShownChecks) {
    // The player still stands where SetUp put it, so the position check passes and the failure
    // comes from the second command.
    ScriptRunner* runner = Run("assert-position -6 -1\nassert-shown HUD/MainPanel/EventBtn\n");
    EXPECT_NE(runner->failure().find("'HUD/MainPanel/EventBtn' is not shown"), std::string::npos)
        << runner->failure() << " (the use button hides with nothing to use)";
    runner = Run("assert-hidden HUD/MainPanel/EventBtn\nassert-position 3 -1\n");
    EXPECT_EQ(runner->failure(), "script test.txt:2: the player is at -6, -1, not 3, -1");
}

}  // namespace
}  // namespace lantern::test
