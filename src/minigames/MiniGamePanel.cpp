// The puzzle host: opening a puzzle from its template, the host exit and discarding a puzzle.
#include "minigames/MiniGamePanel.h"

#include <string>

#include "content/ResManager.h"
#include "core/GameManager.h"
#include "events/EventManager.h"
#include "panels/UIManager.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/tween/Tween.h"
#include "world/PlayerController.h"
#include "world/SetMapData.h"

namespace lantern {

namespace {

// The open puzzle: the first child that is not already on its way out (a puzzle that destroys
// itself and opens the next stays a child until the end of that frame).
GameObject* OpenPuzzle(GameObject* host) {
    for (const auto& child : host->children())
        if (!child->IsDestroyPending()) return child.get();
    return nullptr;
}

}  // namespace

MiniGamePanel* MiniGamePanel::Current() {
    UIManager* hud = UIManager::Instance();
    return hud ? hud->miniGamePanel.get() : nullptr;
}

bool MiniGamePanel::IsShown() const {
    return gameObject()->activeInHierarchy();
}

void MiniGamePanel::ShowMiniGame(int index) {
    PlayerController* player = PlayerController::Instance();
    if (player) {
        if (player->playerMove) player->playerMove->Kill(false);
        player->SetAnimBool("isWalk", false);
    }
    PrefabAsset prefab = ResManager::LoadPrefabs("MiniGame/MiniGame" + std::to_string(index));
    if (!prefab) {
        Log::Line("小游戏不存在", index);
        return;
    }
    GameObject* host = gameObject();
    // The host holds one puzzle at a time.
    while (GameObject* old = OpenPuzzle(host)) GameObject::Destroy(old);
    if (!prefab.Instantiate(host)) {
        Log::Line("小游戏不存在", index);
        return;
    }
    float x = 0.0f;
    if (player && player->mainCamera)
        x = player->mainCamera->position().x;
    else if (Camera* camera = Camera::main())
        x = camera->gameObject()->position().x;
    host->SetPosition(glm::vec3(x, 0.0f, 0.0f));
    host->SetActive(true);
    miniGameIndex = index;
}

void MiniGamePanel::Exit() {
    GameObject* host = gameObject();
    if (GameObject* puzzle = OpenPuzzle(host)) GameObject::Destroy(puzzle);
    host->SetActive(false);
    if (UIManager* hud = UIManager::Instance(); hud && hud->mainPanel)
        hud->mainPanel->SetActive(true);
    GameManager* gm = GameManager::Instance();
    SetMapData* map = SetMapData::Instance();
    EventManager* events = EventManager::Current();
    if (!gm || !gm->resManager || !map || !events) return;
    const auto& maps = gm->resManager->mapList;
    if (map->listIndex < 0 || map->listIndex >= int(maps.size())) return;
    events->RunAutoEvent(maps[map->listIndex].autoEvent);
}

void MiniGamePanel::CloseAndDiscard() {
    GameObject* host = gameObject();
    host->SetActive(false);
    while (GameObject* puzzle = OpenPuzzle(host)) GameObject::Destroy(puzzle);
}

void MiniGamePanel::Bind(FieldBinder<MiniGamePanel>& b) {
    b.Field("miniGameIndex", &MiniGamePanel::miniGameIndex);
}

LANTERN_COMPONENT(MiniGamePanel)

}  // namespace lantern
