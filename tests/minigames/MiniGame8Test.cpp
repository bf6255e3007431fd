// Puzzle 8, the cricket and the centipede: the vegetable lures the cricket, the chopsticks take the
// centipede, the scripted stretches refuse input, and every visit restores what the switches say.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "minigames/MiniGame8.h"
#include "minigames/PuzzleBFixture.h"

namespace lantern::test {
namespace {

// Plays the cricket and centipede puzzle by holding items and tapping pieces, then checks
// switches, items, positions and colours. Switch 729 records the placed vegetable, 289 the taken
// cricket, 290 the taken centipede and 1035 the darkened room. During the leaps and the pinch
// events().isAutoPlot is on and the exit does nothing, so tests must let time pass before they go
// on. Since a visit is rebuilt from the switches, a test can set them first and open the puzzle
// straight into a later state.
class MiniGame8Test : public PuzzleBFixture {
protected:
    void SetUp() override {
        PuzzleBFixture::SetUp();
        AddDialogGroup(178, "这里空荡荡的。");
        AddDialogGroup(181, "它扭动了一下。");
        for (int item : {10, 12, 21, 22}) AddItem(item);
    }
    SpriteRenderer* Sprite(const std::string& path) {
        return Piece(path)->GetComponent<SpriteRenderer>();
    }
    // The cricket's place in the template, read from a first visit without switches.
    glm::vec3 CricketStart() {
        // Call this before setting switches: with 729 on and 289 off the cricket already waits 11
        // units further along x, and that place would be returned as its start.
        Open(8);
        glm::vec3 p = Piece("Cricket")->localPosition();
        TapPiece("ExitBtn");
        Frame();
        return p;
    }
};

TEST_F(MiniGame8Test, TheSpotTakesOnlyTheVegetable) {
    // 0 stands for an empty hand and 21 for the chopsticks; both get the same dialog and leave the
    // spot empty.
    for (int item : {0, 21}) {
        SCOPED_TRACE(item);
        ASSERT_NE(OpenAs<MiniGame8>(8), nullptr);
        if (item) Hold(item);
        TapPiece("Range");
        EXPECT_EQ(DialogShown(), 178);
        FinishDialog();
        EXPECT_FALSE(SwitchOn(729));
        EXPECT_FLOAT_EQ(Alpha(Piece("Vegetable")), 0.0f);
        if (item) {
            EXPECT_TRUE(Holds(item));
        }
        TapPiece("ExitBtn");
        Frame();
    }
}

TEST_F(MiniGame8Test, TheVegetableLuresTheCricketWhichThenWaitsToBeTaken) {
    const glm::vec3 start = CricketStart();
    ASSERT_NE(OpenAs<MiniGame8>(8), nullptr);
    Hold(10);
    TapPiece("Range");
    EXPECT_FALSE(Holds(10));
    EXPECT_TRUE(SwitchOn(729));
    EXPECT_TRUE(events().isAutoPlot);

    Seconds(2.5f);  // the cricket is in mid-leap
    TapPiece("ExitBtn");
    EXPECT_NE(Puzzle(), nullptr) << "no leaving during the leaps";

    // 2.5 + 2.0 = 4.5 s after the tap the leaps are over and input is accepted again.
    Seconds(2.0f);
    EXPECT_FALSE(events().isAutoPlot);
    const glm::vec3 waiting = Piece("Cricket")->localPosition();
    // The leaps move the cricket 11 units along x and bring it back to its starting height.
    EXPECT_NEAR(waiting.x, start.x + 11.0f, 1e-3f);
    EXPECT_NEAR(waiting.y, start.y, 1e-3f);
    EXPECT_FLOAT_EQ(Alpha(Piece("Vegetable")), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(Piece("Vegetable/Leaves")), 1.0f);

    Hold(10);  // a second vegetable finds the spot taken
    TapPiece("Range");
    EXPECT_EQ(DialogShown(), 0);
    EXPECT_TRUE(Holds(10));

    TapPiece("Cricket");
    EXPECT_TRUE(Holds(12));
    EXPECT_TRUE(SwitchOn(289));
    EXPECT_FALSE(Piece("Cricket")->activeSelf());
}

struct Puzzle8Visit {
    const char* name;
    bool placed, cricketTaken, centipedeTaken, darkened;  // 729, 289, 290, 1035
    friend void PrintTo(const Puzzle8Visit& v, std::ostream* os) { *os << v.name; }
};

class MiniGame8Visit : public MiniGame8Test, public ::testing::WithParamInterface<Puzzle8Visit> {};

TEST_P(MiniGame8Visit, EachVisitShowsWhatTheSwitchesRecord) {
    const Puzzle8Visit& v = GetParam();
    const glm::vec3 start = CricketStart();
    SetSwitches(
        {{729, v.placed}, {289, v.cricketTaken}, {290, v.centipedeTaken}, {1035, v.darkened}});
    ASSERT_NE(OpenAs<MiniGame8>(8), nullptr);

    // An unplaced vegetable is transparent, not inactive, so its alpha follows switch 729 in both
    // lights. Darkening changes only the colour: the vegetable and background go to 100/255, about
    // 0.39, and the leaves to black.
    const float a = v.placed ? 1.0f : 0.0f;
    const float grey = 100.0f / 255.0f;
    const Color vegetable = v.darkened ? Color(grey, grey, grey, a) : Color(1, 1, 1, a);
    const Color leaves = v.darkened ? Color(0, 0, 0, a) : Color(1, 1, 1, a);
    EXPECT_EQ(Sprite("Vegetable")->color, vegetable);
    EXPECT_EQ(Sprite("Vegetable/Leaves")->color, leaves);
    EXPECT_EQ(Sprite("Bg")->color, v.darkened ? Color(grey, grey, grey, 1) : Color::White());
    EXPECT_EQ(Piece("Centipede")->activeSelf(), !v.centipedeTaken);

    // The cricket stands in one of three states: at its start while no vegetable is placed, 11
    // units along x while it waits, and hidden once it is taken.
    const bool waiting = v.placed && !v.cricketTaken;
    EXPECT_EQ(Piece("Cricket")->activeSelf(), !(v.placed && v.cricketTaken));
    EXPECT_NEAR(Piece("Cricket")->localPosition().x, start.x + (waiting ? 11.0f : 0.0f), 1e-4f);
    if (waiting) {
        TapPiece("Cricket");
        EXPECT_TRUE(Holds(12)) << "the waiting cricket can be taken";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MiniGame8Visit,
    ::testing::Values(Puzzle8Visit{"first", false, false, false, false},
                      Puzzle8Visit{"vegetable_placed", true, false, false, false},
                      Puzzle8Visit{"cricket_taken", true, true, false, false},
                      Puzzle8Visit{"centipede_taken", false, false, true, false},
                      Puzzle8Visit{"darkened", false, false, false, true},
                      Puzzle8Visit{"darkened_with_vegetable", true, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniGame8Test, TouchingTheCentipedeSwaysItAndATouchMidSwayStartsAgain) {
    // A sound-cue group: it does not block, so the centipede can be touched again at once.
    res().dialogGroupList.clear();
    // Only an index and a sound are set, with no lines to read. It replaces the spoken group 181
    // from SetUp, whose open dialog would get in the way of the second touch.
    DialogGroup cue;
    cue.index = 181;
    cue.audio = "效果音15";
    res().dialogGroupList.push_back(cue);

    ASSERT_NE(OpenAs<MiniGame8>(8), nullptr);
    SpriteRenderer* body = Sprite("Centipede");
    // The facing is read from the template, so the checks hold whichever way the centipede is
    // drawn.
    const bool rest = body->flipX;
    TapPiece("Centipede");
    EXPECT_EQ(Sounds("效果音15"), 1) << "group 181 played";
    Seconds(0.3f);
    EXPECT_NE(body->flipX, rest) << "one flip in";
    TapPiece("Centipede");
    // 0.6 s have passed since the first touch but only 0.3 s since the second, and the body is
    // again just one flip in.
    Seconds(0.3f);
    EXPECT_NE(body->flipX, rest) << "the new sway's first flip";
    // The second touch came while the body was flipped. Had the new sway taken that as its resting
    // side, it would end facing the wrong way.
    Seconds(1.0f);
    EXPECT_EQ(body->flipX, rest) << "the sway ends facing as it began";
    EXPECT_TRUE(Piece("Centipede")->activeSelf());
}

TEST_F(MiniGame8Test, TheChopsticksPinchTheCentipedeWhileEverythingWaits) {
    ASSERT_NE(OpenAs<MiniGame8>(8), nullptr);
    Hold(21);
    TapPiece("Centipede");
    EXPECT_TRUE(events().isAutoPlot);
    EXPECT_EQ(DialogShown(), 0);
    // One second in, the pinch is still running and the chopsticks are still held; they are
    // exchanged for item 22 by 1.0 + 2.5 = 3.5 s.
    Seconds(1.0f);
    TapPiece("ExitBtn");
    EXPECT_NE(Puzzle(), nullptr) << "no leaving during the pinch";
    EXPECT_TRUE(Holds(21));

    Seconds(2.5f);
    EXPECT_FALSE(events().isAutoPlot);
    EXPECT_FALSE(Piece("Centipede")->activeSelf());
    EXPECT_FALSE(Holds(21));
    EXPECT_TRUE(Holds(22));
    EXPECT_TRUE(SwitchOn(290));
    const glm::vec3 closed = Piece("Chopsticks")->localPosition();
    EXPECT_NEAR(closed.x, 3.46f, 1e-4f);
    EXPECT_NEAR(closed.y, 3.75f, 1e-4f);
    // Both sticks must end at angle 0 and fully faded out.
    for (const char* stick : {"Chopsticks/Stick0", "Chopsticks/Stick1"}) {
        EXPECT_NEAR(Piece(stick)->localEulerZ(), 0.0f, 1e-3f) << stick;
        EXPECT_FLOAT_EQ(Alpha(Piece(stick)), 0.0f) << stick;
    }
}

}  // namespace
}  // namespace lantern::test
