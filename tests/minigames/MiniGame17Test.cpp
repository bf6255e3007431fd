// Puzzle 17, the stove and kettle: each item used on the stove at each stage, the hints for the
// wrong ones, what a later visit restores, and the boiling scene from the filled kettle to the
// host exit, with the dialogs it waits for and the sounds it starts and stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "minigames/MiniGame17.h"
#include "minigames/PuzzleBFixture.h"

namespace lantern::test {
namespace {

// Each test brings the puzzle to a stage by setting switches before it opens, since the puzzle
// reads its progress from them, then selects an item and taps the stove. Results are read back
// from the switches, the bag, the pieces' visibility, the dialog on screen and the sounds. The
// tests of the boiling scene begin with StartScene and move simulated time on in small steps,
// answering dialogs as they come. Their loops are bounded, so a scene that gets stuck ends in a
// failed check and not in a hang.
constexpr int kKettleOff = 523, kCoalIn = 524, kCoalLit = 525, kKettleBack = 526;
constexpr int kCoal = 23, kLighter = 24, kEmptyKettle = 25, kFilledKettle = 26;
// The scene's dialogs in the order they play.
const std::vector<int> kSceneDialogs{253, 251, 246, 251, 247, 251, 248, 249};

class MiniGame17Test : public PuzzleBFixture {
protected:
    // The base fixture must be up before items, dialogs and the map can be added to it. Every item
    // used on the stove is put in the bag at once, so a test can select one without playing the
    // steps that would earn it.
    void SetUp() override {
        PuzzleBFixture::SetUp();
        for (int item : {kCoal, kLighter, kEmptyKettle, kFilledKettle}) AddItem(item);
        for (int group : {243, 244, 245, 250, 246, 247, 248, 249, 251, 253}) AddDialogGroup(group);
        EnterMap(35);
    }
    // Gives null when no puzzle is open, so the component is looked up at each call and not kept
    // across a close.
    MiniGame17* Stove() {
        GameObject* root = Puzzle();
        return root ? root->GetComponent<MiniGame17>() : nullptr;
    }
    // Reads the piece's own flag only, not those of its parents. The piece is dereferenced
    // unchecked, so the path must name one in the open puzzle.
    bool Shown(const std::string& path) { return Piece(path)->activeSelf(); }
    // Opens the puzzle with the steps before the kettle done and the filled kettle in hand, and
    // puts it back.
    void StartScene() {
        // kKettleBack is left out because the tap below is what has to set it.
        SetSwitches({{kKettleOff, true}, {kCoalIn, true}, {kCoalLit, true}});
        // A fatal assertion needs a function returning void, and it returns from this helper only,
        // not from the calling test.
        ASSERT_NE(OpenAs<MiniGame17>(17), nullptr);
        Hold(kFilledKettle);
        TapPiece("Background");
    }
    // Taps the dialog on screen on until it has closed; unlike FinishDialog it does not go on
    // while the scene's own tweens hold the story afterwards.
    void Answer() {
        // The group is remembered so that the loop stops as soon as another dialog replaces it;
        // otherwise the presses would go on into the next one. With no dialog on screen the group
        // is 0 and no key is pressed. Forty rounds of a quarter second bound the wait to about ten
        // seconds.
        const int group = DialogShown();
        for (int i = 0; i < 40 && group && DialogShown() == group; ++i) {
            Seconds(0.25f);
            PressKey(Key::Space);
        }
        Frame();
    }
    // Plays the scene on, tapping through each dialog it opens, until the puzzle has gone; the
    // dialogs seen, in order.
    std::vector<int> PlayScene(float limit = 120.0f) {
        // Each showing is recorded, so group 251 comes out three times in a full scene. The limit
        // counts only the 0.1 second steps made here, not the time spent inside Answer.
        std::vector<int> seen;
        for (float t = 0.0f; t < limit && Puzzle(); t += 0.1f) {
            Seconds(0.1f);
            // Zero means no dialog, so it is never recorded.
            if (const int shown = DialogShown()) {
                seen.push_back(shown);
                Answer();
            }
        }
        return seen;
    }
    // Counts the sounds still playing: a child of the audio manager's object that is already
    // marked for destruction no longer counts. Sounds, in contrast, still reports a sound after it
    // has ended, so the two answer different questions.
    int LiveSounds(const std::string& name) {
        int n = 0;
        for (const auto& child : AudioManager::Instance()->gameObject()->children())
            if (!child->IsDestroyPending() && child->name() == name) ++n;
        return n;
    }
};

// One tap and all it may change. The list in `after` is complete: a switch of the four that is not
// in it must be off.
struct Move {
    const char* name;
    std::vector<int> done;   // switches on before the tap
    int item;                // selected, 0 for none
    std::vector<int> after;  // switches on after it, of 523 to 526
    bool taken;              // the item has left the bag
    int dialog;              // the hint shown, 0 for none
    const char* sound;       // the sound it plays, "" for none
    // GoogleTest finds this friend by argument lookup and prints the case's name in place of the
    // struct's raw bytes.
    friend void PrintTo(const Move& m, std::ostream* os) { *os << m.name; }
};

class MiniGame17Move : public MiniGame17Test, public ::testing::WithParamInterface<Move> {};

TEST_P(MiniGame17Move, ATapOnTheStoveTakesTheStepItsItemIsForAndHintsAtTheOthers) {
    const Move& m = GetParam();
    // Set before the puzzle opens, so that it comes up at the stage under test.
    for (int s : m.done) data().SetSwitch(s, true);
    ASSERT_NE(OpenAs<MiniGame17>(17), nullptr);
    if (m.item) Hold(m.item);
    TapPiece("Background");
    Frame();
    // Checks both ways: for coal_goes_in, 523 and 524 must be on while 525 and 526 must be off, so
    // a tap that runs a step too far fails as well.
    for (int s : {kKettleOff, kCoalIn, kCoalLit, kKettleBack})
        EXPECT_EQ(SwitchOn(s), std::find(m.after.begin(), m.after.end(), s) != m.after.end()) << s;
    // Item 0 stands for no selection, so there is nothing to look for in the bag.
    if (m.item) {
        EXPECT_EQ(Holds(m.item), !m.taken);
    }
    EXPECT_EQ(DialogShown(), m.dialog);
    // Both sounds are checked in every case, so a silent case proves that neither played and a
    // sounding one that the other did not. The comparison goes through std::string because two
    // char pointers would compare by address.
    for (const char* sound : {"效果音11", "水壶燃烧"})
        EXPECT_EQ(Sounds(sound), std::string(sound) == m.sound ? 1 : 0) << sound;
}

// The stages of the stove, each adding one switch to the one before; they serve both as starting
// points and as expected results.
const std::vector<int> kOff{kKettleOff}, kIn{kKettleOff, kCoalIn},
    kLit{kKettleOff, kCoalIn, kCoalLit}, kBack{kKettleOff, kCoalIn, kCoalLit, kKettleBack};

// The first tap takes the kettle whatever is selected, which is why coal stays in the bag there.
// The empty kettle gets hint 244 at each of the three stages after that, while the filled one gets
// 245 only until the fire burns. The names become test names, so they must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MiniGame17Move,
    ::testing::Values(
        Move{"first_tap_takes_the_kettle", {}, 0, kOff, false, 0, ""},
        Move{"first_tap_with_coal_still_takes_the_kettle", {}, kCoal, kOff, false, 0, ""},
        Move{"coal_goes_in", kOff, kCoal, kIn, true, 0, "效果音11"},
        Move{"lighter_before_the_coal", kOff, kLighter, kOff, false, 243, ""},
        Move{"lighter_lights_the_coal", kIn, kLighter, kLit, true, 0, "水壶燃烧"},
        Move{"coal_again_does_nothing", kIn, kCoal, kIn, false, 0, ""},
        Move{"empty_kettle_on_the_cold_stove", kOff, kEmptyKettle, kOff, false, 244, ""},
        Move{"empty_kettle_on_the_coal", kIn, kEmptyKettle, kIn, false, 244, ""},
        Move{"empty_kettle_on_the_fire", kLit, kEmptyKettle, kLit, false, 244, ""},
        Move{"filled_kettle_on_the_cold_stove", kOff, kFilledKettle, kOff, false, 245, ""},
        Move{"filled_kettle_on_unlit_coal", kIn, kFilledKettle, kIn, false, 245, ""},
        Move{"nothing_selected", kIn, 0, kIn, false, 0, ""},
        Move{"filled_kettle_on_the_fire", kLit, kFilledKettle, kBack, true, 0, ""},
        Move{"kettle_already_back", kBack, kFilledKettle, kBack, false, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniGame17Test, TakingTheKettleGivesItAndClearsItsPlaceAtHome) {
    // Switched on beforehand, since the last check would otherwise pass without the tap having
    // cleared anything.
    SetSwitches({{733, true}});
    ASSERT_NE(OpenAs<MiniGame17>(17), nullptr);
    EXPECT_TRUE(Shown("Kettle"));
    TapPiece("Background");
    EXPECT_FALSE(Shown("Kettle"));
    EXPECT_TRUE(Holds(kEmptyKettle));
    EXPECT_FALSE(SwitchOn(733));
}

TEST_F(MiniGame17Test, ThePaperSpeaksOnlyOnceTheKettleIsOff) {
    ASSERT_NE(OpenAs<MiniGame17>(17), nullptr);
    // The same tap is made before and after the kettle is taken, so the kettle is the one
    // difference between silence and group 250.
    TapPiece("Paper");
    EXPECT_EQ(DialogShown(), 0);
    TapPiece("Background");
    CloseItemInfo();
    TapPiece("Paper");
    EXPECT_EQ(DialogShown(), 250);
}

// The three flags are the expected visibility of the pieces Kettle, Coal and HotCoal.
struct Visit {
    const char* name;
    std::vector<int> done;
    bool kettle, coal, hotCoal;
    friend void PrintTo(const Visit& v, std::ostream* os) { *os << v.name; }
};

class MiniGame17Visit : public MiniGame17Test, public ::testing::WithParamInterface<Visit> {};

// The exit button has to be there at every stage, even after the scene, which hides it while it
// runs.
TEST_P(MiniGame17Visit, AVisitShowsTheStepsItsSwitchesRecord) {
    const Visit& v = GetParam();
    for (int s : v.done) data().SetSwitch(s, true);
    ASSERT_NE(OpenAs<MiniGame17>(17), nullptr);
    EXPECT_EQ(Shown("Kettle"), v.kettle);
    EXPECT_EQ(Shown("Coal"), v.coal);
    EXPECT_EQ(Shown("HotCoal"), v.hotCoal);
    EXPECT_TRUE(Shown("ExitBtn"));
}

// Lighting adds the glow on top of the coal and does not replace it, so coal_lit expects both
// pieces.
INSTANTIATE_TEST_SUITE_P(Cases, MiniGame17Visit,
                         ::testing::Values(Visit{"first", {}, true, false, false},
                                           Visit{"kettle_taken", kOff, false, false, false},
                                           Visit{"coal_in", kIn, false, true, false},
                                           Visit{"coal_lit", kLit, false, true, true},
                                           // The kettle went back and boiled: it is not shown.
                                           Visit{"after_the_scene", kBack, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniGame17Test, TheLitCoalPulsesForAsLongAsThePuzzleIsOpen) {
    SetSwitches({{kKettleOff, true}, {kCoalIn, true}, {kCoalLit, true}});
    ASSERT_NE(OpenAs<MiniGame17>(17), nullptr);
    GameObject* glow = Piece("HotCoal");
    for (int cycle = 0; cycle < 3; ++cycle) {
        // A full pulse takes two seconds: down to 0.85 after the first and back to 1 after the
        // second. Three rounds show that it repeats and does not stop after one.
        Seconds(1.0f);
        EXPECT_NEAR(Alpha(glow), 0.85f, 0.02f) << cycle;
        Seconds(1.0f);
        EXPECT_NEAR(Alpha(glow), 1.0f, 0.02f) << cycle;
    }
}

TEST_F(MiniGame17Test, TheFilledKettleStartsTheSceneThatCannotBeLeft) {
    StartScene();
    EXPECT_TRUE(Shown("Kettle"));
    EXPECT_FALSE(Holds(kFilledKettle));
    EXPECT_FALSE(bag()->IsOpen());
    EXPECT_FALSE(Shown("ExitBtn"));
    // The scene's switches are already in place right after the tap, before any of its dialogs has
    // been answered.
    for (int s : {2019, 404, 409, 411}) EXPECT_TRUE(SwitchOn(s)) << s;
    for (int s : {1151, 403}) EXPECT_FALSE(SwitchOn(s)) << s;
    // On a burning stove the empty kettle normally brings up hint 244, so no dialog here means
    // that the stove has stopped answering.
    Hold(kEmptyKettle);
    TapPiece("Background");
    EXPECT_EQ(DialogShown(), 0) << "the stove does nothing more";
}

TEST_F(MiniGame17Test, TheScenePlaysItsDialogsInOrderAndLeavesThroughTheHost) {
    StartScene();
    // Hidden by hand so that finding it active afterwards proves that leaving the puzzle brought
    // it back.
    hud->mainPanel->SetActive(false);
    EXPECT_EQ(PlayScene(), kSceneDialogs);
    // PlayScene also returns when its time runs out, so the matching dialogs alone do not show
    // that the puzzle closed.
    EXPECT_EQ(Puzzle(), nullptr);
    EXPECT_FALSE(HostShown());
    EXPECT_TRUE(hud->mainPanel->activeSelf());
    EXPECT_FALSE(events().isRunEvent);
    EXPECT_EQ(Sounds("擦玻璃"), 4) << "two strokes in each of the first two wipes";
    for (const char* once : {"水开了", "哨声", "魔王魂9"}) EXPECT_EQ(Sounds(once), 1) << once;
    EXPECT_EQ(AudioManager::Instance()->CurrentBGMName(), "第二章2");
}

TEST_F(MiniGame17Test, EachWipeClearsTheGlassAndPutsTheMarkBack) {
    StartScene();
    MiniGame17* stove = Stove();
    GameObject* mark = Piece("Fog/Mark");
    // Copied before the wipe moves the mark, to compare with later.
    const glm::vec3 start = mark->localPosition();
    // Through the steam's dialog to the first fogging's, then through that into the wipe.
    for (int i = 0; i < 200 && DialogShown() != 251; ++i) {
        Seconds(0.1f);
        if (DialogShown() == 253) Answer();
    }
    ASSERT_EQ(DialogShown(), 251);
    EXPECT_EQ(stove->wipePos, start);
    Answer();
    // Long enough for the wipe to be under way but not over, so the mark must be away from its
    // start.
    Seconds(3.0f);
    EXPECT_TRUE(events().isRunEvent) << "the wipe holds the story";
    EXPECT_GT(glm::length(mark->localPosition() - start), 1.0f) << "the mark is on its way";
    // Single frames let the checks below land right where the story is given back, while the glass
    // is still fading.
    for (int i = 0; i < 240 && events().isRunEvent; ++i) Frame();
    ASSERT_FALSE(events().isRunEvent) << "the wipe gives the story back when the mark has gone";
    EXPECT_EQ(mark->localPosition(), start);
    EXPECT_FLOAT_EQ(Alpha(mark), 0.0f);
    SpriteRenderer* glass = Piece("Fog")->GetComponent<SpriteRenderer>();
    EXPECT_FLOAT_EQ(glass->color.r, 1.0f);
    EXPECT_LT(glass->color.a, 0.5f) << "the glass goes on clearing";
}

TEST_F(MiniGame17Test, ADialogOfTheStoryDelaysTheSceneInsteadOfBeingCutOff) {
    StartScene();
    // Stands in for a dialog of the story that holds the run-event lease. While it is held the
    // scene may not open its own dialog.
    Lease story = events().Take(LeaseKind::RunEvent, "剧情");
    Seconds(4.0f);
    EXPECT_EQ(DialogShown(), 0) << "the scene's first line waits";
    story.Release();
    Seconds(0.3f);
    EXPECT_EQ(DialogShown(), 253);
}

TEST_F(MiniGame17Test, TheBoilingAndTheWhistleStopWhenTheGlassShowsTheRoom) {
    StartScene();
    for (int i = 0; i < 1000 && !Shown("Background2"); ++i) {
        Seconds(0.1f);
        if (const int shown = DialogShown()) {
            // Group 248 is the point where both sounds must be running, one copy of each, so their
            // silence later means that they were stopped and not that they never began.
            if (shown == 248) {
                EXPECT_EQ(LiveSounds("水开了"), 1);
                EXPECT_EQ(LiveSounds("哨声"), 1);
            }
            Answer();
        }
    }
    ASSERT_TRUE(Shown("Background2"));
    Frame();
    EXPECT_FALSE(Shown("Background"));
    EXPECT_EQ(LiveSounds("水开了"), 0);
    EXPECT_EQ(LiveSounds("哨声"), 0);
    // The music when the room appears differs from 第二章2, which plays once the scene has left
    // through the host.
    EXPECT_EQ(AudioManager::Instance()->CurrentBGMName(), "第二章1");
}

TEST_F(MiniGame17Test, TheHandsOnTheGlassShakeApartAndEndThreeQuartersFromWhereTheyStarted) {
    StartScene();
    GameObject* left = Piece("Background2/Hand1");
    GameObject* right = Piece("Background2/Hand2");
    // Read before the room is shown, so they are the resting places from which all later offsets
    // are measured.
    const float x0 = left->localPosition().x, x1 = right->localPosition().x;
    // Goes frame by frame, since steps of a tenth of a second could pass the short inward movement
    // that is checked next.
    for (int i = 0; i < 6000 && !Shown("Background2"); ++i) {
        Frame();
        if (DialogShown()) Answer();
    }
    ASSERT_TRUE(Shown("Background2"));
    EXPECT_GT(left->localPosition().x, x0) << "the hands first move towards each other";
    EXPECT_LT(right->localPosition().x, x1);
    // By now the shaking is over and each hand rests 0.75 units outward of its start: the left one
    // at x0 - 0.75, the right one at x1 + 0.75.
    Seconds(1.7f);
    EXPECT_NEAR(left->localPosition().x, x0 - 0.75f, 1e-3f);
    EXPECT_NEAR(right->localPosition().x, x1 + 0.75f, 1e-3f);
}

TEST_F(MiniGame17Test, APuzzleTakenAwayWhileTheKettleWhistlesSilencesIt) {
    StartScene();
    for (int i = 0; i < 1000 && DialogShown() != 248; ++i) {
        Seconds(0.1f);
        // Group 248 is left unanswered, which holds the scene at the point where the kettle
        // whistles.
        if (const int shown = DialogShown(); shown && shown != 248) Answer();
    }
    ASSERT_EQ(LiveSounds("哨声"), 1);
    ASSERT_EQ(LiveSounds("水开了"), 1);
    // The scene is cut off before it reaches its own stop. The sounds hang under the audio manager
    // and not under the puzzle, so removing the puzzle's objects would not by itself end them.
    host()->CloseAndDiscard();
    Frame(2);
    EXPECT_EQ(Puzzle(), nullptr);
    EXPECT_EQ(LiveSounds("哨声"), 0);
    EXPECT_EQ(LiveSounds("水开了"), 0);
}

TEST_F(MiniGame17Test, TheFigureBlinksWhileItsDialogRuns) {
    StartScene();
    for (int i = 0; i < 1000 && DialogShown() != 249 && Puzzle(); ++i) {
        Seconds(0.1f);
        if (const int shown = DialogShown(); shown && shown != 249) Answer();
    }
    ASSERT_EQ(DialogShown(), 249);
    GameObject* eyes = Piece("Grandpa/Eyes");
    EXPECT_TRUE(Shown("Grandpa"));
    bool blinked = false;
    // Any change from this first state counts as a blink, so it does not matter whether the eyes
    // start open or shut.
    const bool first = eyes->activeSelf();
    for (int i = 0; i < 10; ++i) {
        Seconds(0.1f);
        blinked = blinked || eyes->activeSelf() != first;
    }
    EXPECT_TRUE(blinked);
    EXPECT_NE(Puzzle(), nullptr) << "the figure stays while its words run";
    // Group 249 is the last dialog, so answering it lets the scene close the puzzle.
    Answer();
    Seconds(0.5f);
    EXPECT_EQ(Puzzle(), nullptr);
}

}  // namespace
}  // namespace lantern::test
