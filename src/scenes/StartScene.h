// The start menu: an animated background with a pulsing light, the main buttons (new game,
// resume, settings, quit, more games), the confirmation before a new game replaces a save, and
// the settings group (screen mode and volume). The game scene loads behind it (AsyncLoadScene).
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"

namespace lantern {

class AsyncLoadScene;
class Button;
class Light2D;
class Slider;
class Text;
template <class T>
class FieldBinder;

class StartScene : public Component {
public:
    // The background; its child 3 is the layer shifted by `length`.
    Ref<GameObject> backGround;
    Ref<AsyncLoadScene> asyncLoadScene;
    // Shown once the game scene and the content tables are ready; holds new game and resume.
    Ref<GameObject> loadCompletePanel;
    Ref<GameObject> buttonPanel1;
    Ref<Button> startGameBtn;
    Ref<Button> resumeBtn;
    Ref<Button> setBtn;
    Ref<Button> quitBtn;
    Ref<Button> moreBtn;
    // Child 0 confirms the new game, child 1 cancels.
    Ref<GameObject> newGamePanel;
    Ref<GameObject> buttonPanel2;
    Ref<Button> fullScreenBtn;
    Ref<Button> windowingBtn;
    Ref<Button> volumeBtn;
    Ref<Slider> volumeSlider;
    Ref<Button> goBackBtn;
    Ref<Light2D> light1;
    // Tells the player that a save or the settings could not be read (shown only then).
    Ref<Text> saveNotice;
    // Degrees; drives the background's drift.
    float angle = 0.0f;
    // Offset of background layer 3.
    float length = 0.0f;

    static constexpr const char* kSaveGameKey = "SaveGame";
    static constexpr const char* kCharterKey = "Charter";
    // What 继续游戏 says at once while the game scene opens.
    static constexpr const char* kResumingText = "正在读取存档……";
    static constexpr const char* kNoSaveText = "还没有存档，这就开始新游戏……";
    // Distance of the volume slider below the volume button, in canvas units.
    static constexpr float kSliderBelow = 80.0f;

    // The button actions.
    void MoreGames();
    void Resume();
    void NewGame();
    void ConfirmNewGame();
    void CancelNewGame();
    void OpenSettings();
    void Quit();
    void FullScreen();
    void Windowing();
    void ToggleVolume();
    void SetVolume(float value);
    void GoBack();

    // The load-complete panel is on screen (new game and resume work only then).
    bool IsLoadComplete() const;

    static void Bind(FieldBinder<StartScene>& b);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Lets the game scene open and silences the menu music.
    void EnterGame();

    TweenHandle lightLoop_;
    SequenceHandle driftLoop_;
};

}  // namespace lantern
