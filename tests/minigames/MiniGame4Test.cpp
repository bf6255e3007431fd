// Puzzle 4, the four-dial padlock: dials cycle through their symbols, the song's pictures open the
// lock only once the story has told it, and the lock starts from the template every time.
#include "minigames/MiniGame4.h"

#include "minigames/PuzzleFixture.h"
#include "platform/render/SpriteRenderer.h"

namespace lantern::test {
namespace {

class MiniGame4Test : public PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        AddDialogGroup(116, "锁开了。");
        AddItem(39, "钥匙");
        SetSwitches({{26, true}, {1138, true}});
    }
    // Taps the symbol dial d shows, `times` times.
    void TurnDial(MiniGame4* game, int d, int times = 1) {
        for (int i = 0; i < times; ++i) {
            GameObject* dial = Piece("Padlock/Dials/Dial" + std::to_string(d));
            TapObject(dial->GetChild(game->Shown(d)));
        }
    }
    int ShownCount(int d) {
        GameObject* dial = Piece("Padlock/Dials/Dial" + std::to_string(d));
        int n = 0;
        for (int k = 0; k < dial->childCount(); ++k) n += dial->GetChild(k)->activeSelf() ? 1 : 0;
        return n;
    }
    // From the template's start (every dial on its first symbol) to the combination.
    void DialTheCombination(MiniGame4* game) {
        TurnDial(game, 0, 2);
        TurnDial(game, 1, 2);
        TurnDial(game, 2, 2);  // round once and back to its first symbol
        TurnDial(game, 3, 1);
    }
};

TEST_F(MiniGame4Test, EachClickShowsTheNextSymbolAndTheLastWraps) {
    MiniGame4* game = OpenAs<MiniGame4>(4);
    ASSERT_NE(game, nullptr);
    struct Case {
        int dial;
        std::vector<int> shown;
    };
    for (const Case& c : {Case{0, {1, 2, 0}}, Case{2, {1, 0}}}) {
        SCOPED_TRACE(c.dial);
        EXPECT_EQ(game->Shown(c.dial), 0);
        for (int expected : c.shown) {
            TurnDial(game, c.dial);
            EXPECT_EQ(game->Shown(c.dial), expected);
            EXPECT_EQ(ShownCount(c.dial), 1);
        }
    }
    EXPECT_EQ(Sounds("效果音15"), 5);
}

TEST_F(MiniGame4Test, TheCombinationOpensTheLockOnceItIsKnown) {
    SetSwitches({{127, true}});
    MiniGame4* game = OpenAs<MiniGame4>(4);
    TurnDial(game, 0, 2);
    TurnDial(game, 1, 2);
    TurnDial(game, 3, 1);
    EXPECT_EQ(ShownDialog(), 116) << "the third dial starts on its symbol";
    FinishDialog();
    EXPECT_TRUE(Holds(39));
    EXPECT_FALSE(SwitchOn(26));
    EXPECT_FALSE(SwitchOn(1138));
    EXPECT_EQ(Puzzle(), nullptr);
    EXPECT_FALSE(HostShown());
}

// The children's song tells the combination: two lanterns, the moon going down, the sun coming up.
// A player turns each dial until it shows the song's picture; the lock must open on just that.
TEST_F(MiniGame4Test, TheSongsPicturesOpenTheLock) {
    SetSwitches({{127, true}});
    MiniGame4* game = OpenAs<MiniGame4>(4);
    ASSERT_NE(game, nullptr);
    const char* song[] = {"Lantern", "Lantern", "Moon", "Sun"};
    for (int d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        GameObject* dial = Piece("Padlock/Dials/Dial" + std::to_string(d));
        ASSERT_NE(dial, nullptr);
        for (int turns = 0; dial->GetChild(game->Shown(d))->name() != song[d]; ++turns) {
            ASSERT_LT(turns, dial->childCount()) << "no " << song[d] << " on this dial";
            TurnDial(game, d);
        }
        auto* picture = dial->GetChild(game->Shown(d))->GetComponent<SpriteRenderer>();
        ASSERT_TRUE(picture && picture->sprite);
        EXPECT_EQ(picture->sprite->name, std::string("MiniGame4/") + song[d]);
        EXPECT_FALSE(picture->sprite->placeholder);
    }
    EXPECT_EQ(ShownDialog(), 116);
    FinishDialog();
    EXPECT_TRUE(Holds(39));
}

TEST_F(MiniGame4Test, NothingOpensWithoutTheToldCombination) {
    struct Case {
        const char* what;
        bool told;
        int dial3Turns;  // 1 shows its symbol, 2 one past it
    };
    for (const Case& c :
         {Case{"not told", false, 1}, Case{"told, the fourth dial one past", true, 2}}) {
        SCOPED_TRACE(c.what);
        SetSwitches({{127, c.told}});
        MiniGame4* game = OpenAs<MiniGame4>(4);
        TurnDial(game, 3, c.dial3Turns);
        TurnDial(game, 1, 2);
        TurnDial(game, 2, 2);
        TurnDial(game, 0, 2);
        EXPECT_EQ(ShownDialog(), 0);
        EXPECT_FALSE(Holds(39));
        EXPECT_TRUE(SwitchOn(26));
        EXPECT_TRUE(HostShown());
        TapPiece("ExitBtn");
        EXPECT_FALSE(HostShown());
    }
}

TEST_F(MiniGame4Test, TheDialsStartFromTheTemplateEveryTime) {
    MiniGame4* game = OpenAs<MiniGame4>(4);
    TurnDial(game, 0, 2);
    TapPiece("ExitBtn");
    game = OpenAs<MiniGame4>(4);
    for (int d = 0; d < 4; ++d) EXPECT_EQ(game->Shown(d), 0) << d;
}

TEST_F(MiniGame4Test, TheLockStaysShutOverTheDialog) {
    SetSwitches({{127, true}});
    MiniGame4* game = OpenAs<MiniGame4>(4);
    DialTheCombination(game);
    ASSERT_EQ(ShownDialog(), 116);
    Seconds(3.0f);
    EXPECT_TRUE(HostShown()) << "the lock closes when the dialog ends";
    EXPECT_FALSE(Holds(39));
    FinishDialog();
    EXPECT_TRUE(Holds(39));
}

}  // namespace
}  // namespace lantern::test
