// The end-of-chapter panel's two choices and the start of each chapter.
#include "scenes/NextChapterPanel.h"

#include <glm/glm.hpp>

#include "content/ResManager.h"
#include "core/GameManager.h"
#include "events/EventManager.h"
#include "panels/UIManager.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "services/ADManager.h"
#include "services/UmengManager.h"
#include "state/DataManager.h"
#include "world/SetMapData.h"

namespace lantern {

namespace {

// Chapter 1 opens with a conversation, then the first map of the village.
constexpr int kChapterOneDialog = 64;
constexpr int kChapterOneSwitch = 160;

// Where each chapter begins.
struct ChapterStart {
    int index;
    int map;
    glm::vec2 position;
};
constexpr ChapterStart kChapterStarts[] = {
    {1, 20, {-33.47f, -1.04f}},
    {2, 30, {-19.0f, -1.1f}},
    {3, 60, {9.7f, 0.08f}},
    {4, 90, {9.7f, 0.08f}},
};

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
    // A resumed game already on the pending chapter's first map was saved there, and only the
    // write that ends the pending change was lost (the game stopped between the two): the
    // chapter has begun, and the panel would only send the player back to its start.
    const int index = KeyValueStore::Get().GetInt(kCharterKey);
    const SetMapData* map = SetMapData::Instance();
    if (const int first = FirstMapOf(index); first != 0 && map && map->currentMapIndex == first) {
        KeyValueStore::Get().SetInt(kCharterKey, 0);
        Log::Line("第", index, "章已经开始，章节面板不再显示");
        GameObject::Destroy(gameObject());
        return;
    }
    if (nextChapterBtn) nextChapterBtn->onClick.SetListener([this] { NextChapter(); });
    if (returnBtn) returnBtn->onClick.SetListener([this] { ReturnStartScene(); });
    FocusScope::Add(gameObject(), [this] {
        return std::vector<Selectable*>{nextChapterBtn.get(), returnBtn.get()};
    });
}

void NextChapterPanel::OnDestroy() {
    if (nextChapterBtn) nextChapterBtn->onClick.RemoveAllListeners();
    if (returnBtn) returnBtn->onClick.RemoveAllListeners();
}

void NextChapterPanel::LateUpdate() {
    UIManager* hud = UIManager::Instance();
    if (GameObject* main = hud ? hud->mainPanel.get() : nullptr; main && main->activeSelf())
        main->SetActive(false);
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
    // The chapter change stays pending until the game is saved on the new chapter's first map
    // (or, with no map change, by the reward's own save): stopped before that, the game resumes
    // at the panel rather than at the end of the chapter with no panel.
    const int index = KeyValueStore::Get().GetInt(kCharterKey);
    LoadNextChapter(index);
    if (GameManager* gm = GameManager::Instance(); gm && gm->dataManager)
        gm->dataManager->ClearChapterWithSaveOn(FirstMapOf(index));
    GameObject::Destroy(gameObject());
    UmengManager::Instance()->Event("showAds_charter");
}

namespace {

const ChapterStart* StartOf(int index) {
    for (const ChapterStart& start : kChapterStarts)
        if (start.index == index) return &start;
    return nullptr;
}

}  // namespace

int NextChapterPanel::FirstMapOf(int index) {
    const ChapterStart* start = StartOf(index);
    return start ? start->map : 0;
}

void NextChapterPanel::LoadNextChapter(int index) {
    const ChapterStart* start = StartOf(index);
    if (!start) return;
    const int map = start->map;
    const glm::vec2 position = start->position;
    if (index == 1) {
        if (EventManager* events = EventManager::Current())
            events->SetDialogGroup(kChapterOneDialog, [map, position] {
                if (UIManager* hud = UIManager::Instance())
                    if (GameObject* main = hud->mainPanel.get()) main->SetActive(true);
                if (GameManager* gm = GameManager::Instance(); gm && gm->dataManager)
                    gm->dataManager->SetSwitch(kChapterOneSwitch, true);
                GoToMap(map, position);
            });
        return;
    }
    GoToMap(map, position);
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

// The end of a chapter, as the game manager's ShowNextChapterPanel: the panel under the HUD's root
// (or as a root of the scene when there is no HUD), prepared for chapter `index`.
[[maybe_unused]] const bool kChapterPanel = [] {
    GameManager::SetChapterPanel([](int index) {
        UIManager* hud = UIManager::Instance();
        GameObject* panel = ResManager::LoadPrefabs("UI/NextChapterPanel")
                                .Instantiate(hud ? hud->gameObject() : nullptr);
        NextChapterPanel* chapter = panel ? panel->GetComponent<NextChapterPanel>() : nullptr;
        if (!chapter) {
            Log::Line("章节面板无法创建: UI/NextChapterPanel");
            if (panel) GameObject::Destroy(panel);
            return;
        }
        chapter->Init(index);
    });
    return true;
}();

}  // namespace lantern
