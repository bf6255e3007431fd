// The background load of the game scene behind the start menu.
#include "scenes/AsyncLoadScene.h"

#include "audio/AudioManager.h"
#include "content/ResManager.h"
#include "core/GameManager.h"
#include "platform/app/Engine.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "scenes/StartScene.h"

namespace lantern {

// Loads the game scene in the background while the menu runs. Start launches the coroutine, Update
// polls IsReady and opens the load-complete panel, and the scene is held back until
// AllowActivation is called.
void AsyncLoadScene::Start() {
    StartCoroutine(IELoadScene());
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM(kMenuMusic, true);
}

Task AsyncLoadScene::IELoadScene() {
    isStart = true;
    operation = Engine::Get().scenes().LoadSceneAsync(kGameScene);
    operation->allowSceneActivation = false;
    // The coroutine shares ownership, so its loop does not depend on the public member staying
    // set.
    std::shared_ptr<AsyncOperation> op = operation;
    while (!op->isDone) co_await NextFrame{};
}

bool AsyncLoadScene::IsReady() const {
    // 0.9 already counts as loaded, because the operation is still held back from activation at
    // this point.
    if (!isStart || !operation || operation->progress < 0.9f) return false;
    GameManager* gm = GameManager::Instance();
    return gm && gm->resManager && gm->resManager->progress >= 1.0f;
}

void AsyncLoadScene::AllowActivation() {
    if (operation) operation->allowSceneActivation = true;
}

void AsyncLoadScene::Update() {
    if (!IsReady()) return;
    StartScene* menu = startScene ? startScene.get() : gameObject()->GetComponent<StartScene>();
    if (!menu) return;
    // Update keeps running once ready, so a panel that is already active is left alone.
    if (GameObject* panel = menu->loadCompletePanel.get(); panel && !panel->activeSelf())
        panel->SetActive(true);
}

void AsyncLoadScene::Bind(FieldBinder<AsyncLoadScene>& b) {
    b.Field("startScene", &AsyncLoadScene::startScene);
}

LANTERN_COMPONENT(AsyncLoadScene)

}  // namespace lantern
