// Creation of the stores, the start of content loading and the services, and the save on quit.
#include "core/GameManager.h"

#include "events/EventManager.h"
#include "panels/UIManager.h"
#include "platform/app/DeviceId.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "scenes/NextChapterPanel.h"
#include "services/ADManager.h"
#include "services/UmengManager.h"

namespace lantern {

namespace {

constexpr const char* kGameScene = "GameScene";

Task IETiming(std::function<void()> cb, float time) {
    co_await Wait{time};
    if (cb) cb();
}

}  // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::OnSingletonAwake() {
    resManager = std::make_unique<ResManager>();
    dataManager = std::make_unique<DataManager>();
    StartCoroutine(resManager->LoadJsonData());
    gameObject()->DontDestroyOnLoad();
    ADManager::Instance()->Init();
    userIdentifier = DeviceId::Get();
    UmengManager::Instance()->Init();
}

void GameManager::OnApplicationQuit() {
    // Outside the game scene there is no game to save.
    if (isDuplicate() || !dataManager) return;
    if (Engine::Get().scenes().active().name() != kGameScene) return;
    dataManager->SaveGame(0);
}

CoroutineId GameManager::Timing(std::function<void()> cb, float time) {
    return StartCoroutine(IETiming(std::move(cb), time));
}

void GameManager::ShowNextChapterPanel(int index) {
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
}

void GameManager::Bind(FieldBinder<GameManager>& b) {
    b.Field("eventManager", &GameManager::eventManager);
}

LANTERN_COMPONENT(GameManager);

}  // namespace lantern
