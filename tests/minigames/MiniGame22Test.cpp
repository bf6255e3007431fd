// Puzzle 22, the paper rings: a ring follows a drag around the centre and every ring snaps to its
// step on release, the inner ring is grabbed first, the bar passes the pieces on the line under
// the centre one place along and ignores taps while it slides or a ring is held, the middle ring
// asks for its odd or its even pieces by its angle, and the loft opens by hand, by the ad skip and
// stays open on reopening.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "minigames/MiniGame22.h"
#include "minigames/PuzzleBFixture.h"
#include "platform/input/DragRotation.h"

namespace lantern::test {
namespace {

constexpr int kRingsSolved = 763;
constexpr int kLoftGroup = 315;
// The world radius of each ring's pieces, where a drag takes hold of it.
constexpr float kHoldRadius[] = {2.09f, 1.41f, 0.6f};

// One move of the player: a ring turned by a number of its steps (anticlockwise positive), or the
// bar tapped (`ring` -1).
struct Move {
    int ring;
    int steps = 0;
};
// From the template's start to the loft opened.
const std::vector<Move> kRingSolution{{0, 2}, {2, 1}, {2, 1}, {-1}};

class MiniGame22Test : public PuzzleBFixture {
protected:
    void SetUp() override {
        PuzzleBFixture::SetUp();
        AddDialogGroup(kLoftGroup, "阁楼的梯子放下来了。");
        SetSwitches({{490, true}, {491, true}});
    }
    MiniGame22* Game() {
        GameObject* root = Puzzle();
        return root ? root->GetComponent<MiniGame22>() : nullptr;
    }
    GameObject* Ring(int i) { return Piece("Circle/Ring" + std::to_string(i)); }
    GameObject* RingPiece(int i, int k) { return Ring(i)->GetChild(k); }
    glm::vec2 ScreenAt(float radius, float degrees) {
        const float a = glm::radians(degrees);
        return camera->WorldToScreenPoint(glm::vec3(radius * std::cos(a), radius * std::sin(a), 0));
    }
    // Presses at `radius` and `fromDegrees` around the centre and carries the pointer along the
    // circle by `degrees` before lifting it.
    void DragAround(float radius, float fromDegrees, float degrees, int steps = 12) {
        engine->input().PointerDown(ScreenAt(radius, fromDegrees));
        Frame();
        for (int s = 1; s <= steps; ++s) {
            engine->input().PointerMove(ScreenAt(radius, fromDegrees + degrees * s / steps));
            Frame();
        }
        engine->input().PointerUp(ScreenAt(radius, fromDegrees + degrees));
        Frame();
    }
    void TurnRing(int ring, float degrees) { DragAround(kHoldRadius[ring], 100.0f, degrees); }
    void Play(Move m) {
        if (m.ring < 0) {
            TapPiece("Wood");
            Seconds(MiniGame22::kBarSeconds + 0.1f);
        } else {
            TurnRing(m.ring, MiniGame22::StepOf(m.ring) * static_cast<float>(m.steps));
        }
    }
    // A drag across the backdrop, outside every ring: it turns nothing but ends like any drag.
    void DragOutside() { Drag({150.0f, 900.0f}, {260.0f, 820.0f}); }
    float Z(int ring) { return Ring(ring)->localEulerZ(); }
    bool Shown(int ring, int k) { return RingPiece(ring, k)->activeSelf(); }
    void ShowOnly(int ring, const std::vector<int>& pieces) {
        GameObject* r = Ring(ring);
        for (int k = 0; k < r->childCount(); ++k) r->GetChild(k)->SetActive(false);
        for (int k : pieces) r->GetChild(k)->SetActive(true);
    }
    void ExpectLoftOpen() {
        EXPECT_TRUE(SwitchOn(kRingsSolved));
        EXPECT_FALSE(SwitchOn(490));
        EXPECT_FALSE(SwitchOn(491));
        for (int s : {492, 496, 522, 1172}) EXPECT_TRUE(SwitchOn(s)) << s;
    }
};

TEST_F(MiniGame22Test, TheSolutionFromTheStartOpensTheLoft) {
    AudioManager::Instance()->PlayBGM("灯坳夜", true);
    MiniGame22* game = OpenAs<MiniGame22>(22);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(Piece("SkipBtn")->activeSelf());
    EXPECT_FALSE(Piece("SkipBtn/Veil")->activeSelf());
    for (std::size_t i = 0; i < kRingSolution.size(); ++i) {
        EXPECT_FALSE(SwitchOn(kRingsSolved)) << "before move " << i;
        Play(kRingSolution[i]);
    }
    EXPECT_TRUE(Shown(2, 0));
    for (int k : {1, 3, 5, 7}) EXPECT_TRUE(Shown(1, k)) << k;
    EXPECT_EQ(Sounds("移动"), 1);
    ExpectLoftOpen();
    EXPECT_EQ(DialogShown(), kLoftGroup);
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    Seconds(2.0f);  // the music fades out
    EXPECT_EQ(AudioManager::Instance()->CurrentBGMName(), "");
    FinishDialog();
    TapPiece("ExitBtn");
    EXPECT_FALSE(HostShown());
}

TEST_F(MiniGame22Test, ARingFollowsTheDragAndSnapsToItsStep) {
    struct Case {
        int ring;
        float dragged;
        float snapped;
    };
    ASSERT_NE(Open(22), nullptr);
    for (const Case& c : {Case{0, 20.0f, 30.0f}, Case{0, -10.0f, 30.0f}, Case{0, -40.0f, 0.0f},
                          Case{1, 30.0f, 45.0f}, Case{1, -20.0f, 45.0f}, Case{1, -25.0f, 0.0f},
                          Case{2, 50.0f, 90.0f}, Case{2, -40.0f, 90.0f}, Case{2, -60.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "ring " << c.ring << " dragged " << c.dragged);
        const float before[] = {Z(0), Z(1), Z(2)};
        TurnRing(c.ring, c.dragged);
        EXPECT_NEAR(DragRotation::Wrap360(Z(c.ring) + 0.01f), c.snapped + 0.01f, 0.05f);
        for (int other = 0; other < MiniGame22::kRings; ++other)
            if (other != c.ring) {
                EXPECT_NEAR(Z(other), before[other], 0.01f) << other;
            }
    }
}

TEST_F(MiniGame22Test, ADragOutsideEveryRingTurnsNothingButSnapsAndChecks) {
    MiniGame22* game = OpenAs<MiniGame22>(22);
    ASSERT_NE(game, nullptr);
    Ring(0)->SetLocalEulerZ(17.0f);  // left between steps
    Ring(1)->SetLocalEulerZ(0.0f);
    ShowOnly(1, {1, 3, 5, 7});
    ShowOnly(2, {0});
    DragOutside();
    EXPECT_EQ(game->n, -1);
    EXPECT_NEAR(Z(0), 30.0f, 0.01f);
    ExpectLoftOpen();
}

TEST_F(MiniGame22Test, TheMiddleRingAsksForItsOddOrEvenPiecesByItsAngle) {
    struct Case {
        float z;
        std::vector<int> middle;
        bool lantern;
        bool solved;
    };
    for (const Case& c :
         {Case{0.0f, {1, 3, 5, 7}, true, true}, Case{90.0f, {1, 3, 5, 7}, true, true},
          Case{45.0f, {0, 2, 4, 6}, true, true}, Case{135.0f, {0, 2, 4, 6}, true, true},
          Case{0.0f, {0, 2, 4, 6}, true, false}, Case{45.0f, {1, 3, 5, 7}, true, false},
          Case{0.0f, {1, 3, 5}, true, false}, Case{0.0f, {1, 3, 5, 7}, false, false},
          Case{0.0f, {0, 1, 2, 3, 5, 7}, true, true}}) {
        SCOPED_TRACE(testing::Message() << "at " << c.z << ", " << c.middle.size() << " pieces");
        SetSwitches({{kRingsSolved, false}});
        MiniGame22* game = OpenAs<MiniGame22>(22);
        ASSERT_NE(game, nullptr);
        Ring(1)->SetLocalEulerZ(c.z);
        ShowOnly(1, c.middle);
        ShowOnly(2, c.lantern ? std::vector<int>{0} : std::vector<int>{1});
        EXPECT_EQ(game->IsSolved(), c.solved);
        DragOutside();
        EXPECT_EQ(SwitchOn(kRingsSolved), c.solved);
        FinishDialog();
        TapPiece("ExitBtn");
        ASSERT_FALSE(HostShown());
    }
}

// The line under the centre holds one place of each side of every ring, and a slide passes the
// shown and hidden states along it, round from one end to the other.
TEST_F(MiniGame22Test, TheBarPassesThePiecesOnTheLineAlongItAndBack) {
    MiniGame22* game = OpenAs<MiniGame22>(22);
    ASSERT_NE(game, nullptr);
    const std::vector<GameObject*> line = game->PiecesOnTheLine();
    const std::vector<GameObject*> expected{RingPiece(0, 6), RingPiece(1, 4), RingPiece(2, 2),
                                            RingPiece(2, 3), RingPiece(1, 7), RingPiece(0, 11)};
    ASSERT_EQ(line, expected);
    const std::vector<bool> pattern{true, false, true, false, false, true};
    for (std::size_t k = 0; k < line.size(); ++k) line[k]->SetActive(pattern[k]);

    TapPiece("Wood");
    Seconds(MiniGame22::kBarSeconds + 0.1f);
    EXPECT_EQ(Piece("Wood")->localPosition().x, MiniGame22::kBarLeft);
    const std::vector<bool> left{false, true, false, false, true, true};
    for (std::size_t k = 0; k < line.size(); ++k) EXPECT_EQ(line[k]->activeSelf(), left[k]) << k;

    TapPiece("Wood");
    Seconds(MiniGame22::kBarSeconds + 0.1f);
    EXPECT_EQ(Piece("Wood")->localPosition().x, MiniGame22::kBarRight);
    for (std::size_t k = 0; k < line.size(); ++k) EXPECT_EQ(line[k]->activeSelf(), pattern[k]) << k;
    EXPECT_EQ(Sounds("移动"), 2);
}

TEST_F(MiniGame22Test, TheBarIgnoresTapsWhileItSlidesAndWhileARingIsHeld) {
    MiniGame22* game = OpenAs<MiniGame22>(22);
    ASSERT_NE(game, nullptr);
    TapPiece("Wood");
    Seconds(0.2f);
    TapPiece("Wood");
    Seconds(MiniGame22::kBarSeconds);
    EXPECT_EQ(Piece("Wood")->localPosition().x, MiniGame22::kBarLeft);
    EXPECT_EQ(Sounds("移动"), 1);

    game->n = 1;  // a ring held by a drag in progress
    TapPiece("Wood");
    Seconds(MiniGame22::kBarSeconds + 0.1f);
    EXPECT_EQ(Piece("Wood")->localPosition().x, MiniGame22::kBarLeft);
    EXPECT_EQ(Sounds("移动"), 1);
}

TEST_F(MiniGame22Test, OnceSolvedTheRingsAndTheBarStayAndReopeningShowsTheSolvedLayout) {
    SetSwitches({{kRingsSolved, true}});
    MiniGame22* game = OpenAs<MiniGame22>(22);
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    for (int i = 0; i < MiniGame22::kRings; ++i) {
        EXPECT_NEAR(Z(i), 0.0f, 0.01f) << i;
        for (int k = 0; k < Ring(i)->childCount(); ++k) {
            const bool shown = (i == 2 && k == 0) || (i == 1 && k % 2 == 1);
            EXPECT_EQ(Shown(i, k), shown) << i << "/" << k;
        }
    }
    TurnRing(1, 45.0f);
    EXPECT_NEAR(Z(1), 0.0f, 0.01f);
    TapPiece("Wood");
    Seconds(MiniGame22::kBarSeconds + 0.1f);
    EXPECT_EQ(Piece("Wood")->localPosition().x, MiniGame22::kBarRight);
    EXPECT_EQ(Sounds("移动"), 0);
    EXPECT_EQ(DialogShown(), 0) << "an opened loft is not opened again";
}

TEST_F(MiniGame22Test, TheAdSkipLaysOutTheSolutionAndOpensTheLoft) {
    MiniGame22* game = OpenAs<MiniGame22>(22);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->canSkip);
    TurnRing(0, 30.0f);
    TapPiece("SkipBtn");
    EXPECT_FALSE(SwitchOn(kRingsSolved)) << "nothing before the video has been watched";
    WatchVideo();
    ExpectLoftOpen();
    EXPECT_TRUE(game->IsSolved());
    EXPECT_NEAR(Z(0), 0.0f, 0.01f);
    EXPECT_EQ(DialogShown(), kLoftGroup);
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    EXPECT_EQ(Reported("showAds_skip"), 1);
}

}  // namespace
}  // namespace lantern::test
