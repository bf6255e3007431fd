// Puzzle 30, the constellation and the dream walk: the stars answer only once the sky has been
// seen, a wrong star puts them all out, the order of the sky reveals the dream (and the exit goes
// dead), the figure is walked by the two buttons past its three stops, and the last stop wakes him
// on map 81; the ad skip reveals the dream at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigames/MiniGame30.h"
#include "minigames/PuzzleBFixture.h"
#include "platform/anim/Animator.h"
#include "world/ButtonListener.h"

namespace lantern::test {
namespace {

// Walks through the puzzle in its two phases: clicking stars in the order of the sky, then
// steering the figure through the dream. Reveal() plays the whole first phase for tests that need
// only the second, and it works only after switch 931 is set and the puzzle is open. The walk
// halts at each stop, and control comes back once its dialog is finished, except at the last,
// which leads to the new map. Sky() looks the puzzle up afresh because that map change closes it.
constexpr int kStarsSkySeen = 931;
constexpr int kDreamt = 899;
// Time allowed from the completed order, or from the skip, until the dream is in place and
// CanMove() is true.
constexpr float kRevealSeconds = 9.2f;

class MiniGame30Test : public PuzzleBFixture {
protected:
    void SetUp() override {
        PuzzleBFixture::SetUp();
        // 395 answers a click before the sky is seen, 393, 394 and 396 belong to the three stops
        // in turn, and 397 follows the fade of the mask.
        for (int group : {393, 394, 395, 396, 397}) AddDialogGroup(group);
    }
    MiniGame30* Sky() {
        GameObject* root = Puzzle();
        return root ? root->GetComponent<MiniGame30>() : nullptr;
    }
    GameObject* Star(int k) { return Piece("Star/Star" + std::to_string(k)); }
    GameObject* Figure() { return Piece("Dream/Bg2/Player"); }
    // Clicks the stars one after the other, each given the time its light needs.
    void ClickStars(const std::vector<int>& stars) {
        for (int k : stars) {
            TapObject(Star(k));
            Seconds(MiniGame30::kStarFadeSeconds + 0.1f);
        }
    }
    // Holds a walk button for `seconds` (0 left, 1 right).
    void HoldWalk(const std::string& button, float seconds) {
        GameObject* held = Piece("MobilePanel/" + button);
        const glm::vec2 at = ScreenOf(held);
        // Asks what the pointer would hit first, because a button covered by another object would
        // not get the press and the figure would just stand still.
        GameObject* hit = engine->pointer().Raycast(at);
        EXPECT_TRUE(hit == held) << button << " is covered by " << (hit ? hit->name() : "nothing");
        engine->input().PointerMove(at);
        engine->input().PointerDown(at);
        Seconds(seconds);
        engine->input().PointerUp(at);
        Frame();
    }
    // Walks right until the figure has passed `x` or a stop has taken the buttons away.
    void WalkRightPast(float x) {
        // The figure covers about a unit per half-second hold, so it may end up to a unit beyond
        // x. The limit of 200 holds ends the loop if the figure gets stuck.
        for (int i = 0; i < 200 && Sky()->CanMove() && Figure()->localPosition().x <= x; ++i)
            HoldWalk("Right", 0.5f);
    }
    bool StaticPlays() {
        // The static is taken to be playing as long as the audio manager has a child object of
        // this name.
        for (const auto& child : AudioManager::Instance()->gameObject()->children())
            if (child->name() == "杂音") return true;
        return false;
    }
    void Reveal() {
        ClickStars({MiniGame30::kOrder.begin(), MiniGame30::kOrder.end()});
        Seconds(kRevealSeconds);
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(Sky()->CanMove());
    }
};

TEST_F(MiniGame30Test, BeforeTheSkyIsSeenEveryClickAsksForIt) {
    ASSERT_NE(OpenAs<MiniGame30>(30), nullptr);
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    TapObject(Star(0));
    EXPECT_EQ(DialogShown(), 395);
    FinishDialog();
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(Alpha(Star(0)), 0.0f);
    EXPECT_TRUE(Sky()->Accepted().empty());
}

TEST_F(MiniGame30Test, TheOrderOfTheSkyRevealsTheDreamAndTheExitGoesDead) {
    SetSwitches({{kStarsSkySeen, true}});
    ASSERT_NE(OpenAs<MiniGame30>(30), nullptr);
    EXPECT_TRUE(Piece("SkipBtn")->activeSelf());
    EXPECT_FALSE(Piece("Dream/Bg2")->activeSelf());
    // The first six stars of the order; star 6 is held back to show that six are not enough.
    ClickStars({0, 4, 5, 2, 1, 3});
    EXPECT_FALSE(Sky()->IsComplete());
    ClickStars({6});
    ASSERT_TRUE(Sky()->IsComplete());
    EXPECT_TRUE(SwitchOn(kDreamt));
    EXPECT_EQ(AudioManager::Instance()->CurrentBGMName(), "第一章1");
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    EXPECT_TRUE(Piece("Dream/Bg2")->activeSelf());
    TapPiece("ExitBtn");
    Frame();
    EXPECT_NE(Puzzle(), nullptr) << "no way out of the dream";
    // The order is already complete, but the walk buttons stay hidden until the dream has finished
    // appearing.
    EXPECT_FALSE(Piece("MobilePanel")->activeSelf());
    Seconds(kRevealSeconds);
    EXPECT_FLOAT_EQ(Piece("Dream/Bg2")->localPosition().y, MiniGame30::kRevealY);
    EXPECT_FLOAT_EQ(Alpha(Piece("Dream/Bg2")), 1.0f);
    EXPECT_TRUE(Sky()->CanMove());
    EXPECT_TRUE(Piece("MobilePanel")->activeSelf());
}

struct WrongCase {
    const char* name;
    std::vector<int> clicks;
};

TEST_F(MiniGame30Test, AWrongStarPutsThemAllOutAndTheOrderStartsAgain) {
    SetSwitches({{kStarsSkySeen, true}});
    ASSERT_NE(OpenAs<MiniGame30>(30), nullptr);
    // The order begins 0, 4, 5, 2. So 1 is wrong in fourth place, 4 is wrong in first, and a
    // second click on 0 is wrong because 4 is due.
    const WrongCase cases[] = {
        {"a wrong fourth star", {0, 4, 5, 1}},
        {"a wrong first star", {4}},
        {"a lit star again", {0, 0}},
    };
    for (const WrongCase& c : cases) {
        ClickStars(c.clicks);
        EXPECT_TRUE(Sky()->Accepted().empty()) << c.name;
        // Gives the stars time to fade out; the accepted list is empty before that, as checked
        // above.
        Seconds(MiniGame30::kStarFadeSeconds);
        for (int k = 0; k < MiniGame30::kStars; ++k)
            EXPECT_FLOAT_EQ(Alpha(Star(k)), 0.0f) << c.name;
        EXPECT_FALSE(Sky()->IsComplete()) << c.name;
    }
    ClickStars({0});
    EXPECT_EQ(Sky()->Accepted(), std::vector<int>{0}) << "the first star is 0 again";
}

TEST_F(MiniGame30Test, QuickClicksCountInTheOrderTheyWereMade) {
    SetSwitches({{kStarsSkySeen, true}});
    ASSERT_NE(OpenAs<MiniGame30>(30), nullptr);
    // No wait between the taps, so most stars are clicked while earlier ones are still lighting.
    // The order must be taken from the clicks and not from the ends of the fades.
    for (int k : MiniGame30::kOrder) TapObject(Star(k));
    Seconds(MiniGame30::kStarFadeSeconds + 0.1f);
    EXPECT_TRUE(Sky()->IsComplete());
}

TEST_F(MiniGame30Test, TheFigureWalksPastItsThreeStopsAndWakesOnMap81) {
    // Both maps are entered first, then the index is put back to 80, so that finding 81 at the end
    // can only come from the puzzle.
    SetMapData* map = EnterMap(80);
    EnterMap(81);
    map->listIndex = 0;
    map->currentMapIndex = 80;
    SetSwitches({{kStarsSkySeen, true}});
    ASSERT_NE(OpenAs<MiniGame30>(30), nullptr);
    Reveal();
    Animator* walk = Figure()->GetComponent<Animator>();
    ASSERT_NE(walk, nullptr);

    // Four seconds at two units a second would cover eight units, so the figure runs into the left
    // limit and is held there.
    HoldWalk("Left", 4.0f);
    EXPECT_FLOAT_EQ(Figure()->localPosition().x, MiniGame30::kLeftLimit);
    EXPECT_LT(Figure()->localScale().x, 0.0f) << "faces left";
    EXPECT_FALSE(walk->GetBool("isWalk")) << "standing once the button is let go";

    WalkRightPast(MiniGame30::kStop1);
    EXPECT_TRUE(Sky()->StopReached(0));
    EXPECT_GT(Figure()->localScale().x, 0.0f);
    // The figure is a child of this backdrop, which moves by the opposite amount: with the figure
    // at 3 the backdrop stands at -3, so the dream scrolls past while the figure keeps its place
    // in view.
    EXPECT_FLOAT_EQ(Piece("Dream/Bg2")->localPosition().x, -Figure()->localPosition().x);
    EXPECT_TRUE(Piece("Dream/Bg2/Portrait")->activeSelf());
    EXPECT_EQ(Sounds("魔王魂4"), 1);
    EXPECT_FALSE(Piece("MobilePanel")->activeSelf());
    Seconds(1.1f);
    EXPECT_EQ(DialogShown(), 393);
    FinishDialog();
    // Lets the puzzle notice the finished dialog and hand back control; WalkRightPast() would do
    // nothing while CanMove() is false.
    Frame();
    ASSERT_TRUE(Sky()->CanMove());

    WalkRightPast(MiniGame30::kStop2);
    EXPECT_TRUE(Sky()->StopReached(1));
    EXPECT_TRUE(StaticPlays());
    Seconds(2.1f);
    EXPECT_FLOAT_EQ(Alpha(Piece("Dream/Bg2/People/Person1")), 1.0f);
    EXPECT_EQ(DialogShown(), 394);
    FinishDialog();
    Frame();

    WalkRightPast(MiniGame30::kStop3);
    EXPECT_TRUE(Sky()->StopReached(2));
    // Here the backdrop no longer follows the figure: its x stays at kScrollStart while the figure
    // walks on to the last stop.
    EXPECT_FLOAT_EQ(Piece("Dream/Bg2")->localPosition().x, MiniGame30::kScrollStart)
        << "the far end of the dream holds still";
    EXPECT_FALSE(StaticPlays()) << "the last stop ends the static";
    EXPECT_EQ(DialogShown(), 396);
    FinishDialog();
    Seconds(5.1f);
    EXPECT_FLOAT_EQ(Alpha(Piece("Mask")), 1.0f);
    EXPECT_EQ(Sounds("魔王魂5"), 1);
    EXPECT_EQ(DialogShown(), 397);
    FinishDialog();
    Seconds(1.5f);
    EXPECT_EQ(map->currentMapIndex, 81);
    EXPECT_EQ(Puzzle(), nullptr) << "the new map closes the puzzle";
}

TEST_F(MiniGame30Test, HoldingBothButtonsWalksLeft) {
    SetSwitches({{kStarsSkySeen, true}});
    ASSERT_NE(OpenAs<MiniGame30>(30), nullptr);
    Reveal();
    const float x = Figure()->localPosition().x;
    // The flags are set directly because HoldWalk() has one pointer and can press only one button
    // at a time.
    for (const char* b : {"Left", "Right"})
        Piece(std::string("MobilePanel/") + b)->GetComponent<ButtonListener>()->isPress = true;
    Seconds(0.5f);
    EXPECT_LT(Figure()->localPosition().x, x);
    EXPECT_TRUE(Figure()->GetComponent<Animator>()->GetBool("isWalk"));
}

TEST_F(MiniGame30Test, TheWalkKeysWalkTheFigureWhileHeld) {
    SetSwitches({{kStarsSkySeen, true}});
    ASSERT_NE(OpenAs<MiniGame30>(30), nullptr);
    Reveal();
    const float x = Figure()->localPosition().x;
    engine->input().KeyDown(Key::D);
    Seconds(1.0f);
    engine->input().KeyUp(Key::D);
    Frame();
    const float walked = Figure()->localPosition().x;
    EXPECT_NEAR(walked - x, 2.0f, 0.1f) << "a second at two units a second";
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Figure()->localPosition().x, walked) << "standing once the key is let go";
}

TEST_F(MiniGame30Test, TheSkipRevealsTheDream) {
    SetSwitches({{kStarsSkySeen, true}});
    ASSERT_NE(OpenAs<MiniGame30>(30), nullptr);
    // Two stars are lit before the skip, so the check at the end also shows that it puts out those
    // already lit.
    ClickStars({0, 4});
    TapPiece("SkipBtn");
    WatchVideo();
    EXPECT_TRUE(Sky()->IsComplete());
    EXPECT_TRUE(SwitchOn(kDreamt));
    EXPECT_EQ(Reported("showAds_skip"), 1);
    Seconds(kRevealSeconds);
    EXPECT_TRUE(Sky()->CanMove());
    for (int k = 0; k < MiniGame30::kStars; ++k) EXPECT_FLOAT_EQ(Alpha(Star(k)), 0.0f);
}

}  // namespace
}  // namespace lantern::test
