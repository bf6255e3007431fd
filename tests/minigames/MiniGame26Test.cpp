// Puzzle 26, the turntable of ten pieces: tags move between the slot on a peg and the peg, the
// wheel turns by dragging and snaps to tenths, the ledger's order with tag 1 at its angle solves it
// (photo, dialog, the negative taken, the back office), the lock before switch 2000, the exit held
// while the wheel is held and through the solved sequence, and the ad skip.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "minigames/MiniGame26.h"
#include "minigames/PuzzleBFixture.h"
#include "minigames/PuzzleKit.h"
#include "platform/input/DragRotation.h"

namespace lantern::test {
namespace {

constexpr int kNegative = 61;
constexpr int kOffice = 73;
// The slot that lies on each peg with the wheel turned t tenths: (kPegSlot[h] + t) % 10.
constexpr int kPegSlot[] = {3, 8, 0};

// One move of the player: turn the wheel some tenths (anticlockwise positive), or tap a slot or a
// peg by its child index.
struct Move {
    enum Kind { Turn, TapSlot, TapPeg } kind;
    int n;
};
// The template's start to the ledger's order: 1, 8, 3, 7, 9, 6, 10, 4, 5, 2 from Slot4, tag 1 on
// the chalk mark.
const std::vector<Move> kWheelSolution{{Move::Turn, 1},   {Move::TapSlot, 9}, {Move::Turn, 3},
                                       {Move::Turn, 2},   {Move::TapSlot, 6}, {Move::Turn, 2},
                                       {Move::TapPeg, 1}, {Move::Turn, 1},    {Move::TapPeg, 2}};

class MiniGame26Test : public PuzzleBFixture {
protected:
    void SetUp() override {
        PuzzleBFixture::SetUp();
        AddItem(kNegative, "底片");
        for (int group : {439, 493, 521}) AddDialogGroup(group);
    }
    MiniGame26* Wheel() {
        GameObject* root = Puzzle();
        return root ? root->GetComponent<MiniGame26>() : nullptr;
    }
    MiniGame26* OpenUnlocked() {
        SetSwitches({{2000, true}, {1171, true}});
        return OpenAs<MiniGame26>(26);
    }
    GameObject* Slot(int k) { return Piece("Turntable/Slot" + std::to_string(k)); }
    GameObject* Peg(int k) { return Piece("Hole/Hole" + std::to_string(k)); }
    std::string Tag(GameObject* o) { return puzzle::SpriteName(o); }
    float WheelAngle() { return DragRotation::Wrap360(Piece("Turntable")->localEulerZ()); }
    // Drags the wheel by its slot 0 round the centre through `tenths` tenths of a turn (less than
    // half a turn), the pointer going `extra` degrees further before it lets go.
    void TurnWheel(int tenths, float extra = 0.0f) {
        GameObject* grip = Slot(0);
        const glm::vec2 centre(Puzzle()->position());
        const glm::vec2 from = glm::vec2(grip->position()) - centre;
        const float a = glm::radians(36.0f * static_cast<float>(tenths) + extra);
        const glm::vec2 to(from.x * std::cos(a) - from.y * std::sin(a),
                           from.x * std::sin(a) + from.y * std::cos(a));
        DragObject(grip, centre + to, 8);
    }
    void Play(const std::vector<Move>& moves) {
        for (const Move& m : moves) switch (m.kind) {
                case Move::Turn:
                    TurnWheel(m.n);
                    break;
                case Move::TapSlot:
                    TapObject(Slot(m.n));
                    break;
                case Move::TapPeg:
                    TapObject(Peg(m.n));
                    break;
            }
    }
    std::vector<std::string> Tags() {
        std::vector<std::string> tags;
        for (int k = 0; k < MiniGame26::kSlots; ++k) tags.push_back(Tag(Slot(k)));
        return tags;
    }
};

TEST_F(MiniGame26Test, TheLedgersOrderWithTagOneOnTheMarkOpensTheBackOffice) {
    SetMapData* map = EnterMap(60);
    EnterMap(kOffice);
    map->listIndex = 0;
    map->currentMapIndex = 60;
    Give(kNegative);
    ASSERT_NE(OpenUnlocked(), nullptr);
    EXPECT_TRUE(Piece("SkipBtn")->activeSelf());
    EXPECT_FALSE(Piece("SkipBtn/Veil")->activeSelf());
    Play(kWheelSolution);
    EXPECT_EQ(Tags(),
              (std::vector<std::string>{"10", "4", "5", "2", "1", "8", "3", "7", "9", "6"}));
    ASSERT_TRUE(Wheel()->IsComplete());
    EXPECT_NEAR(WheelAngle(), 324.0f, 1e-3f);
    EXPECT_EQ(Sounds("效果音5"), 4);
    EXPECT_EQ(Sounds("魔王魂7"), 1);
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());

