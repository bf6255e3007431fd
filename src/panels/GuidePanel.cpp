// The first-play tutorial: which page shows, the step and its place in the save slots.
#include "panels/GuidePanel.h"

#include "core/GameManager.h"
#include "panels/ItemPanel.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/RectTransform.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "world/PlayerController.h"

namespace lantern {

namespace {

constexpr int kBagPage = 2;
constexpr int kSlotPage = 3;
constexpr int kInfoPage = 4;

// Puts `page` on `target`. Both are laid out first: a page never shown before still holds the
// place its template gives it, which its first layout would put back over the move; the target
// is read where its layout puts it, not where its transform was before that layout ran.
void PlaceOver(GameObject* page, GameObject* target) {
    if (auto* rect = target->GetComponent<RectTransform>()) rect->Sync();
    if (auto* rect = page->GetComponent<RectTransform>()) rect->Sync();
    page->SetPosition(target->position());
}

}  // namespace

void GuidePanel::OnSingletonAwake() {
    if (GameManager* gm = GameManager::Instance(); gm && gm->dataManager)
        gm->dataManager->AddParticipant(SaveStage::GuideStep, this);
    for (const auto& page : gameObject()->children())
        if (Button* dismiss = page->GetComponentInChildren<Button>(true)) {
            dismiss->onClick.SetListener([this] { Guide(false); });
            // The back key folds a page away as its tap does; the other keys stay the walk's
            // and the use's, which the pages teach.
            Ref<Button> button(dismiss);
            if (FocusScope* scope = FocusScope::Add(page.get(), {}, [button] {
                    if (button) button->Press();
                }))
                scope->passThrough = true;
        }
}

void GuidePanel::Guide(bool isShowGuide) {
    GameObject* self = gameObject();
    for (const auto& page : self->children()) page->SetActive(false);
    if (!isShowGuide || guideIndex < 0 || guideIndex >= self->childCount()) return;
    if (PlayerController* player = PlayerController::Instance())
        player->SetAnimBool("isWalk", false);
    PlacePages();
    self->GetChild(guideIndex)->SetActive(true);
}

void GuidePanel::ShowPage(int page) {
    const int step = guideIndex;
    guideIndex = page;
    Guide(true);
    guideIndex = step;
}

void GuidePanel::PlacePages() {
    ItemPanel* bag = ItemPanel::Current();
    if (!bag) return;
    GameObject* self = gameObject();
    if (self->childCount() > kBagPage && bag->bagBtn)
        PlaceOver(self->GetChild(kBagPage), bag->bagBtn->gameObject());
    if (self->childCount() > kSlotPage && bag->itemObjs && bag->itemObjs->childCount() > 0)
        PlaceOver(self->GetChild(kSlotPage), bag->itemObjs->GetChild(0));
    if (self->childCount() > kInfoPage && bag->itemInfoBtn)
        PlaceOver(self->GetChild(kInfoPage), bag->itemInfoBtn->gameObject());
}

bool GuidePanel::AnyPageShown() const {
    for (const auto& page : gameObject()->children())
        if (page->activeInHierarchy()) return true;
    return false;
}

int GuidePanel::Step() {
    GuidePanel* guide = Instance();
    return guide ? guide->guideIndex : kOver;
}

bool GuidePanel::Advance(int at, int next) {
    GuidePanel* guide = Instance();
    if (!guide || guide->guideIndex != at) return false;
    guide->Guide(false);
    guide->guideIndex = next;
    return true;
}

void GuidePanel::Save(SaveStage, GameData& data) {
    data.guideIndex = guideIndex;
}

void GuidePanel::Restore(SaveStage, const GameData& data) {
    Guide(false);
    guideIndex = data.guideIndex;
}

void GuidePanel::NewGame(SaveStage) {
    Guide(false);
    guideIndex = 1;
}

void GuidePanel::Bind(FieldBinder<GuidePanel>& b) {
    b.Field("guideIndex", &GuidePanel::guideIndex);
}

LANTERN_COMPONENT(GuidePanel)

}  // namespace lantern
