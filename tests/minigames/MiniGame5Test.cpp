// Puzzle 5, the keypad: the code opens it once the story has given it, wrong entries blink the
// red lamp and clear, keys pressed during a blink make a new entry, and the right code closes the
// keypad after the green blink.
#include "minigames/MiniGame5.h"

#include "minigames/PuzzleFixture.h"
#include "platform/render/SpriteRenderer.h"

namespace lantern::test {
namespace {

// Drives the keypad by tapping its key pieces, then reads back its lamps, pending digits,
// switches, sounds and whether the host is still shown. The fixture turns switch 19 on, and each
// test chooses through switch 647 whether the code 1, 4, 1 will be accepted. An entry is judged on
// its third key, so lamps and switches can be checked straight after Keys, while blinks and key
// flashes need Seconds or Frame to move time on. Success turns switch 76 on and 19 off.
class MiniGame5Test : public PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        SetSwitches({{19, true}});
    }
    MiniGame5* OpenKeypad(bool codeGiven) {
        SetSwitches({{647, codeGiven}});
        return OpenAs<MiniGame5>(5);
    }
    void Keys(const std::vector<int>& keys) {
        for (int k : keys) TapPiece("DigitalBoard/Key" + std::to_string(k));
    }
    float FlashAlpha(int k) {
        return Piece("DigitalBoard/Key" + std::to_string(k))
            ->GetComponent<SpriteRenderer>()
            ->color.a;
    }
};

TEST_F(MiniGame5Test, TheRightCodeLightsGreenAndClosesAfterTheBlink) {
    MiniGame5* game = OpenKeypad(true);
    ASSERT_NE(game, nullptr);
    Keys({1, 4, 1});
    EXPECT_TRUE(game->IsGreenLit());
    EXPECT_FALSE(game->IsRedLit());
    EXPECT_TRUE(SwitchOn(76));
    EXPECT_FALSE(SwitchOn(19));
    // This fourth key comes during the green blink; it must neither join the entry nor add a beep
    // to the count checked at the end.
    Keys({2});
    EXPECT_EQ(game->tempList, (std::vector<int>{1, 4, 1})) << "keys are dead once it is open";
    // The two waits bracket the closing: the keypad is still up at 0.8 s and gone by 0.8 + 0.3 =
    // 1.1 s.
    Seconds(0.8f);
    EXPECT_TRUE(HostShown());
    Seconds(0.3f);
    EXPECT_FALSE(HostShown());
    EXPECT_EQ(Puzzle(), nullptr);
    EXPECT_EQ(Sounds("效果音8"), 3 + 4) << "three keys, then four beeps of the blink";
}

struct Wrong {
    const char* what;
    bool codeGiven;
    std::vector<int> keys;
};
// Named in test listings by what it shows, not by its bytes.
void PrintTo(const Wrong& c, std::ostream* os) {
    *os << c.what;
}

class MiniGame5Wrong : public MiniGame5Test, public ::testing::WithParamInterface<Wrong> {};

TEST_P(MiniGame5Wrong, AWrongEntryBlinksRedAndClears) {
    MiniGame5* game = OpenKeypad(GetParam().codeGiven);
    Keys(GetParam().keys);
    EXPECT_TRUE(game->tempList.empty());
    EXPECT_FALSE(SwitchOn(76));
    EXPECT_TRUE(SwitchOn(19));
    // Each 0.15-second step toggles the red lamp: lit after odd steps, dark after even ones.
    std::vector<bool> seen;
    // Eight steps of 0.15 s make 1.2 s, which is four full on and off pairs.
    for (int step = 1; step <= 8; ++step) {
        Seconds(0.15f);
        seen.push_back(game->IsRedLit());
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false, true, false, true, false}));
    EXPECT_FALSE(game->IsGreenLit());
    EXPECT_EQ(Sounds("效果音8"), 3 + 2) << "three keys, then beeps at the first and fifth steps";
    EXPECT_TRUE(HostShown());
}

