// Creation of the stores and the start of content loading.
#include "core/GameManager.h"

#include "platform/app/DeviceId.h"
#include "platform/res/ComponentRegistry.h"

namespace lantern {

namespace {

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
    // The ad service starts here once ADManager exists.
    userIdentifier = DeviceId::Get();
    // The analytics and age-check services start here once UmengManager exists.
}

CoroutineId GameManager::Timing(std::function<void()> cb, float time) {
    return StartCoroutine(IETiming(std::move(cb), time));
}

LANTERN_COMPONENT(GameManager);

}  // namespace lantern
