// The pause menu's reading rows: the text speed and auto-advance buttons by tap and by keys, each
// labelled with the setting as it is and storing the change at once.
#include <gtest/gtest.h>

#include "PauseMenuFixture.h"
#include "panels/UIManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/ReadingSettingsButtons.h"
#include "scenes/SettingPanel.h"
#include "state/ReadingSettings.h"

namespace lantern::test {
namespace {

// Works the two reading rows in the pause menu's settings group, by taps and by keys, and checks
// both the label a row shows and the value it stores. Each test opens the menu with Escape, Down
// and Return, which brings up panel2 with the focus on the volume button. The rows must be on
// screen before they are tapped or focused, so the opening keys come first.
class ReadingRowsTest : public PauseMenuFixture {
protected:
    void SetUp() override {
        PauseMenuFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // a null menu would be dereferenced on the next line.
        if (HasFatalFailure()) return;
        rows = menu->panel2->GetComponent<ReadingSettingsButtons>();
        ASSERT_NE(rows, nullptr);
    }
    // The label is read from the button's first child, so the Text must stay child 0.
    static std::string Label(const Ref<Button>& button) {
        return button->gameObject()->GetChild(0)->GetComponent<Text>()->text;
    }
    // Taps the middle of the button's rectangle as it is laid out now, then runs a frame before
    // the caller reads the result. A failed ASSERT here leaves only this helper, not the test.
    void TapOn(const Ref<Button>& button) {
        ASSERT_TRUE(button->gameObject()->activeInHierarchy());
        Tap(button->gameObject()->GetComponent<RectTransform>()->screenRect().center());
        Frame();
    }

    ReadingSettingsButtons* rows = nullptr;
};

TEST_F(ReadingRowsTest, TapsStepTheSpeedRoundAndTurnAutoAdvanceOnAndOff) {
    Keys({Key::Escape, Key::Down, Key::Return});
    ASSERT_TRUE(menu->panel2->activeInHierarchy());
    EXPECT_EQ(Label(rows->textSpeedBtn), "文字速度：标准");
    EXPECT_EQ(Label(rows->autoAdvanceBtn), "自动播放：关");
    const char* names[] = {"很快", "瞬间", "慢", "标准", "快"};
    // Pairs with names by index and starts after the first tap has stored 2. The five taps then
    // give 3, 4, 0, 1, 2: at i = 2 the speed wraps from 4 to 0.
    const int speeds[] = {3, 4, 0, 1, 2};
    TapOn(rows->textSpeedBtn);  // standard to fast
    // The fallback is -1 because 0 is a valid speed, so a value that was never stored cannot pass
    // for one.
    EXPECT_EQ(prefs.GetInt(ReadingSettings::kTextSpeedKey, -1), 2);
    for (int i = 0; i < 5; ++i) {
        Seconds(0.3f);
        TapOn(rows->textSpeedBtn);
        EXPECT_EQ(Label(rows->textSpeedBtn), std::string("文字速度：") + names[i]);
        EXPECT_EQ(prefs.GetInt(ReadingSettings::kTextSpeedKey, -1), speeds[i]);
    }
    TapOn(rows->autoAdvanceBtn);
    EXPECT_EQ(Label(rows->autoAdvanceBtn), "自动播放：开");
    EXPECT_TRUE(ReadingSettings::AutoAdvance());
    Seconds(0.3f);
    TapOn(rows->autoAdvanceBtn);
    EXPECT_EQ(Label(rows->autoAdvanceBtn), "自动播放：关");
    EXPECT_FALSE(ReadingSettings::AutoAdvance());
}

TEST_F(ReadingRowsTest, TheRowsComeAfterTheVolumeByKeysAndEnterChangesThem) {
    Keys({Key::Escape, Key::Down, Key::Return});
    ASSERT_EQ(FocusScope::Top()->focused(), menu->volumeBtn.get());
    Keys({Key::Down});
    EXPECT_EQ(FocusScope::Top()->focused(), rows->textSpeedBtn.get())
        << "the hidden slider skipped";
    Keys({Key::Return});
    // Nothing was stored before, so one step from the standard speed, 1, gives 2.
    EXPECT_EQ(ReadingSettings::TextSpeed(), 2);
    Keys({Key::PadDown, Key::PadA});
    EXPECT_TRUE(ReadingSettings::AutoAdvance());
    EXPECT_EQ(Label(rows->autoAdvanceBtn), "自动播放：开");
    Keys({Key::Down});
    EXPECT_EQ(FocusScope::Top()->focused(), menu->goBackBtn.get());
}

TEST_F(ReadingRowsTest, TheLabelsShowTheStoredSettingsWhenTheGroupOpens) {
    // Written straight to the store, past the buttons, so the labels can be right only if they are
    // read from the store by the time the group shows.
    prefs.SetInt(ReadingSettings::kTextSpeedKey, 4);
    prefs.SetInt(ReadingSettings::kAutoAdvanceKey, 1);
    Keys({Key::Escape, Key::Down, Key::Return});
    EXPECT_EQ(Label(rows->textSpeedBtn), "文字速度：瞬间");
    EXPECT_EQ(Label(rows->autoAdvanceBtn), "自动播放：开");
}

}  // namespace
}  // namespace lantern::test