    Seconds(1.0f);
    EXPECT_GT(Alpha(Piece("Photo")), 0.0f);
    EXPECT_EQ(DialogShown(), 0) << "the dialog waits for the photo";
    TapPiece("ExitBtn");
    EXPECT_NE(Puzzle(), nullptr) << "the exit is held through the solved sequence";
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(Alpha(Piece("Photo")), 1.0f);
    EXPECT_EQ(DialogShown(), 439);
    EXPECT_TRUE(Holds(kNegative));
    FinishDialog();
    EXPECT_FALSE(Holds(kNegative));
    EXPECT_TRUE(SwitchOn(820));
    EXPECT_TRUE(SwitchOn(821));
    Seconds(1.5f);
    EXPECT_EQ(map->currentMapIndex, kOffice);
    EXPECT_EQ(Puzzle(), nullptr) << "the new map closes the puzzle";
}

TEST_F(MiniGame26Test, TheRightOrderAtTheWrongAngleWaitsForATurn) {
    ASSERT_NE(OpenUnlocked(), nullptr);
    Play({kWheelSolution.begin(), kWheelSolution.end() - 1});
    // Tag 1 hung a tenth askew on its slot: the last tag completes the order, not the angle.
    Slot(4)->SetLocalEulerZ(Slot(4)->localEulerZ() + 36.0f);
    TapObject(Peg(2));
    EXPECT_EQ(Tags(),
              (std::vector<std::string>{"10", "4", "5", "2", "1", "8", "3", "7", "9", "6"}));
    EXPECT_FALSE(Wheel()->IsComplete()) << "tag 1 hangs at 234 degrees";
    TurnWheel(-1);
    EXPECT_TRUE(Wheel()->IsComplete()) << "turning re-runs the check on release";
}

struct TurnCase {
    const char* name;
    float degrees;  // swept by the pointer
    float snapped;  // the wheel's angle after it lets go
    friend void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }
};

class MiniGame26Turn : public MiniGame26Test, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(MiniGame26Turn, TheWheelFollowsThePointerAndSnapsToTenths) {
    ASSERT_NE(OpenUnlocked(), nullptr);
    const TurnCase& c = GetParam();
    TurnWheel(0, c.degrees);
    EXPECT_NEAR(WheelAngle(), c.snapped, 0.01f);
    EXPECT_FALSE(Wheel()->isRun);
    EXPECT_EQ(Sounds("效果音5"), 0) << "a turn is silent";
}

