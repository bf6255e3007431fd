// Puzzle 25, the seven tilting pieces: every tap poses all seven segments from their counts, the
// carp posed as the curtain shows it gives the whole fish only once the head table has been seen,
// the segments answer only while 刘婶 has asked, the curtain changes, and the ad skip poses it.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "minigames/MiniGame25.h"
#include "minigames/PuzzleBFixture.h"

namespace lantern::test {
namespace {

// Taps segments of the carp, lets each pose finish and compares angles and tail flip with what the
// tap counts call for. Switch 477 decides whether the segments answer at all, and 1200 whether the
// right pose counts as a solution, so the tests turn them on and off separately. A right pose, by
// taps or by the ad skip, leads into dialog 344, and the fish is handed over at its end.
constexpr int kFish = 34;
// The taps from the template's start to the curtain's pose.
const std::vector<int> kCarpSolution{0, 1, 3, 4, 5, 5, 6};

// An angle in degrees brought into (-180, 180].
float Signed(float degrees) {
    // fmod keeps the sign of its argument, so the result lies between -360 and 360 and one step of
    // 360 is enough: 345 becomes -15, and -180 becomes 180.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

class MiniGame25Test : public PuzzleBFixture {
protected:
    void SetUp() override {
        PuzzleBFixture::SetUp();
        AddItem(kFish, "整鱼");
        for (int group : {344, 345, 479}) AddDialogGroup(group);
    }
    MiniGame25* Carp() {
        GameObject* root = Puzzle();
        return root ? root->GetComponent<MiniGame25>() : nullptr;
    }
    GameObject* Segment(int k) { return Piece("Carp/Piece" + std::to_string(k)); }
    void TapSegment(int k) {
        TapObject(Segment(k));
        Seconds(MiniGame25::kPoseSeconds + 0.05f);
    }
    void TapAll(const std::vector<int>& taps) {
        for (int k : taps) TapSegment(k);
    }
    // Every segment shows the pose of the curtain.
    void ExpectCurtainPose() {
        // From the start counts {0, 0, 0, 0, 3, 3, 0} the solution leads to {1, 1, 0, 1, 4, 5, 1}:
        // segment 4 passes from 15 to 0 with its fourth count, segment 5 from -15 to 15 with its
        // fifth. The tail keeps angle 0 and shows its count of one as a mirrored x scale.
        const float angles[] = {-15.0f, 15.0f, 0.0f, 15.0f, 0.0f, 15.0f, 0.0f};
        for (int k = 0; k < MiniGame25::kPieces; ++k)
            EXPECT_NEAR(Signed(Segment(k)->localEulerZ()), angles[k], 0.01f) << k;
        EXPECT_FLOAT_EQ(Segment(MiniGame25::kTail)->localScale().x, -1.0f);
    }
};

struct PoseCase {
    int piece, count;
    float angle, scaleX;
};

// Segment 2 runs -15, 0, 15, 0 over four taps, segment 3 tilts the other way first, and the tail
// turns over on one tap and back on the next.
TEST(MiniGame25Poses, EachSegmentFollowsItsCount) {
    const PoseCase cases[] = {
        {0, 0, 0, 1},   {0, 1, -15, 1}, {0, 2, 0, 1},   {1, 1, 15, 1},  {1, 4, 0, 1},
        {2, 1, -15, 1}, {2, 2, 0, 1},   {2, 3, 15, 1},  {2, 4, 0, 1},   {3, 1, 15, 1},
        {3, 3, -15, 1}, {4, 3, 15, 1},  {4, 5, -15, 1}, {5, 3, -15, 1}, {5, 5, 15, 1},
        {6, 0, 0, 1},   {6, 1, 0, -1},  {6, 2, 0, 1},
    };
    for (const PoseCase& c : cases) {
        const MiniGame25::Pose p = MiniGame25::PoseOf(c.piece, c.count);
        EXPECT_FLOAT_EQ(p.angle, c.angle) << "piece " << c.piece << " count " << c.count;
        EXPECT_FLOAT_EQ(p.scaleX, c.scaleX) << "piece " << c.piece << " count " << c.count;
    }
}

TEST_F(MiniGame25Test, PosedLikeTheCurtainTheCarpGivesTheWholeFish) {
    SetSwitches({{477, true}, {1200, true}});
    ASSERT_NE(OpenAs<MiniGame25>(25), nullptr);
    TapAll(kCarpSolution);
    EXPECT_EQ(Sounds("效果音9"), static_cast<int>(kCarpSolution.size()));
    ExpectCurtainPose();
    EXPECT_EQ(DialogShown(), 344);
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    EXPECT_FALSE(Holds(kFish)) << "the fish comes at the end of the dialog";
    FinishDialog();
    EXPECT_TRUE(Holds(kFish));
    EXPECT_FALSE(SwitchOn(477));
    EXPECT_TRUE(SwitchOn(2026));
}

TEST_F(MiniGame25Test, AnyTapPosesAllSevenFromTheirCounts) {
    SetSwitches({{477, true}});
    ASSERT_NE(OpenAs<MiniGame25>(25), nullptr);
    // Segments 4 and 5 hang askew from the start, as their counts of three say.
    EXPECT_NEAR(Signed(Segment(4)->localEulerZ()), 15.0f, 0.01f);
    EXPECT_NEAR(Signed(Segment(5)->localEulerZ()), -15.0f, 0.01f);
    // Put straight by hand, against its count of three; the tap on 2 must bring back 15, which
    // shows that the pose comes from the counts and not from the angle found.
    Segment(4)->SetLocalEulerZ(0.0f);
    TapSegment(2);
    EXPECT_EQ(Carp()->clickCount, (std::array<int, 7>{0, 0, 1, 0, 3, 3, 0}));
    EXPECT_NEAR(Signed(Segment(2)->localEulerZ()), -15.0f, 0.01f);
    EXPECT_NEAR(Signed(Segment(4)->localEulerZ()), 15.0f, 0.01f) << "re-posed by a tap on 2";
    EXPECT_NEAR(Signed(Segment(5)->localEulerZ()), -15.0f, 0.01f);
    TapSegment(6);
    EXPECT_FLOAT_EQ(Segment(6)->localScale().x, -1.0f);
    TapSegment(6);
    EXPECT_FLOAT_EQ(Segment(6)->localScale().x, 1.0f);
}

TEST_F(MiniGame25Test, UntilAskedTheSegmentsDoNotMove) {
    // 1200 is on, so that 477 alone holds the segments back.
    SetSwitches({{477, false}, {1200, true}});
    ASSERT_NE(OpenAs<MiniGame25>(25), nullptr);
    TapAll(kCarpSolution);
    EXPECT_EQ(Carp()->clickCount, MiniGame25::kStartCounts);
    EXPECT_EQ(Sounds("效果音9"), 0);
    EXPECT_EQ(DialogShown(), 0);
    EXPECT_NEAR(Signed(Segment(0)->localEulerZ()), 0.0f, 0.01f);
}

TEST_F(MiniGame25Test, BeforeTheHeadTableIsSeenTheRightPoseIsOnlyAPose) {
    SetSwitches({{477, true}, {1200, false}});
    ASSERT_NE(OpenAs<MiniGame25>(25), nullptr);
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    TapAll(kCarpSolution);
    ExpectCurtainPose();
    EXPECT_EQ(DialogShown(), 0);
    EXPECT_EQ(Sounds("效果音9"), static_cast<int>(kCarpSolution.size()));
    // The switch alone gives nothing; it takes a tap that leaves the pose right. The next tap on 0
    // makes its count 2 and its angle 0, which spoils the pose, and the one after makes it 3 and
    // -15 again.
    SetSwitches({{1200, true}});
    TapSegment(0);
    EXPECT_EQ(DialogShown(), 0) << "segment 0 now wrong";
    TapSegment(0);
    EXPECT_EQ(DialogShown(), 344) << "a later tap that leaves it right counts";
    FinishDialog();
    EXPECT_TRUE(Holds(kFish));
}

TEST_F(MiniGame25Test, TheCurtainCarpAnswersAndChangesAfterTheShadow) {
    ASSERT_NE(OpenAs<MiniGame25>(25), nullptr);
    EXPECT_FALSE(Piece("Curtain/Fish0")->activeSelf());
    TapPiece("Curtain/Fish1");
    EXPECT_EQ(DialogShown(), 479);
    FinishDialog();
    TapPiece("ExitBtn");
    Frame();

    // Set between visits, so that the next opening finds it. The number 345 below is both the
    // dialog and the switch that goes on with it.
    SetSwitches({{774, true}});
    ASSERT_NE(OpenAs<MiniGame25>(25), nullptr);
    EXPECT_TRUE(Piece("Curtain/Fish0")->activeSelf());
    EXPECT_FALSE(Piece("Curtain/Fish1")->activeSelf());
    EXPECT_EQ(DialogShown(), 345);
    EXPECT_TRUE(SwitchOn(345));
    FinishDialog();
    TapPiece("ExitBtn");
    Frame();

    ASSERT_NE(OpenAs<MiniGame25>(25), nullptr);
    EXPECT_EQ(DialogShown(), 0) << "told once";
}

TEST_F(MiniGame25Test, TheAdSkipPosesTheCarpAndGivesTheFish) {
    SetSwitches({{477, true}, {1200, true}});
    ASSERT_NE(OpenAs<MiniGame25>(25), nullptr);
    TapSegment(2);
    TapPiece("SkipBtn");
    CloseVideoEarly();
    EXPECT_FALSE(Carp()->IsComplete()) << "a video closed early changes nothing";
    TapPiece("SkipBtn");
    WatchVideo();
    ExpectCurtainPose();
    // The skip sets the pose directly: by its count of one segment 2 would hang at -15, yet it
    // shows 0.
    EXPECT_EQ(Carp()->clickCount, (std::array<int, 7>{0, 0, 1, 0, 3, 3, 0})) << "counts kept";
    EXPECT_EQ(DialogShown(), 344);
    EXPECT_EQ(Reported("showAds_skip"), 1);
    EXPECT_TRUE(SlotZeroWritten());
    FinishDialog();
    EXPECT_TRUE(Holds(kFish));
    EXPECT_TRUE(SwitchOn(2026));
}

TEST_F(MiniGame25Test, APosedCarpGivesNoSecondFish) {
    SetSwitches({{477, true}, {1200, true}});
    ASSERT_NE(OpenAs<MiniGame25>(25), nullptr);
    TapAll(kCarpSolution);
    FinishDialog();
    ASSERT_TRUE(Holds(kFish));
    CloseItemInfo();
    Frame();
    // Without taking the fish away, the later checks could not tell a second one from the first.
    bag()->LostItem(kFish, true);  // served at a table
    TapPiece("ExitBtn");
    Frame();

    ASSERT_NE(OpenAs<MiniGame25>(25), nullptr);
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    // 477 went off with the first fish, so these taps leave the counts untouched and the round
    // further down begins from the start pose.
    TapAll(kCarpSolution);
    EXPECT_EQ(DialogShown(), 0);
    EXPECT_FALSE(Holds(kFish));
    // Even were the story to ask again, the fish has been given.
    SetSwitches({{477, true}});
    TapAll({0, 1, 3, 4, 5, 5, 6});
    EXPECT_EQ(DialogShown(), 0);
    EXPECT_FALSE(Holds(kFish));
}

}  // namespace
}  // namespace lantern::test
