// A HUD with its pause menu found, the focus model in pointer mode, and keys pressed with time
// enough for each screen to take a confirm: the ground of the pause menu's key and row tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "HudFixture.h"
#include "panels/UIManager.h"
#include "platform/ui/FocusScope.h"
#include "scenes/SettingPanel.h"

namespace lantern::test {

class PauseMenuFixture : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        FocusScope::SetKeyboardMode(false);
        hud = MakeHud();
        ASSERT_NE(hud, nullptr);
        Frame();
        menu = hud->settingPanel->GetComponent<SettingPanel>();
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override {
        FocusScope::SetKeyboardMode(false);
        HudFixture::TearDown();
    }
    // Each key pressed, with time enough for the screen to take a confirm.
    void Keys(std::initializer_list<Key> keys) {
        for (Key key : keys) {
            PressKey(key);
            Seconds(FocusScope::kSettleSeconds);
        }
    }

    UIManager* hud = nullptr;
    SettingPanel* menu = nullptr;
};

}  // namespace lantern::test
