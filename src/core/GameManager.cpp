// Creation of the game manager and the steps the layers above register with it: the stores, the
// start of content loading and the services, the save on quit and the chapter panel.
#include "core/GameManager.h"

#include <utility>
#include <vector>

#include "platform/app/DeviceId.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/Scene.h"

namespace lantern {

namespace {

constexpr const char* kGameScene = "GameScene";

Task IETiming(std::function<void()> cb, float time) {
    co_await Wait{time};
    if (cb) cb();
}

// What the layers above registered. Function-local, so a registration made while the program's
// statics are being set up finds them ready.
struct Registered {
    std::vector<std::pair<GameManagerStep, std::function<void(GameManager&)>>> steps;
    std::function<void(int)> chapterPanel;
    std::function<void(GameManager&, const nlohmann::json&, BindContext&)> eventManagerField;
};

Registered& registered() {
    static Registered r;
    return r;
}

}  // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::AddStep(GameManagerStep step, std::function<void(GameManager&)> action) {
    registered().steps.emplace_back(step, std::move(action));
}

void GameManager::SetChapterPanel(std::function<void(int)> open) {
    registered().chapterPanel = std::move(open);
}

void GameManager::SetEventManagerField(
    std::function<void(GameManager&, const nlohmann::json&, BindContext&)> read) {
    registered().eventManagerField = std::move(read);
}

void GameManager::RunSteps(GameManagerStep step) {
    for (const auto& [at, action] : registered().steps)
        if (at == step) action(*this);
}

void GameManager::OnSingletonAwake() {
    RunSteps(GameManagerStep::CreateContent);
    RunSteps(GameManagerStep::CreateState);
    RunSteps(GameManagerStep::LoadContent);
    gameObject()->DontDestroyOnLoad();
    RunSteps(GameManagerStep::StartAds);
    userIdentifier = DeviceId::Get();
    RunSteps(GameManagerStep::StartAnalytics);
}

void GameManager::OnApplicationQuit() {
    // Outside the game scene there is no game to save.
    if (isDuplicate()) return;
    if (Engine::Get().scenes().active().name() != kGameScene) return;
    RunSteps(GameManagerStep::QuitGame);
}

CoroutineId GameManager::Timing(std::function<void()> cb, float time) {
    return StartCoroutine(IETiming(std::move(cb), time));
}

void GameManager::ShowNextChapterPanel(int index) {
    if (registered().chapterPanel)
        registered().chapterPanel(index);
    else
        Log::Line("章节面板无法创建: UI/NextChapterPanel");
}

void GameManager::Bind(FieldBinder<GameManager>& b) {
    b.Custom("eventManager", [](GameManager& gm, const nlohmann::json& j, BindContext& ctx) {
        if (registered().eventManagerField)
            registered().eventManagerField(gm, j, ctx);
        else
            ctx.Fault("no event engine in this program");
    });
}

LANTERN_COMPONENT(GameManager);

}  // namespace lantern
