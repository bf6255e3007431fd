// The pause menu's buttons, the save notice, and the screen mode and volume it keeps.
#include "scenes/SettingPanel.h"

#include "audio/AudioManager.h"
#include "core/GameManager.h"
#include "events/EventManager.h"
#include "panels/GameDataPanel.h"
#include "panels/UIManager.h"
#include "platform/app/Engine.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Slider.h"
#include "scenes/PlayerSettings.h"
#include "scenes/ReadingSettingsButtons.h"
#include "state/DataManager.h"

namespace lantern {

namespace {

// Runs the pause menu as three pages, panel1, panel2 and the slot panel, by switching their active
// flags. Awake wires the controls, the slot panel's two callbacks and a focus scope for each of
// the first two pages; OnEnable prepares the settings page whenever the menu appears. The menu is
// left through Close, which goes back to play, or through Return, which loads the start menu, and
// both set the time scale back to 1.
constexpr int kSavedNotice = 1;

// Accepts null, so the handlers can pass an unset reference, and skips SetActive when the object
// is already in the wanted state.
void SetShown(GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

template <class T>
GameObject* ObjectOf(const Ref<T>& component) {
    return component ? component->gameObject() : nullptr;
}

// Writes slot 0, the slot the end-of-chapter panel also saves to; does nothing without a game
// manager or its data manager.
void SaveSlotZero() {
    if (GameManager* gm = GameManager::Instance(); gm && gm->dataManager)
        gm->dataManager->SaveGame(0);
}

}  // namespace

void SettingPanel::Awake() {
    if (continueBtn) continueBtn->onClick.SetListener([this] { Continue(); });
    if (setBtn) setBtn->onClick.SetListener([this] { OpenSettings(); });
    if (saveBtn) saveBtn->onClick.SetListener([this] { Save(); });
    if (returnBtn) returnBtn->onClick.SetListener([this] { Return(); });
    if (dataBtn) dataBtn->onClick.SetListener([this] { OpenSaveSlots(); });
    if (fullScreenBtn) fullScreenBtn->onClick.SetListener([this] { FullScreen(); });
    if (windowingBtn) windowingBtn->onClick.SetListener([this] { Windowing(); });
    if (volumeBtn) volumeBtn->onClick.SetListener([this] { ToggleVolume(); });
    if (goBackBtn) goBackBtn->onClick.SetListener([this] { GoBack(); });
    if (volumeSlider)
        volumeSlider->onValueChanged.SetListener([](float v) {
            if (AudioManager* audio = AudioManager::Instance()) audio->SetVolumeBySlider(v);
            PlayerSettings::StoreVolume(v);
        });
    if (gameDataPanel) {
        // Closing the slot panel leads back to the first page, the one OpenSaveSlots hid.
        gameDataPanel->onClose = [this] {
            SetShown(ObjectOf(gameDataPanel), false);
            SetShown(panel1.get(), true);
        };
        // Once a game has been loaded the whole menu closes, which also lets time run again.
        gameDataPanel->onGameLoaded = [this] { Close(); };
    }
    FocusScope* menu = FocusScope::Add(
        panel1.get(),
        [this] {
            return std::vector<Selectable*>{continueBtn.get(), setBtn.get(), dataBtn.get(),
                                            saveBtn.get(), returnBtn.get()};
        },
        [this] { Close(); });
    FocusScope* settings = FocusScope::Add(
        panel2.get(),
        [this] {
            std::vector<Selectable*> rows{fullScreenBtn.get(), windowingBtn.get(), volumeBtn.get(),
                                          volumeSlider.get()};
            // The reading rows go between the volume slider and the back button: 4 + 2 + 1 = 7
            // entries, or 5 when panel2 has no such rows.
            for (Selectable* row : ReadingSettingsButtons::Rows(panel2.get())) rows.push_back(row);
            rows.push_back(goBackBtn.get());
            return rows;
        },
        [this] { GoBack(); });
    // Start paused the game and Start plays on, from the menu's first page or its settings.
    for (FocusScope* scope : {menu, settings})
        if (scope) scope->onStart = [this] { Close(); };
}

void SettingPanel::OnDestroy() {
    for (const Ref<Button>* b :
         {&continueBtn, &setBtn, &saveBtn, &returnBtn, &fullScreenBtn, &windowingBtn, &dataBtn})
        if (*b) (*b)->onClick.RemoveAllListeners();
}

void SettingPanel::OnEnable() {
    SetShown(ObjectOf(fullScreenBtn), false);
    SetShown(ObjectOf(windowingBtn), false);
    // The volume button takes the place of the windowing button, which has just been hidden.
    if (volumeBtn && windowingBtn)
        volumeBtn->gameObject()->SetPosition(windowingBtn->gameObject()->position());
    // Set without notifying, because the slider's listener would otherwise store a volume the
    // player did not choose.
    if (volumeSlider)
        if (AudioManager* audio = AudioManager::Instance())
            volumeSlider->SetValueWithoutNotify(audio->audioSEVolume);
}

// Puts the pages back to panel1 as well as hiding the menu, so the next opening starts on the
// first page whichever one was left.
void SettingPanel::Close() {
    SetShown(gameObject(), false);
    SetShown(panel1.get(), true);
    SetShown(panel2.get(), false);
    SetShown(ObjectOf(gameDataPanel), false);
    // The HUD set the scale to 0 when it opened the menu; without this line the game would stay
    // frozen.
    Engine::Get().time().SetTimeScale(1.0f);
}

void SettingPanel::Continue() {
    Close();
}

void SettingPanel::Save() {
    SaveSlotZero();
    Close();
    // The notice belongs to the HUD and not to this object, so it can be shown after the menu is
    // hidden.
    if (UIManager* hud = UIManager::Instance()) hud->FlashNotice(kSavedNotice);
}

// Saves while the game scene is still loaded. Close is not called on this path, so the time scale,
// which belongs to the engine and not to the scene, is restored here before the start menu loads.
void SettingPanel::Return() {
    SaveSlotZero();
    Engine::Get().time().SetTimeScale(1.0f);
    if (EventManager* events = EventManager::Current()) events->isFirst = true;
    Engine::Get().scenes().LoadScene("StartScene");
}

// Swaps the two mode buttons so that the one on show offers the other mode, and folds the volume
// slider away.
void SettingPanel::FullScreen() {
    PlayerSettings::SetScreenMode(true);
    SetShown(ObjectOf(windowingBtn), true);
    SetShown(ObjectOf(fullScreenBtn), false);
    SetShown(ObjectOf(volumeSlider), false);
}

void SettingPanel::Windowing() {
    PlayerSettings::SetScreenMode(false);
    SetShown(ObjectOf(fullScreenBtn), true);
    SetShown(ObjectOf(windowingBtn), false);
    SetShown(ObjectOf(volumeSlider), false);
}

void SettingPanel::OpenSettings() {
    SetShown(panel1.get(), false);
    SetShown(panel2.get(), true);
}

void SettingPanel::ToggleVolume() {
    if (GameObject* slider = ObjectOf(volumeSlider)) slider->SetActive(!slider->activeSelf());
}

// Hides the slider too, so the settings page opens next time with it folded.
void SettingPanel::GoBack() {
    SetShown(panel1.get(), true);
    SetShown(panel2.get(), false);
    SetShown(ObjectOf(volumeSlider), false);
}

void SettingPanel::OpenSaveSlots() {
    SetShown(panel1.get(), false);
    SetShown(ObjectOf(gameDataPanel), true);
    // Called once the slot panel has been made active.
    if (gameDataPanel) gameDataPanel->ShowSlots();
}

void SettingPanel::Bind(FieldBinder<SettingPanel>& b) {
    b.Field("panel1", &SettingPanel::panel1);
    b.Field("continueBtn", &SettingPanel::continueBtn);
    b.Field("setBtn", &SettingPanel::setBtn);
    b.Field("saveBtn", &SettingPanel::saveBtn);
    b.Field("returnBtn", &SettingPanel::returnBtn);
    b.Field("dataBtn", &SettingPanel::dataBtn);
    b.Field("gameDataPanel", &SettingPanel::gameDataPanel);
    b.Field("panel2", &SettingPanel::panel2);
    b.Field("fullScreenBtn", &SettingPanel::fullScreenBtn);
    b.Field("windowingBtn", &SettingPanel::windowingBtn);
    b.Field("volumeBtn", &SettingPanel::volumeBtn);
    b.Field("volumeSlider", &SettingPanel::volumeSlider);
    b.Field("goBackBtn", &SettingPanel::goBackBtn);
}

LANTERN_COMPONENT(SettingPanel)

}  // namespace lantern
