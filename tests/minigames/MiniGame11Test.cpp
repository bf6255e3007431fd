// Puzzle 11, the wheel with the moon and the sun: each piece fills its own socket, the second one
// sets off the 600-frame spin, the poster opens only with both pieces in, and a later visit shows
// the finished wheel without spinning it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "minigames/MiniGame11.h"
#include "minigames/PuzzleBFixture.h"

namespace lantern::test {
namespace {

class MiniGame11Test : public PuzzleBFixture {
protected:
    void SetUp() override {
        PuzzleBFixture::SetUp();
        // Group 185 is the empty socket's hint, 187 follows the spin, 188 answers the poster while
        // a piece is missing, and 189 follows reading it.
        for (int group : {185, 187, 188, 189}) AddDialogGroup(group);
        AddItem(18, "太阳");
        AddItem(20, "月亮");
    }
    float WheelAngle() { return Piece("Gossip")->localEulerZ(); }
};

// `otherItem` is the piece that belongs in the opposite socket, used to show that a wrong piece is
// neither taken nor placed.
struct Socket {
    const char* name;
    const char* path;
    int item, placedSwitch, otherItem;
    friend void PrintTo(const Socket& s, std::ostream* os) { *os << s.name; }
};

class MiniGame11Socket : public MiniGame11Test, public ::testing::WithParamInterface<Socket> {};

TEST_P(MiniGame11Socket, EachPieceFillsOnlyItsOwnSocketAndOneAloneDoesNotSpin) {
    const Socket& s = GetParam();
    ASSERT_NE(OpenAs<MiniGame11>(11), nullptr);
    Hold(s.otherItem);
    TapPiece(s.path);
    EXPECT_FALSE(SwitchOn(s.placedSwitch)) << "the other piece does not fit";
    EXPECT_TRUE(Holds(s.otherItem));

    Hold(s.item);
    TapPiece(s.path);
    EXPECT_TRUE(SwitchOn(s.placedSwitch));
    EXPECT_FALSE(Holds(s.item));
    EXPECT_EQ(Sounds("效果音5"), 1);
    // Covers the piece's fade-in and also the second's pause that comes before a spin, so a spin
    // set off by mistake would show here.
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(Alpha(Piece(s.path)), 1.0f);
    EXPECT_FALSE(events().isRunEvent) << "no spin with one piece";
    EXPECT_FLOAT_EQ(WheelAngle(), 0.0f);

    TapPiece("Poster");
    EXPECT_EQ(DialogShown(), 188);
    FinishDialog();
    EXPECT_FALSE(Piece("PosterPage")->activeSelf());
    TapPiece("Gossip/FirstLook");
    EXPECT_EQ(DialogShown(), 185) << "the empty socket's hint";
}

INSTANTIATE_TEST_SUITE_P(Cases, MiniGame11Socket,
                         ::testing::Values(Socket{"moon", "Gossip/Moon", 20, 328, 18},
                                           Socket{"sun", "Gossip/Sun", 18, 329, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniGame11Test, TheSecondPieceSpinsTheWheelUpAndDownOverSixHundredFrames) {
    // Switch 328 marks the moon as already placed, which makes the sun the second piece.
    SetSwitches({{328, true}});
    ASSERT_NE(OpenAs<MiniGame11>(11), nullptr);
    Hold(18);
    TapPiece("Gossip/Sun");
    EXPECT_TRUE(events().isRunEvent);
    Seconds(0.9f);
    EXPECT_FLOAT_EQ(WheelAngle(), 0.0f) << "a second's pause first";
    // Tried during the pause, while the wheel is still at 0: leaving is barred from the moment the
    // spin is due and not from the first turn.
    TapPiece("ExitBtn");
    EXPECT_NE(Puzzle(), nullptr) << "no leaving once the spin is due";

    // Frame by frame: the turn per frame climbs to 30 degrees and back to 0; the dialog comes on
    // the 600th frame of turning.
    float last = WheelAngle();
    int firstTurn = -1, done = -1, fastest = 0;
    double total = 0.0;
    // The limit leaves room for the rest of the pause and 600 frames of turning, and ends the loop
    // if switch 2018 never comes on.
    for (int frame = 0; frame < 800 && done < 0; ++frame) {
        Frame();
        const float now = WheelAngle();
        // The angle falls as the wheel turns and wraps at 360. Adding 720 keeps the difference
        // positive: from 10 to 340 gives 390, which is a turn of 30.
        const int turned = static_cast<int>(std::lround(std::fmod(last - now + 720.0f, 360.0f)));
        last = now;
        if (turned > 0 && firstTurn < 0) firstTurn = frame;
        fastest = std::max(fastest, turned);
        total += turned;
        if (SwitchOn(2018)) done = frame;
    }
    ASSERT_GE(firstTurn, 0);
    ASSERT_GE(done, 0);
    // The first turning frame counts as one of the 600, so the last comes 599 frames later.
    EXPECT_EQ(done - firstTurn, 599);
    EXPECT_EQ(fastest, 30);
    // The turn per frame averages 15 degrees over the climb and the fall, and 600 times 15 is
    // 9000.
    EXPECT_EQ(total, 9000.0) << "300 frames up to 30 degrees, 300 frames back down";
    EXPECT_EQ(DialogShown(), 187);
    EXPECT_EQ(Sounds("魔王魂4"), 1);
    EXPECT_FLOAT_EQ(Alpha(Piece("Gossip")), 1.0f) << "the wheel's second look";
    EXPECT_FLOAT_EQ(Alpha(Piece("Gossip/FirstLook")), 0.0f);
    FinishDialog();
    TapPiece("ExitBtn");
    EXPECT_EQ(Puzzle(), nullptr);
}

TEST_F(MiniGame11Test, AVisitWithBothPiecesShowsTheFinishedWheelAndLetsThePosterBeRead) {
    SetSwitches({{328, true}, {329, true}, {332, false}});
    ASSERT_NE(OpenAs<MiniGame11>(11), nullptr);
    EXPECT_FALSE(Piece("Gossip/FirstLook")->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(Piece("Gossip/Moon")), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(Piece("Gossip/Sun")), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(Piece("Gossip")), 1.0f) << "the wheel is not missing from the picture";
    // Longer than the pause before a spin, so a wheel about to start again would have moved by
    // now.
    Seconds(2.0f);
    EXPECT_FALSE(events().isRunEvent) << "no second spin";
    EXPECT_FLOAT_EQ(WheelAngle(), 0.0f);

    for (int reading = 0; reading < 2; ++reading) {
        SCOPED_TRACE(reading);
        // Turned off before each reading, so the check at the end proves that the second reading
        // sets it again and is not seeing what the first one left.
        data().SetSwitch(332, false);
        TapPiece("Poster");
        ASSERT_TRUE(Piece("PosterPage")->activeSelf());
        TapPiece("PosterPage");
        EXPECT_EQ(DialogShown(), 189);
        // The page stays until its dialog ends, so both the hidden page and the switch are checked
        // after this.
        FinishDialog();
        EXPECT_FALSE(Piece("PosterPage")->activeSelf());
        EXPECT_TRUE(SwitchOn(332));
    }
}

}  // namespace
}  // namespace lantern::test
