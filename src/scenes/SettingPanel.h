// The pause menu of the game scene, opened by the HUD (which sets the time scale to 0). Its main
// group resumes, saves, opens the save slots and returns to the start menu; its settings group
// holds the screen modes, the volume slider and the reading rows (ReadingSettingsButtons).
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

class Button;
class Slider;
class GameDataPanel;
template <class T>
class FieldBinder;

class SettingPanel : public Component {
public:
    // The main group and its buttons.
    Ref<GameObject> panel1;
    Ref<Button> continueBtn;
    Ref<Button> setBtn;
    Ref<Button> saveBtn;
    Ref<Button> returnBtn;
    // Opens the save slots (the slot panel below) in place of the main group.
    Ref<Button> dataBtn;
    Ref<GameDataPanel> gameDataPanel;
    // The settings group and its controls.
    Ref<GameObject> panel2;
    Ref<Button> fullScreenBtn;
    Ref<Button> windowingBtn;
    Ref<Button> volumeBtn;
    Ref<Slider> volumeSlider;
    Ref<Button> goBackBtn;

    // Hides the menu and lets time run again.
    void Close();
    // The button actions.
    void Continue();
    void Save();
    void Return();
    void OpenSettings();
    void FullScreen();
    void Windowing();
    void ToggleVolume();
    void GoBack();
    void OpenSaveSlots();

    static void Bind(FieldBinder<SettingPanel>& b);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace lantern