INSTANTIATE_TEST_SUITE_P(Turns, MiniGame26Turn,
                         ::testing::Values(TurnCase{"a tenth", 36.0f, 36.0f},
                                           TurnCase{"nearly two tenths", 60.0f, 72.0f},
                                           TurnCase{"a little under half a step", 15.0f, 0.0f},
                                           TurnCase{"back a tenth", -36.0f, 324.0f},
                                           TurnCase{"back a little", -25.0f, 324.0f},
                                           TurnCase{"four tenths", 144.0f, 144.0f}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

TEST_F(MiniGame26Test, APegHoldsOneTagAndAnEmptySlotGivesNone) {
    ASSERT_NE(OpenUnlocked(), nullptr);
    TapObject(Slot(kPegSlot[0]));
    EXPECT_EQ(Tag(Peg(0)), "2");
    EXPECT_EQ(Tag(Slot(kPegSlot[0])), "");
    EXPECT_EQ(Sounds("效果音5"), 1);
    // The empty slot on a peg: refused without a sound.
    TapObject(Slot(kPegSlot[0]));
    EXPECT_EQ(Sounds("效果音5"), 1);
    TurnWheel(1);
    // Another tag onto the full peg: refused without a sound.
    TapObject(Slot(kPegSlot[0] + 1));
    EXPECT_EQ(Tag(Peg(0)), "2");
    EXPECT_EQ(Tag(Slot(kPegSlot[0] + 1)), "1");
    EXPECT_EQ(Sounds("效果音5"), 1);
    // The peg over a full slot: the tag stays, but the tap sounds.
    TapObject(Peg(0));
    EXPECT_EQ(Tag(Peg(0)), "2");
    EXPECT_EQ(Sounds("效果音5"), 2);
    // A slot on no peg and an empty peg only sound.
    TapObject(Slot(2));
    TapObject(Peg(1));
    EXPECT_EQ(Sounds("效果音5"), 4);
    EXPECT_EQ(Tags(), (std::vector<std::string>{"10", "4", "5", "", "1", "8", "6", "7", "9", "3"}));
}

TEST_F(MiniGame26Test, ATagCarriesItsAngleToThePegAndBack) {
    ASSERT_NE(OpenUnlocked(), nullptr);
    const float before = Slot(kPegSlot[2])->eulerZ();
    TapObject(Slot(kPegSlot[2]));
    EXPECT_NEAR(DragRotation::Wrap360(Peg(2)->eulerZ()), DragRotation::Wrap360(before), 0.01f);
    // Slot 8 emptied onto peg 1, then turned under peg 2.
    TapObject(Slot(kPegSlot[1]));
    TurnWheel(-2);
    TapObject(Peg(2));
    EXPECT_EQ(Tag(Slot(kPegSlot[1])), "10");
    EXPECT_EQ(Tag(Peg(2)), "");
    EXPECT_NEAR(DragRotation::Wrap360(Slot(kPegSlot[1])->eulerZ()), DragRotation::Wrap360(before),
                0.01f);
}

TEST_F(MiniGame26Test, EveryVisitStartsFromTheTemplate) {
    ASSERT_NE(OpenUnlocked(), nullptr);
    const std::vector<std::string> start = Tags();
    TapObject(Slot(kPegSlot[0]));
    TurnWheel(3);
    TapPiece("ExitBtn");
    Frame();
    ASSERT_EQ(Puzzle(), nullptr);
    ASSERT_NE(OpenAs<MiniGame26>(26), nullptr);
    EXPECT_EQ(Tags(), start);
    EXPECT_EQ(Tag(Peg(0)), "");
    EXPECT_NEAR(WheelAngle(), 0.0f, 0.01f);
}

TEST_F(MiniGame26Test, LockedEveryTapAndDragOnlyTellsSo) {
    SetSwitches({{2000, false}, {1171, true}});
    ASSERT_NE(OpenAs<MiniGame26>(26), nullptr);
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    const std::vector<std::string> start = Tags();
    TapObject(Slot(kPegSlot[0]));
    EXPECT_EQ(DialogShown(), 521);
    FinishDialog();
    TapObject(Peg(0));
    EXPECT_EQ(DialogShown(), 521);
    FinishDialog();
    TurnWheel(2);
    EXPECT_EQ(DialogShown(), 521);
    FinishDialog();
    EXPECT_EQ(Tags(), start);
    EXPECT_EQ(Tag(Peg(0)), "");
    EXPECT_NEAR(WheelAngle(), 0.0f, 0.01f);
    EXPECT_FALSE(Wheel()->isRun);
    EXPECT_EQ(Sounds("效果音5"), 0);
}

TEST_F(MiniGame26Test, TheFirstVisitIsToldOnce) {
    SetSwitches({{2000, false}, {1171, false}});
    ASSERT_NE(OpenAs<MiniGame26>(26), nullptr);
    EXPECT_EQ(DialogShown(), 493);
    EXPECT_TRUE(SwitchOn(1171));
    FinishDialog();
    TapPiece("ExitBtn");
    Frame();
    EXPECT_EQ(Puzzle(), nullptr);
    ASSERT_NE(OpenAs<MiniGame26>(26), nullptr);
    EXPECT_EQ(DialogShown(), 0);
}

TEST_F(MiniGame26Test, WhileTheWheelIsHeldTapsAndTheExitWait) {
    ASSERT_NE(OpenUnlocked(), nullptr);
    const glm::vec2 grip = ScreenOf(Slot(0));
    engine->input().PointerDown(grip);
    Frame();
    engine->input().PointerMove(grip + glm::vec2(30.0f, 0.0f));
    Frame();
    EXPECT_TRUE(Wheel()->isRun);
    PointerEventData tap;
    tap.hit = Slot(kPegSlot[0]);
    Wheel()->OnPointerClick(tap);
    EXPECT_EQ(Tag(Peg(0)), "") << "a tap while the wheel is held moves nothing";
    EXPECT_EQ(Sounds("效果音5"), 0);
    engine->input().PointerUp(grip + glm::vec2(30.0f, 0.0f));
    Frame();
    EXPECT_FALSE(Wheel()->isRun);
    Wheel()->isRun = true;
    TapPiece("ExitBtn");
    Frame();
    EXPECT_NE(Puzzle(), nullptr);
    Wheel()->isRun = false;
    TapPiece("ExitBtn");
    Frame();
    EXPECT_EQ(Puzzle(), nullptr);
}

TEST_F(MiniGame26Test, TheSkipHangsTheLedgersOrderAndSolvesIt) {
    SetMapData* map = EnterMap(60);
    EnterMap(kOffice);
    map->listIndex = 0;
    map->currentMapIndex = 60;
    Give(kNegative);
    ASSERT_NE(OpenUnlocked(), nullptr);
    TapObject(Slot(kPegSlot[0]));
    TurnWheel(1);
    TapPiece("SkipBtn");
    EXPECT_EQ(video.shown, 1);
    EXPECT_FALSE(Wheel()->IsComplete()) << "nothing before the video is watched";
    WatchVideo();
    ASSERT_TRUE(Wheel()->IsComplete());
    EXPECT_TRUE(Wheel()->IsSolved()) << "the skip's layout is the solution itself";
    EXPECT_NEAR(WheelAngle(), 288.0f, 0.01f);
    EXPECT_EQ(Tags(),
              (std::vector<std::string>{"4", "5", "2", "1", "8", "3", "7", "9", "6", "10"}));
    EXPECT_FALSE(Piece("Hole")->activeSelf());
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    EXPECT_EQ(Reported("showAds_skip"), 1);
    EXPECT_TRUE(SlotZeroWritten());
    Seconds(2.2f);
    EXPECT_EQ(DialogShown(), 439);
    FinishDialog();
    EXPECT_FALSE(Holds(kNegative));
    EXPECT_TRUE(SwitchOn(820));
    Seconds(1.5f);
    EXPECT_EQ(map->currentMapIndex, kOffice);
}

TEST_F(MiniGame26Test, ADragDuringTheSolvedSequenceKeepsTheExitHeld) {
    ASSERT_NE(OpenUnlocked(), nullptr);
    Play(kWheelSolution);
    ASSERT_TRUE(Wheel()->IsComplete());
    TurnWheel(1);
    EXPECT_TRUE(Wheel()->isRun);
    TapPiece("ExitBtn");
    Frame();
    EXPECT_NE(Puzzle(), nullptr);
    EXPECT_EQ(Sounds("魔王魂7"), 1) << "solved once";
}

}  // namespace
}  // namespace lantern::test