// The second case holds the same digits as the right code, so a check that ignored their order
// would let it through. The third is the right code with switch 647 off.
INSTANTIATE_TEST_SUITE_P(
    Entries, MiniGame5Wrong,
    ::testing::Values(Wrong{"wrong_keys", true, {1, 4, 2}}, Wrong{"wrong_order", true, {4, 1, 1}},
                      Wrong{"right_keys_before_the_code_is_given", false, {1, 4, 1}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(MiniGame5Test, KeysDuringTheBlinkStartANewEntryThatTheBlinksEndDiscards) {
    MiniGame5* game = OpenKeypad(true);
    Keys({7, 7, 7});
    Keys({1, 4});
    EXPECT_EQ(game->tempList, (std::vector<int>{1, 4}));
    // 1.3 s runs just past the 1.2 s red blink.
    Seconds(1.3f);
    EXPECT_TRUE(game->tempList.empty()) << "the end of the blink drops the pending keys";
    Keys({1});
    EXPECT_EQ(game->tempList, (std::vector<int>{1}));
}

TEST_F(MiniGame5Test, TheRightCodeDuringTheBlinkStillOpens) {
    MiniGame5* game = OpenKeypad(true);
    Keys({0, 0, 0});
    // 0.2 s falls between the first toggle at 0.15 s and the second at 0.30 s, so the lamp is lit.
    Seconds(0.2f);
    ASSERT_TRUE(game->IsRedLit());
    Keys({1, 4, 1});
    EXPECT_TRUE(game->IsGreenLit());
    EXPECT_FALSE(game->IsRedLit());
    EXPECT_TRUE(SwitchOn(76));
    // The red blink had about 1.0 s left when the code went in, so this wait also passes the
    // moment at which it would have ended.
    Seconds(1.1f);
    EXPECT_FALSE(HostShown());
}

TEST_F(MiniGame5Test, ASecondWrongEntryRestartsTheBlinkWhichStillEndsDark) {
    MiniGame5* game = OpenKeypad(true);
    Keys({2, 2, 2});
    Seconds(0.2f);
    ASSERT_TRUE(game->IsRedLit()) << "caught with the lamp lit";
    Keys({3, 3, 3});
    EXPECT_FALSE(game->IsRedLit()) << "the new blink starts from dark";
    // An even number of toggles brings the lamp back to where it began, so a blink that started
    // while lit would finish lit. That is why the restart has to go dark first.
    Seconds(1.3f);
    EXPECT_FALSE(game->IsRedLit());
    EXPECT_TRUE(game->tempList.empty());
}

TEST_F(MiniGame5Test, APressFlashesItsKey) {
    OpenKeypad(true);
    EXPECT_FLOAT_EQ(FlashAlpha(6), 0.0f);
    Keys({6});
    // The flash rises and falls within the loop, so its highest alpha is gathered frame by frame;
    // a single sample could miss it. Key 5 is watched alongside to show that only the pressed key
    // lights.
    float peak = 0.0f;
    for (int i = 0; i < 27; ++i) {  // 0.45 s
        Frame();
        peak = std::max(peak, FlashAlpha(6));
        EXPECT_FLOAT_EQ(FlashAlpha(5), 0.0f);
    }
    EXPECT_NEAR(peak, 0.3f, 0.01f);
    EXPECT_FLOAT_EQ(FlashAlpha(6), 0.0f);
}

TEST_F(MiniGame5Test, AnOpenedKeypadIgnoresItsKeys) {
    // With switch 76 on before the keypad opens, even the right code adds no digit and makes no
    // sound.
    SetSwitches({{76, true}});
    MiniGame5* game = OpenKeypad(true);
    Keys({1, 4, 1});
    EXPECT_TRUE(game->tempList.empty());
    EXPECT_FALSE(game->IsGreenLit());
    EXPECT_EQ(Sounds("效果音8"), 0);
    EXPECT_TRUE(SwitchOn(19)) << "nothing is solved again";
}

}  // namespace
}  // namespace lantern::test
