// F11 switches the window between its two modes and keeps the choice for the next start.
#include <gtest/gtest.h>

#include "platform/app/App.h"
#include "platform/app/Window.h"
#include "platform/storage/KeyValueStore.h"
#include "scenes/PlayerSettings.h"
#include "scenes/ScreenModeKey.h"
#include "support/EngineFixture.h"

namespace lantern::test {
namespace {

// Presses F11 in a headless app with a real window and checks the window mode, the engine's screen
// size and the stored choice after each press.
class ScreenModeKeyTest : public EngineFixture {};

TEST_F(ScreenModeKeyTest, F11SwitchesTheModeBothWaysAndKeepsIt) {
    App::Options o;
    o.headless = true;
    App app(*engine, o);
    // Without a GL context there is no renderer, so the test is skipped rather than failed.
    if (!app.renderer()) GTEST_SKIP() << "no GL context";
    GameObject::Create("Keys")->AddComponent<ScreenModeKey>();
    Window* window = Window::Current();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->fullscreen());

    PressKey(Key::F11);
    EXPECT_TRUE(window->fullscreen());
    EXPECT_EQ(engine->screenSize(), glm::ivec2(1920, 1080));
    // The optional tells a stored choice from none, so a stored false still differs from nothing
    // stored.
    EXPECT_EQ(PlayerSettings::FullScreen(), std::optional<bool>(true));

    PressKey(Key::Space);
    EXPECT_TRUE(window->fullscreen()) << "another key changes nothing";

    PressKey(Key::F11);
    EXPECT_FALSE(window->fullscreen());
    EXPECT_EQ(engine->screenSize(), glm::ivec2(1280, 720));
    EXPECT_EQ(PlayerSettings::FullScreen(), std::optional<bool>(false));
    // Removes the stored mode so that it does not carry over into a later test.
    KeyValueStore::Get().DeleteKey(PlayerSettings::kScreenModeKey);
}

}  // namespace
}  // namespace lantern::test
