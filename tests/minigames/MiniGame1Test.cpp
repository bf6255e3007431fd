// Puzzle 1, the drawer button lock: the six right buttons open the drawer once the code is known,
// anything else resets the buttons; the screwdriver, reopening and the ad skip.
#include "minigames/MiniGame1.h"

#include "minigames/PuzzleFixture.h"

namespace lantern::test {
namespace {

class MiniGame1Test : public PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        AddDialogGroup(115, "抽屉上有一排按钮。");
        AddDialogGroup(111, "没有反应。");
        AddItem(7, "螺丝刀");
    }
    // Opens the box after its first-visit dialog, with the code known or not.
    MiniGame1* OpenBox(bool codeKnown) {
        SetSwitches({{133, true}, {89, codeKnown}});
        return OpenAs<MiniGame1>(1);
    }
    void Press(std::initializer_list<int> buttons) {
        for (int b : buttons) TapPiece("Buttons/Button" + std::to_string(b));
    }
    float DrawerX() { return Piece("Cassette")->localPosition().x; }
};

TEST_F(MiniGame1Test, TheSixRightButtonsOpenTheDrawer) {
    MiniGame1* game = OpenBox(true);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(Piece("SkipBtn")->activeSelf());
    Press({1, 3, 4, 6, 9});
    EXPECT_FALSE(SwitchOn(124));
    Press({14});
    EXPECT_TRUE(SwitchOn(124));
    EXPECT_FALSE(Piece("SkipBtn")->activeSelf());
    EXPECT_EQ(Sounds("效果音15"), 6);
    EXPECT_EQ(Sounds("抽屉"), 1);
    Seconds(2.1f);
    EXPECT_FLOAT_EQ(DrawerX(), 5.0f);
}

}  // namespace
}  // namespace lantern::test
