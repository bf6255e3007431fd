// The end-of-chapter panel's two choices and the start of each chapter.
#include "scenes/NextChapterPanel.h"

#include <glm/glm.hpp>

#include "core/GameManager.h"
#include "events/EventManager.h"
#include "panels/UIManager.h"
#include "platform/app/Engine.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/ADManager.h"
#include "services/UmengManager.h"

namespace lantern {

namespace {

// Chapter 1 opens with a conversation, then the first map of the village.
constexpr int kChapterOneDialog = 64;
constexpr int kChapterOneSwitch = 160;

void GoToMap(int map, glm::vec2 position) {
    EventManager* events = EventManager::Current();
    if (!events) return;
    events->SwitchMap(OrderedMap<int, glm::vec2>{{map, position}});
}

}  // namespace

void NextChapterPanel::Init(int index) {
    KeyValueStore::Get().SetInt(kCharterKey, index);
    if (GameManager* gm = GameManager::Instance(); gm && gm->dataManager)
        gm->dataManager->SaveGame(0);
}

void NextChapterPanel::Start() {
    if (nextChapterBtn) nextChapterBtn->onClick.SetListener([this] { NextChapter(); });
    if (returnBtn) returnBtn->onClick.SetListener([this] { ReturnStartScene(); });
}

void NextChapterPanel::OnDestroy() {
    if (nextChapterBtn) nextChapterBtn->onClick.RemoveAllListeners();
    if (returnBtn) returnBtn->onClick.RemoveAllListeners();
}

void NextChapterPanel::NextChapter() {
    // The reward may come after the panel is gone (a scene change while the video played); it
    // then has nothing to act on.
    Ref<NextChapterPanel> self(this);
    ADManager::Instance()->ShowRewardAd([self] {
        if (NextChapterPanel* panel = self.get()) panel->OnReward();
    });
}

void NextChapterPanel::OnReward() {
    if (UIManager* hud = UIManager::Instance())
        if (Image* mask = hud->switchMapMask.get()) mask->color = Color(0.0f, 0.0f, 0.0f, 1.0f);
    KeyValueStore& prefs = KeyValueStore::Get();
    LoadNextChapter(prefs.GetInt(kCharterKey));
    prefs.SetInt(kCharterKey, 0);
    GameObject::Destroy(gameObject());
    UmengManager::Instance()->Event("showAds_charter");
}

void NextChapterPanel::LoadNextChapter(int index) {
    switch (index) {
        case 1:
            if (EventManager* events = EventManager::Current())
                events->SetDialogGroup(kChapterOneDialog, [] {
                    if (UIManager* hud = UIManager::Instance())
                        if (GameObject* main = hud->mainPanel.get()) main->SetActive(true);
                    if (GameManager* gm = GameManager::Instance(); gm && gm->dataManager)
                        gm->dataManager->SetSwitch(kChapterOneSwitch, true);
                    GoToMap(20, {-33.47f, -1.04f});
                });
            break;
        case 2:
            GoToMap(30, {-19.0f, -1.1f});
            break;
        case 3:
            GoToMap(60, {9.7f, 0.08f});
            break;
        case 4:
            GoToMap(90, {9.7f, 0.08f});
            break;
        default:
            break;
    }
}

void NextChapterPanel::ReturnStartScene() {
    if (EventManager* events = EventManager::Current()) events->isFirst = true;
    Engine::Get().scenes().LoadScene("StartScene");
}

void NextChapterPanel::Bind(FieldBinder<NextChapterPanel>& b) {
    b.Field("nextChapterBtn", &NextChapterPanel::nextChapterBtn);
    b.Field("returnBtn", &NextChapterPanel::returnBtn);
}

LANTERN_COMPONENT(NextChapterPanel)

}  // namespace lantern
