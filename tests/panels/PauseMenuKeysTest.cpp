// The pause menu by keys and pad alone: Escape or pad Start opens and closes it, the arrows and
// Enter reach the settings (the volume slider by Left / Right) and the save slots, and each back
// key returns one step; an empty slot's clear cannot be pressed.
#include <gtest/gtest.h>

#include <vector>

#include "PauseMenuFixture.h"
#include "panels/GameDataPanel.h"
#include "panels/UIManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Slider.h"
#include "scenes/SettingPanel.h"

namespace lantern::test {
namespace {

class PauseMenuKeysTest : public PauseMenuFixture {
protected:
    bool Shown(const Ref<GameObject>& o) const { return o && o->activeInHierarchy(); }
    template <class T>
    bool Shown(const Ref<T>& c) const {
        return c && c->gameObject()->activeInHierarchy();
    }
};

TEST_F(PauseMenuKeysTest, EscapeOpensTheMenuWithItsFocusShownAndEachBackKeyClosesIt) {
    for (Key back : {Key::Escape, Key::Backspace, Key::PadB}) {
        SCOPED_TRACE(int(back));
        Keys({Key::Escape});
        ASSERT_TRUE(hud->IsSettingShown());
        EXPECT_TRUE(FocusScope::keyboardMode()) << "opened by a key, the focus shows at once";
        EXPECT_EQ(FocusScope::Top()->focused(), menu->continueBtn.get());
        Keys({back});
        EXPECT_FALSE(hud->IsSettingShown());
        EXPECT_EQ(engine->time().timeScale(), 1.0f);
    }
}

TEST_F(PauseMenuKeysTest, PadStartClosesTheMenuFromItsFirstPageAndItsSettings) {
    struct Case {
        const char* page;
        std::vector<Key> reach;
    } cases[] = {{"first page", {}}, {"settings", {Key::PadDown, Key::PadA}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        Keys({Key::PadStart});
        ASSERT_TRUE(hud->IsSettingShown());
        EXPECT_EQ(engine->time().timeScale(), 0.0f);
        for (Key key : c.reach) Keys({key});
        Keys({Key::PadStart});
        EXPECT_FALSE(hud->IsSettingShown()) << "Start plays on";
        EXPECT_EQ(engine->time().timeScale(), 1.0f);
        Seconds(FocusScope::kSettleSeconds);
        EXPECT_FALSE(hud->IsSettingShown()) << "and the same key does not open it again";
    }
}

TEST_F(PauseMenuKeysTest, TheSettingsAndTheVolumeSliderByArrowsAndEnter) {
    Keys({Key::Escape, Key::Down, Key::Return});
    ASSERT_TRUE(Shown(menu->panel2));
    EXPECT_FALSE(Shown(menu->panel1));
    Keys({Key::Return});  // the volume button shows the slider
    ASSERT_TRUE(Shown(menu->volumeSlider));
    const float before = menu->volumeSlider->value();
    Keys({Key::Down, Key::Left, Key::Left});
    const float lowered = menu->volumeSlider->value();
    EXPECT_LT(lowered, before);
    Keys({Key::PadRight});
    EXPECT_GT(menu->volumeSlider->value(), lowered);
    Keys({Key::Escape});
    EXPECT_TRUE(Shown(menu->panel1)) << "back one step, not out of the menu";
    EXPECT_TRUE(hud->IsSettingShown());
}

TEST_F(PauseMenuKeysTest, TheSaveSlotsByKeysWithAnEmptySlotsClearDisabled) {
    Keys({Key::Escape, Key::Down, Key::Down, Key::Return});
    GameDataPanel* slots = menu->gameDataPanel.get();
    ASSERT_TRUE(Shown(slots->dataPanel));
    Keys({Key::Return});  // slot 1, empty
    ASSERT_TRUE(Shown(slots->selectPanel));
    Button* clear = slots->selectPanel->GetChild(2)->GetComponent<Button>();
    EXPECT_FALSE(clear->IsInteractable());
    // Down from load skips the clear it cannot press, to the way back.
    Keys({Key::Down, Key::Down});
    EXPECT_EQ(FocusScope::Top()->focused(),
              slots->selectPanel->GetChild(3)->GetComponent<Button>());
    Keys({Key::PadB});
    EXPECT_TRUE(Shown(slots->dataPanel));
    Keys({Key::Backspace});
    EXPECT_FALSE(Shown(slots->dataPanel));
    EXPECT_TRUE(Shown(menu->panel1));
}

}  // namespace
}  // namespace lantern::test
