// Leaving a puzzle: one that closes itself leaves the HUD and the map's story alone, one that
// leaves through the host gives the HUD back and reruns the map's automatic events; the exit waits
// while a scripted stretch runs; and a puzzle taken away in the middle of one (a map change) gives
// the blocking flag back.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "minigames/PuzzleBFixture.h"

namespace lantern::test {
namespace {

// Opens puzzles through the event engine and ends them in three ways: by the exit button, by a
// back key, and by discarding them from the host. The first table tells the two kinds of exit
// apart by whether a hidden HUD comes back. The second holds a blocking flag by hand and expects
// the exit to wait for its release. The third starts a real scripted stretch, removes the puzzle
// during it and expects the flag to be down again.
class MiniGameExitTest : public PuzzleBFixture {
protected:
    void SetUp() override {
        PuzzleBFixture::SetUp();
        // The content lists start empty, so the items that the start functions below put in the
        // bag need records first.
        for (int item : {10, 14, 18, 20, 26, 27, 39, 41}) AddItem(item);
    }
};

struct ExitCase {
    int puzzle;
    // Doubles as the expected state of the HUD after leaving: true for puzzle 9, whose exit brings
    // the panel back, false for puzzle 8, which leaves it hidden.
    bool throughHost;
    std::vector<int> switchesOn = {};  // what the visit needs for the exit to be shown
    friend void PrintTo(const ExitCase& c, std::ostream* os) { *os << "puzzle " << c.puzzle; }
};

class MiniGameExit : public MiniGameExitTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(MiniGameExit, TheExitLeavesTheWayThePuzzleIsMeantTo) {
    const ExitCase& c = GetParam();
    // Set before Open, so that the puzzle's start-up already sees them.
    for (int s : c.switchesOn) data().SetSwitch(s, true);
    ASSERT_NE(Open(c.puzzle), nullptr);
    ASSERT_TRUE(hud->mainPanel);
    hud->mainPanel->SetActive(false);  // as a scene that hides it would
    TapPiece("ExitBtn");
    Frame();
    EXPECT_EQ(Puzzle(), nullptr);
    EXPECT_FALSE(HostShown());
    EXPECT_EQ(hud->mainPanel->activeSelf(), c.throughHost);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MiniGameExit,
    ::testing::Values(ExitCase{8, false}, ExitCase{9, true}, ExitCase{10, false},
                      ExitCase{11, true}, ExitCase{12, false}, ExitCase{13, false},
                      ExitCase{16, false}, ExitCase{17, true}, ExitCase{18, true, {1158}},
                      ExitCase{19, false}, ExitCase{20, true}, ExitCase{21, false},
                      ExitCase{22, true}, ExitCase{24, true}, ExitCase{25, true},
                      ExitCase{26, true, {1171}}, ExitCase{27, true}, ExitCase{28, true},
                      ExitCase{29, true, {1166}}, ExitCase{23, true}, ExitCase{30, true},
                      ExitCase{31, true}, ExitCase{32, true}));

struct Blocked {
    int puzzle;
    // The flag that this puzzle's exit obeys; it differs between puzzles, AutoPlot for 8 and
    // RunEvent for 9.
    LeaseKind kind;
    std::vector<int> switchesOn = {};
    friend void PrintTo(const Blocked& b, std::ostream* os) { *os << "puzzle " << b.puzzle; }
};

class MiniGameBlockedExit : public MiniGameExitTest,
                            public ::testing::WithParamInterface<Blocked> {};

TEST_P(MiniGameBlockedExit, TheExitDoesNothingWhileItsFlagIsSet) {
    const Blocked& b = GetParam();
    for (int s : b.switchesOn) data().SetSwitch(s, true);
    ASSERT_NE(Open(b.puzzle), nullptr);
    // The test takes the flag itself, with no scripted stretch running, so the flag alone can be
    // the reason for the refusal.
    Lease held = events().Take(b.kind, "测试");
    TapPiece("ExitBtn");
    Frame();
    EXPECT_NE(Puzzle(), nullptr);
    EXPECT_TRUE(HostShown());
    held.Release();
    // The same tap as before, now with the flag released; its success shows that the first one was
    // refused and did not just miss.
    TapPiece("ExitBtn");
    Frame();
    EXPECT_EQ(Puzzle(), nullptr);
}

// The back keys tap the exit button: the same refusal while the flag is set, then the way out.
TEST_P(MiniGameBlockedExit, EachBackKeyIsTheExitWithItsRule) {
    const Blocked& b = GetParam();
    for (int s : b.switchesOn) data().SetSwitch(s, true);
    // Each key ends its round with the puzzle closed, so the puzzle is opened afresh for the next
    // key.
    for (Key back : {Key::Escape, Key::Backspace, Key::PadB}) {
        SCOPED_TRACE(int(back));
        ASSERT_NE(Open(b.puzzle), nullptr);
        Lease held = events().Take(b.kind, "测试");
        PressKey(back);
        EXPECT_NE(Puzzle(), nullptr);
        EXPECT_TRUE(HostShown());
        held.Release();
        PressKey(back);
        EXPECT_EQ(Puzzle(), nullptr);
        EXPECT_FALSE(HostShown());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MiniGameBlockedExit,
    ::testing::Values(Blocked{8, LeaseKind::AutoPlot}, Blocked{9, LeaseKind::RunEvent},
                      Blocked{10, LeaseKind::RunEvent}, Blocked{11, LeaseKind::RunEvent},
                      Blocked{18, LeaseKind::AutoPlot, {1158}}, Blocked{20, LeaseKind::AutoPlot},
                      Blocked{21, LeaseKind::AutoPlot}));

// Declared ahead because Interrupted names this class in its callback, while the class itself
// needs Interrupted complete as its parameter type.
class MiniGameInterrupted;

struct Interrupted {
    const char* name;
    int puzzle;
    std::function<void(MiniGameInterrupted&)> start;  // begins a scripted stretch
    // A pointer to a member, so one test body can read either isAutoPlot or isRunEvent from the
    // event manager.
    LeaseFlag EventManager::*flag;
    friend void PrintTo(const Interrupted& i, std::ostream* os) { *os << i.name; }
};

// The using lines make protected helpers public, since the start functions below are free
// functions and could not call them otherwise.
class MiniGameInterrupted : public MiniGameExitTest,
                            public ::testing::WithParamInterface<Interrupted> {
public:
    using MiniGameExitTest::Hold;
    using MiniGameExitTest::Seconds;
    using MiniGameExitTest::SetSwitches;
    using MiniGameExitTest::TapPiece;
};

TEST_P(MiniGameInterrupted, APuzzleTakenAwayMidStretchGivesItsFlagBack) {
    const Interrupted& c = GetParam();
    ASSERT_NE(Open(c.puzzle), nullptr);
    c.start(*this);
    // Without this check a stretch that never began would pass, as its flag would be down at the
    // end anyway.
    ASSERT_TRUE(events().*c.flag) << "the stretch is running";
    // Goes straight to the host, because the exit button refuses to work while the flag is up.
    host()->CloseAndDiscard();
    Frame(2);
    EXPECT_EQ(Puzzle(), nullptr);
    EXPECT_FALSE(events().*c.flag);
}

// The first step of each puzzle's scripted stretch.
void PlaceVegetable(MiniGameInterrupted& t) {
    // Hold comes before the tap in these functions, because it selects the item that the tap is to
    // use.
    t.Hold(10);
    t.TapPiece("Range");
}
void PourBottle(MiniGameInterrupted& t) {
    t.Hold(27);
    t.TapPiece("Pot");
}
void UseComb(MiniGameInterrupted& t) {
    t.Hold(41);
    t.TapPiece("Baffle");
}
void SpinWheel(MiniGameInterrupted& t) {
    t.SetSwitches({{328, true}});
    t.Hold(18);
    t.TapPiece("Gossip/Sun");
    t.Seconds(2.0f);
}

void BoilKettle(MiniGameInterrupted& t) {
    t.SetSwitches({{523, true}, {524, true}, {525, true}});
    t.Hold(26);
    t.TapPiece("Background");
    // The stretch must be running once these seconds have passed, as the caller checks the flag
    // right after this returns.
    t.Seconds(7.0f);
}

void OilRust(MiniGameInterrupted& t) {
    t.Hold(39);
    t.TapPiece("Rust");
}

// Puzzles 8 to 11 and 20 are paired here with the same flag that blocks their exit in the table
// above, so a change to one table probably concerns the other.
INSTANTIATE_TEST_SUITE_P(
    Cases, MiniGameInterrupted,
    ::testing::Values(Interrupted{"cricket_leaps", 8, PlaceVegetable, &EventManager::isAutoPlot},
                      Interrupted{"bottle_pours", 9, PourBottle, &EventManager::isRunEvent},
                      Interrupted{"baffle_slides", 10, UseComb, &EventManager::isRunEvent},
                      Interrupted{"wheel_spins", 11, SpinWheel, &EventManager::isRunEvent},
                      Interrupted{"kettle_boils", 17, BoilKettle, &EventManager::isRunEvent},
                      Interrupted{"rust_dissolves", 20, OilRust, &EventManager::isAutoPlot}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lantern::test
