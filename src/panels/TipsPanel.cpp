// The hint panel: choosing the hint, the rewarded video that unlocks it, and the unlocked hints in
// the save slots.
#include "panels/TipsPanel.h"

#include <algorithm>
#include <string>

#include "content/ResManager.h"
#include "core/GameManager.h"
#include "events/EventManager.h"
#include "minigames/MiniGamePanel.h"
#include "platform/core/Log.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "services/ADManager.h"
#include "services/UmengManager.h"
#include "state/DataManager.h"
#include "state/GameData.h"

namespace lantern {

// Picks the hint that fits the player's present state and shows it, or offers a video that unlocks
// it. LoadTips searches the open puzzle's hints first and the story's second, then hands a list
// position to GetMiniGameTipsData or GetTipsData, and these choose one of three views through
// ShowView. A finished video records the unlock and switches the view. Story unlocks are a single
// number, tipIndex, while puzzle unlocks collect in miniGameTipsList, and each is saved at a stage
// of its own.
void TipsPanel::Awake() {
    if (tipsPanelBtn) tipsPanelBtn->onClick.SetListener([this] { LoadTips(); });
    if (closeBtn)
        closeBtn->onClick.SetListener([this] {
            if (tips) tips->SetActive(false);
        });
    FocusScope::Add(
        tips.get(),
        [this] {
            return std::vector<Selectable*>{showTipBtn.get(), closeBtn.get()};
        },
        [this] {
            // Presses the close button instead of hiding the panel directly, so key and tap take
            // the same path.
            if (closeBtn) closeBtn->Press();
        });
    if (GameManager* gm = GameManager::Instance(); gm && gm->dataManager) {
        // Registered once per stage; Save and Restore use the stage to tell the two calls apart.
        gm->dataManager->AddParticipant(SaveStage::StoryHint, this);
        gm->dataManager->AddParticipant(SaveStage::PuzzleHints, this);
    }
}

// Without this, a hint left open would be on screen again when the panel is next enabled.
void TipsPanel::OnDisable() {
    if (tips) tips->SetActive(false);
}

// Shows the given view and hides the other two. A null view matches none of them, so all three are
// hidden.
void TipsPanel::ShowView(const Ref<GameObject>& view) {
    for (const Ref<GameObject>* v : {&isShowAds, &showTips, &noTips})
        if (*v) (*v)->SetActive(v->get() == view.get());
}

void TipsPanel::LoadTips() {
    // No hint can be opened while a story sequence or event is running.
    if (EventManager* events = EventManager::Current();
        events && (events->isRunAutoEvent || events->isRunEvent))
        return;
    if (tips) tips->SetActive(true);
    // Clears the view left from the last opening before a new one is chosen.
    ShowView(nullptr);
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->resManager || !gm->dataManager) {
        ShowView(noTips);
        return;
    }

    const ResManager& res = *gm->resManager;
    DataManager& data = *gm->dataManager;
    // The first unmet hint in list order wins. If puzzle 4 has hints at positions 2 and 5 and the
    // condition of 2 is met, position 5 is used. When all are met, the search goes on to the story
    // hints.
    if (MiniGamePanel* host = MiniGamePanel::Current(); host && host->IsShown()) {
        for (std::size_t i = 0; i < res.miniGameTipsList.size(); ++i) {
            const MiniGameTipsData& tip = res.miniGameTipsList[i];
            if (tip.miniGameIndex == host->miniGameIndex && !data.GetSwitchByDic(tip.switchDic)) {
                GetMiniGameTipsData(int(i));
                return;
            }
        }
    }
    // A story hint's condition is the state in which it is no longer needed; one without a
    // condition is never current.
    for (std::size_t i = 0; i < res.tipsList.size(); ++i) {
        const TipsData& tip = res.tipsList[i];
        if (!tip.switchDic.empty() && !data.GetSwitchByDic(tip.switchDic)) {
            // Passes the position in the list, not the hint's own index, which can differ.
            GetTipsData(int(i));
            return;
        }
    }
    ShowView(noTips);
}

