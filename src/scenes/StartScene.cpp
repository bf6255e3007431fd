// The start menu's buttons, its settings group and its moving background.
#include "scenes/StartScene.h"

#include <cmath>

#include "audio/AudioManager.h"
#include "platform/app/Device.h"
#include "platform/app/Engine.h"
#include "platform/render/Light2D.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/AsyncLoadScene.h"
#include "scenes/PlayerSettings.h"
#include "scenes/ReadingSettingsButtons.h"
#include "scenes/StartHook.h"
#include "services/BuildSettings.h"
#include "services/UmengManager.h"
#include "state/DataManager.h"

namespace lantern {

namespace {

// Shows one of three groups at a time, the main buttons, the new-game question or the settings,
// while asyncLoadScene gets the game scene ready. Starting and resuming do nothing until
// IsLoadComplete is true; EnterGame then lets the loaded scene open. What kind of game follows is
// left in the key-value store: a new game goes ahead with kSaveGameKey at 0, while Resume leaves
// the entry as it finds it. Start sets up two endless tween loops, and Update combines the value
// of one of them with its own angle to move the background.
constexpr int kConfirmChild = 0;
constexpr int kCancelChild = 1;
// Index of the background child that gets a movement of its own; Update moves it only when the
// background has at least four children.
constexpr int kDriftLayer = 3;
// One full turn of the background takes 360 / 40 = 9 seconds.
constexpr float kDegreesPerSecond = 40.0f;
constexpr float kDegToRad = 0.017453292f;

void SetShown(GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

template <class T>
GameObject* ObjectOf(const Ref<T>& component) {
    return component ? component->gameObject() : nullptr;
}

// Puts a UI object where its layout says before its position is read or changed (the layout is
// applied lazily, and the menu is enabled before its first frame is drawn).
GameObject* Laid(GameObject* object) {
    if (object)
        if (auto* rect = object->GetComponent<RectTransform>()) rect->Sync();
    return object;
}

// Null for a missing parent, an index past the last child or a child without a Button, so callers
// test the result. The question panel's buttons have no references of their own and are found by
// position: reordering its children would swap confirm and cancel.
Button* ButtonAt(GameObject* parent, int child) {
    if (!parent || child >= parent->childCount()) return nullptr;
    return parent->GetChild(child)->GetComponent<Button>();
}

}  // namespace

void StartScene::Awake() {
    if (moreBtn) moreBtn->onClick.SetListener([this] { MoreGames(); });
    if (resumeBtn) resumeBtn->onClick.SetListener([this] { Resume(); });
    if (startGameBtn) startGameBtn->onClick.SetListener([this] { NewGame(); });
    if (Button* confirm = ButtonAt(newGamePanel.get(), kConfirmChild))
        confirm->onClick.SetListener([this] { ConfirmNewGame(); });
    if (Button* cancel = ButtonAt(newGamePanel.get(), kCancelChild))
        cancel->onClick.SetListener([this] { CancelNewGame(); });
    if (setBtn) setBtn->onClick.SetListener([this] { OpenSettings(); });
    if (quitBtn) quitBtn->onClick.SetListener([this] { Quit(); });
    if (fullScreenBtn) fullScreenBtn->onClick.SetListener([this] { FullScreen(); });
    if (windowingBtn) windowingBtn->onClick.SetListener([this] { Windowing(); });
    if (volumeBtn) volumeBtn->onClick.SetListener([this] { ToggleVolume(); });
    if (volumeSlider) volumeSlider->onValueChanged.SetListener([this](float v) { SetVolume(v); });
    if (goBackBtn) goBackBtn->onClick.SetListener([this] { GoBack(); });
    FocusScope::Add(buttonPanel1.get(), [this] {
        return std::vector<Selectable*>{startGameBtn.get(), resumeBtn.get(), setBtn.get(),
                                        quitBtn.get(), moreBtn.get()};
    });
    FocusScope::Add(
        newGamePanel.get(),
        [this] {
            return std::vector<Selectable*>{ButtonAt(newGamePanel.get(), kConfirmChild),
                                            ButtonAt(newGamePanel.get(), kCancelChild)};
        },
        [this] { CancelNewGame(); });
    FocusScope::Add(
        buttonPanel2.get(),
        [this] {
            std::vector<Selectable*> rows{fullScreenBtn.get(), windowingBtn.get(), volumeBtn.get(),
                                          volumeSlider.get()};
            // Same order as in the pause menu: mode buttons, volume, reading rows, then back.
            for (Selectable* row : ReadingSettingsButtons::Rows(buttonPanel2.get()))
                rows.push_back(row);
            rows.push_back(goBackBtn.get());
            return rows;
        },
        [this] { GoBack(); });
}

// The listeners capture this object, so they are taken off the buttons, the question panel's two
// and the slider before it goes away.
void StartScene::OnDestroy() {
    for (const Ref<Button>* b : {&moreBtn, &resumeBtn, &startGameBtn, &setBtn, &quitBtn,
                                 &fullScreenBtn, &windowingBtn, &volumeBtn, &goBackBtn})
        if (*b) (*b)->onClick.RemoveAllListeners();
    for (int child : {kConfirmChild, kCancelChild})
        if (Button* b = ButtonAt(newGamePanel.get(), child)) b->onClick.RemoveAllListeners();
    if (volumeSlider) volumeSlider->onValueChanged.RemoveAllListeners();
}

void StartScene::OnEnable() {
    SetShown(ObjectOf(fullScreenBtn), false);
    SetShown(ObjectOf(windowingBtn), false);
    // The order matters: the volume button moves to the hidden windowing button's place first, and
    // the slider's place is then worked out from the button's new position.
    GameObject* volume = Laid(ObjectOf(volumeBtn));
    if (GameObject* windowed = Laid(ObjectOf(windowingBtn)); volume && windowed)
        volume->SetPosition(windowed->position());
    if (GameObject* slider = Laid(ObjectOf(volumeSlider)); slider && volume) {
        // Below the button in the button's own layout units, whatever the canvas scale.
        glm::vec3 below = volume->localPosition() - glm::vec3(0.0f, kSliderBelow, 0.0f);
        // The offset is taken in the parent's space, but SetPosition takes a world position, so
        // the parent converts it. Under an unrotated parent scaled by 2, the slider ends up 2 *
        // kSliderBelow lower in world units. With no parent, local and world are the same.
        GameObject* parent = volume->parent();
        slider->SetPosition(parent ? parent->TransformPoint(below) : below);
    }
    // Notifying here would run SetVolume and store an entry for a player who never chose a volume,
    // which PlayerSettings reports as none.
    if (volumeSlider)
        if (AudioManager* audio = AudioManager::Instance())
            volumeSlider->SetValueWithoutNotify(audio->audioSEVolume);
}

void StartScene::Start() {
    if (Text* notice = saveNotice.get()) {
        // An empty text means there is nothing to tell, and the notice object is then hidden.
        notice->text = DataManager::SavesNotice();
        notice->gameObject()->SetActive(!notice->text.empty());
    }
    if (Light2D* light = light1.get()) {
        // The tween holds a Ref and tests it at each step, so a step that comes after the light is
        // gone does nothing.
        Ref<Light2D> target(light);
        auto setIntensity = [target](float v) {
            if (target) target->intensity = v;
        };
        // Intensity goes from 1.3 to 1.5 and back, 0.8 s each way, so a pulse lasts 1.6 s. The
        // second half starts where the first ends, and the loop repeats without a jump.
        auto pulse = Tweens::Sequence();
        pulse->Append(Tweens::FromTo(setIntensity, 1.3f, 1.5f, 0.8f)->SetEase(Ease::Linear))
            ->Append(Tweens::FromTo(setIntensity, 1.5f, 1.3f, 0.8f)->SetEase(Ease::Linear))
            ->SetLoops(-1)
            ->SetTarget(light);
        lightLoop_ = pulse;
    }
    auto setLength = [this](float v) { length = v; };
    // A cycle of 3 s: length rises to 0.1 in one second, falls back to 0 in the next, and the
    // third tween, from 0 to 0, is a one-second rest.
    driftLoop_ = Tweens::Sequence();
    driftLoop_->Append(Tweens::FromTo(setLength, 0.0f, 0.1f, 1.0f)->SetEase(Ease::Linear))
        ->Append(Tweens::FromTo(setLength, 0.1f, 0.0f, 1.0f)->SetEase(Ease::Linear))
        ->Append(Tweens::FromTo(setLength, 0.0f, 0.0f, 1.0f)->SetEase(Ease::Linear))
        ->SetLoops(-1)
        ->SetTarget(this);
}

void StartScene::Update() {
    // Wrapping keeps the angle small, so it does not lose float precision while the menu stays
    // open. At 359.5 degrees a frame of 0.02 s adds 0.8, giving 360.3, which becomes 0.3.
    angle = std::fmod(angle + Engine::Get().time().deltaTime() * kDegreesPerSecond, 360.0f);
    if (GameObject* background = backGround.get()) {
        float radians = angle * kDegToRad;
        // An ellipse around the origin, wider than it is high: 0 degrees gives (0.1, 0) and 90
        // degrees gives about (0, 0.06).
        background->SetPosition({std::cos(radians) * 0.1f, std::sin(radians) * 0.06f, 0.0f});
        // This child drifts relative to the background, on top of the ellipse: at the peak length
        // of 0.1 it sits at (0.06, 0.04).
        if (background->childCount() > kDriftLayer)
            background->GetChild(kDriftLayer)
                ->SetLocalPosition({length * 0.6f, length * 0.4f, 0.0f});
    }
    // A developer start passes the menu as soon as the game scene may open.
    if (StartHook::SkipMenus() && IsLoadComplete() && asyncLoadScene &&
        !asyncLoadScene->ActivationAllowed())
        Resume();
}

// When loadCompletePanel is set, its active flag alone decides; the loader is asked only without
// it. With neither, the answer is false and the game cannot be entered.
bool StartScene::IsLoadComplete() const {
    if (GameObject* panel = loadCompletePanel.get()) return panel->activeSelf();
    return asyncLoadScene && asyncLoadScene->IsReady();
}

// Callers check IsLoadComplete and write their store entries first, because the game scene may
// open once activation is allowed.
void StartScene::EnterGame() {
    if (asyncLoadScene) asyncLoadScene->AllowActivation();
    // Taking the clip away ends the menu's music.
    if (AudioManager* audio = AudioManager::Instance())
        if (AudioSource* music = audio->bgm.get()) music->SetClip(nullptr);
}

void StartScene::MoreGames() {
    Device::OpenURL(BuildSettings::Current().storePageUrl);
}

// Also called by Update for a developer start. With kSaveGameKey at 0 only the notice differs; the
// game scene opens all the same.
void StartScene::Resume() {
    if (!IsLoadComplete()) return;
    // The game scene takes a moment to open: say at once what is coming.
    if (Text* notice = saveNotice.get()) {
        notice->text = KeyValueStore::Get().GetInt(kSaveGameKey) != 0 ? kResumingText : kNoSaveText;
        notice->gameObject()->SetActive(true);
    }
    EnterGame();
    UmengManager::Instance()->Event("resume_game");
}

void StartScene::NewGame() {
    if (!IsLoadComplete()) return;
    KeyValueStore& prefs = KeyValueStore::Get();
    if (prefs.GetInt(kSaveGameKey) != 0) {
        // A game can be resumed: ask before it is replaced.
        SetShown(buttonPanel1.get(), false);
        SetShown(newGamePanel.get(), true);
        return;
    }
    // Clears a chapter change still pending from an earlier game, which would otherwise bring up
    // the end-of-chapter panel in the new one.
    prefs.SetInt(kCharterKey, 0);
    EnterGame();
    UmengManager::Instance()->Event("start_game");
}

// The yes to the question NewGame asks. Until this runs nothing has been written, so cancelling
// leaves the resumable game as it was.
void StartScene::ConfirmNewGame() {
    if (!IsLoadComplete()) return;
    KeyValueStore& prefs = KeyValueStore::Get();
    // Both entries are reset before EnterGame, so the game scene finds no game to resume and no
    // pending chapter.
    prefs.SetInt(kSaveGameKey, 0);
    prefs.SetInt(kCharterKey, 0);
    EnterGame();
    UmengManager::Instance()->Event("start_game");
}

void StartScene::CancelNewGame() {
    SetShown(newGamePanel.get(), false);
    SetShown(buttonPanel1.get(), true);
}

void StartScene::OpenSettings() {
    SetShown(buttonPanel1.get(), false);
    SetShown(buttonPanel2.get(), true);
}

void StartScene::Quit() {
    Device::Quit();
}

void StartScene::FullScreen() {
    PlayerSettings::SetScreenMode(true);
    SetShown(ObjectOf(windowingBtn), true);
    SetShown(ObjectOf(fullScreenBtn), false);
    SetShown(ObjectOf(volumeSlider), false);
}

void StartScene::Windowing() {
    PlayerSettings::SetScreenMode(false);
    SetShown(ObjectOf(fullScreenBtn), true);
    SetShown(ObjectOf(windowingBtn), false);
    SetShown(ObjectOf(volumeSlider), false);
}

void StartScene::ToggleVolume() {
    if (GameObject* slider = ObjectOf(volumeSlider)) slider->SetActive(!slider->activeSelf());
}

// Applies the value at once and stores it, so it is heard while the slider moves and comes back at
// the next start.
void StartScene::SetVolume(float value) {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetVolumeBySlider(value);
    PlayerSettings::StoreVolume(value);
}

// Folds the slider away as well, so that ToggleVolume's next click opens it.
void StartScene::GoBack() {
    SetShown(buttonPanel1.get(), true);
    SetShown(buttonPanel2.get(), false);
    SetShown(ObjectOf(volumeSlider), false);
}

void StartScene::Bind(FieldBinder<StartScene>& b) {
    b.Field("backGround", &StartScene::backGround);
    b.Field("asyncLoadScene", &StartScene::asyncLoadScene);
    b.Field("loadCompletePanel", &StartScene::loadCompletePanel);
    b.Field("buttonPanel1", &StartScene::buttonPanel1);
    b.Field("startGameBtn", &StartScene::startGameBtn);
    b.Field("resumeBtn", &StartScene::resumeBtn);
    b.Field("setBtn", &StartScene::setBtn);
    b.Field("quitBtn", &StartScene::quitBtn);
    b.Field("moreBtn", &StartScene::moreBtn);
    b.Field("newGamePanel", &StartScene::newGamePanel);
    b.Field("buttonPanel2", &StartScene::buttonPanel2);
    b.Field("fullScreenBtn", &StartScene::fullScreenBtn);
    b.Field("windowingBtn", &StartScene::windowingBtn);
    b.Field("volumeBtn", &StartScene::volumeBtn);
    b.Field("volumeSlider", &StartScene::volumeSlider);
    b.Field("goBackBtn", &StartScene::goBackBtn);
    b.Field("light1", &StartScene::light1);
    b.Field("saveNotice", &StartScene::saveNotice);
    // These two are plain numbers, not references: Update goes on from whatever angle is set,
    // while the drift loop overwrites length once it runs.
    b.Field("angle", &StartScene::angle);
    b.Field("length", &StartScene::length);
}

LANTERN_COMPONENT(StartScene)

}  // namespace lantern
