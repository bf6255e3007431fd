// The hint panel: answers the HUD's hint button with one picture, the hint of the open puzzle or
// else the current hint of the main story; seeing a hint costs a rewarded video the first time.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "state/SaveParticipant.h"

namespace lantern {

class Button;
class Image;
template <class T>
class FieldBinder;

class TipsPanel : public Component, public SaveParticipant {
public:
    Ref<Button> tipsPanelBtn;
    Ref<GameObject> tips;
    Ref<Button> showTipBtn;
    Ref<GameObject> isShowAds;
    Ref<GameObject> showTips;
    Ref<Image> tipsImage;
    Ref<GameObject> noTips;
    // Closes the hint window.
    Ref<Button> closeBtn;
    int tipIndex = 0;
    std::vector<int> miniGameTipsList;

    // The hint button: opens the window on the hint of the open puzzle, else on the current story
    // hint, else on "no hint now". Nothing while a story sequence or a blocking action runs.
    void LoadTips();
    // Shows the story hint / puzzle hint at position `index` of its table: the picture at once
    // when it has been paid for, otherwise the offer of a rewarded video.
    void GetTipsData(int index);
    void GetMiniGameTipsData(int index);

    void Save(SaveStage stage, GameData& data) override;
    void Restore(SaveStage stage, const GameData& data) override;
    void NewGame(SaveStage stage) override;

    static void Bind(FieldBinder<TipsPanel>& b);

    void Awake() override;
    // A window put away with the HUD (a scene that hides it) is closed, not kept for its return.
    void OnDisable() override;

private:
    // Shows one of the three views of the window.
    void ShowView(const Ref<GameObject>& view);
};

}  // namespace lantern
