// The HUD: the screen-space layer of the game scene and the registry through which every panel is
// reached (walk buttons, use button, bag, close-up page, puzzle host, hints, pause menu, the
// map-change mask, the notices). Adapts the camera to the screen's shape, opens the pause menu
// (also from Escape), draws the tap effect and offers the speed-up for a rewarded video.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "core/Singleton.h"
#include "events/EventActions.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Ref.h"

namespace lantern {

class Button;
class Image;
class Text;
class ItemPanel;
class PagePanel;
class MiniGamePanel;
class TipsPanel;
template <class T>
class FieldBinder;

// It is the event engine's HUD, and reaches the close-up page, the puzzle host and the bag for it.
class UIManager : public Singleton<UIManager>,
                  public actions::Hud,
                  public actions::Page,
                  public actions::PuzzleHost,
                  public actions::Bag {
public:
    Ref<Button> quickenBtn;
    Ref<GameObject> quickenPanel;
    Ref<Button> identifyBtn;
    Ref<Button> setBtn;
    Ref<GameObject> settingPanel;
    // Child 0: "cannot open now", child 1: "saved", child 2: "no video now"; normally transparent.
    Ref<GameObject> infoTipsPanel;
    // Child 0 the left walk button, child 1 the right one.
    Ref<GameObject> mobilePanel;
    // Use-button icons: icon k is entry k-1; entry 4 is "use the selected item".
    std::vector<SpritePtr> images;
    Ref<Button> eventBtn2;
    Ref<Image> switchMapMask;
    Ref<GameObject> mainPanel;
    Ref<ItemPanel> itemPanel;
    Ref<PagePanel> pagePanel;
    Ref<MiniGamePanel> miniGamePanel;
    Ref<TipsPanel> tipsPanel;
    Ref<Text> testText;
    Ref<Button> testBtn;
    Ref<Text> testText2;
    Ref<Button> testBtn2;
    // The group holding the developer test controls; kept only with `debugControls`, removed
    // otherwise. Its steppers change the numbers in testText / testText2 by one.
    Ref<GameObject> debugPanel;
    Ref<Button> testDown;
    Ref<Button> testUp;
    Ref<Button> testDown2;
    Ref<Button> testUp2;
    // Closes the speed-up offer without watching a video.
    Ref<Button> quickenCloseBtn;

    // Set by the program when it runs with --debug, before the game scene loads.
    inline static bool debugControls = false;

    void OpenSettingPanel();
    void AdDisplayFailTips();
    void UIAdaptation();

    // Fades notice `child` of infoTipsPanel (with everything drawn below it) to alpha 1 over
    // 1.5 s and back to 0 over 1.5 s in real time. A notice already showing is not restarted.
    void FlashNotice(int child);
    // The notice is visible or fading.
    bool IsNoticeShowing(int child) const;

    // Shows the use button with icon `icon` (1-based) and `onClick` as its only handler.
    void ShowUseButton(int icon, std::function<void()> onClick);
    void HideUseButton();
    // The page panel / the puzzle host is shown.
    bool IsPageShown() const;
    bool IsMiniGameShown() const;
    bool IsSettingShown() const;
    bool IsMaskShown() const;

    static void Bind(FieldBinder<UIManager>& b);

    GameObject* DialogParent() override;
    Image* MapChangeMask() override;
    void ShowMainPanel() override;
    bool PageShown() const override;
    int PageListIndex() const override;
    GameObject* PageRoot() override;
    void OpenPage(int pageIndex) override;
    void HidePage() override;
    void OpenPuzzle(int miniGameIndex) override;
    void GiveItem(int itemIndex) override;
    void TakeItem(int itemIndex, bool closeBag) override;

    void Update() override;
    void OnDestroy() override;

protected:
    void OnSingletonAwake() override;

private:
    void WireDebugControls();
    void SpawnClickEffect(glm::vec2 screen);
    GameObject* Notice(int child) const;

    std::optional<float> sceneCameraSize_;  // the camera's size as the scene set it
};

}  // namespace lantern