void TipsPanel::GetTipsData(int index) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->resManager) return;
    const auto& list = gm->resManager->tipsList;
    if (index < 0 || index >= int(list.size())) {
        Log::Line("提示不存在：", index);
        ShowView(noTips);
        return;
    }
    const TipsData& tip = list[index];
    // The picture is set before payment is checked, so the video's callback only has to switch the
    // view.
    if (tipsImage)
        tipsImage->sprite = ResManager::GetSprite("Tips", std::to_string(tip.tipsImageIndex));
    // Only the hint unlocked last is free. With tipIndex 3, hint 3 opens directly; once hint 4 is
    // unlocked, tipIndex is 4 and hint 3 would need a video again.
    if (tipIndex == tip.index) {
        ShowView(showTips);
        return;
    }
    ShowView(isShowAds);
    if (!showTipBtn) return;
    Ref<TipsPanel> self(this);
    // Copied by value because the listener runs after this call has returned. The reward thus goes
    // to the hint that was offered, even if the story has moved on.
    const int paid = tip.index;
    showTipBtn->onClick.SetListener([self, paid] {
        ADManager::Instance()->ShowRewardAd([self, paid] {
            // The panel may have been destroyed while the video played.
            if (!self) return;
            self->tipIndex = paid;
            self->ShowView(self->showTips);
            UmengManager::Instance()->Event("showAds_tips");
        });
    });
}

void TipsPanel::GetMiniGameTipsData(int index) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->resManager) return;
    const auto& list = gm->resManager->miniGameTipsList;
    if (index < 0 || index >= int(list.size())) {
        Log::Line("小游戏提示不存在：", index);
        ShowView(noTips);
        return;
    }
    const MiniGameTipsData& tip = list[index];
    if (tipsImage)
        tipsImage->sprite =
            ResManager::GetSprite("MiniGameTips", std::to_string(tip.tipsImageIndex));
    const int puzzle = tip.miniGameIndex;
    // Looks for the puzzle's number, not the hint's position: once 4 is in the list, later hints
    // of puzzle 4 open without a video.
    auto paidFor = [this, puzzle] {
        return std::find(miniGameTipsList.begin(), miniGameTipsList.end(), puzzle) !=
               miniGameTipsList.end();
    };
    if (paidFor()) {
        ShowView(showTips);
        return;
    }
    ShowView(isShowAds);
    if (!showTipBtn) return;
    Ref<TipsPanel> self(this);
    // Set at each offer, so that the button pays for the puzzle now open and not for one offered
    // earlier.
    showTipBtn->onClick.SetListener([self, puzzle] {
        ADManager::Instance()->ShowRewardAd([self, puzzle] {
            if (!self) return;
            auto& paid = self->miniGameTipsList;
            // One video unlocks every hint of the puzzle; a second reward adds nothing.
            if (std::find(paid.begin(), paid.end(), puzzle) == paid.end()) paid.push_back(puzzle);
            self->ShowView(self->showTips);
            UmengManager::Instance()->Event("showAds_tips");
        });
    });
}

// Writes only the part that belongs to the stage, so the other stage's data is left untouched.
void TipsPanel::Save(SaveStage stage, GameData& data) {
    if (stage == SaveStage::StoryHint) data.tipIndex = tipIndex;
    if (stage == SaveStage::PuzzleHints) data.miniGameTipsList = miniGameTipsList;
}

void TipsPanel::Restore(SaveStage stage, const GameData& data) {
    if (stage == SaveStage::StoryHint) tipIndex = data.tipIndex;
    if (stage == SaveStage::PuzzleHints) miniGameTipsList = data.miniGameTipsList;
}

void TipsPanel::NewGame(SaveStage stage) {
    if (stage == SaveStage::StoryHint) tipIndex = 0;
}

void TipsPanel::Bind(FieldBinder<TipsPanel>& b) {
    b.Field("tipsPanelBtn", &TipsPanel::tipsPanelBtn);
    b.Field("tips", &TipsPanel::tips);
    b.Field("showTipBtn", &TipsPanel::showTipBtn);
    b.Field("isShowAds", &TipsPanel::isShowAds);
    b.Field("showTips", &TipsPanel::showTips);
    b.Field("tipsImage", &TipsPanel::tipsImage);
    b.Field("noTips", &TipsPanel::noTips);
    b.Field("closeBtn", &TipsPanel::closeBtn);
    // The unlock records are bound along with the scene objects, so they can have starting values
    // before a Restore replaces them.
    b.Field("tipIndex", &TipsPanel::tipIndex);
    b.Field("miniGameTipsList", &TipsPanel::miniGameTipsList);
}

LANTERN_COMPONENT(TipsPanel)

}  // namespace lantern
