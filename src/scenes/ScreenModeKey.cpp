// The full-screen key.
#include "scenes/ScreenModeKey.h"

#include "platform/app/Engine.h"
#include "platform/app/Window.h"
#include "platform/input/Input.h"
#include "platform/res/ComponentRegistry.h"
#include "scenes/PlayerSettings.h"

namespace lantern {

// Toggles on F11 by asking PlayerSettings for the opposite of the window's own present mode, so no
// separate flag can drift from it.
void ScreenModeKey::Update() {
    if (!Engine::Get().input().GetKeyDown(Key::F11)) return;
    if (Window* window = Window::Current()) PlayerSettings::SetScreenMode(!window->fullscreen());
}

LANTERN_COMPONENT(ScreenModeKey)

}  // namespace lantern
