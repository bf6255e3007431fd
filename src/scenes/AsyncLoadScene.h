// The start menu's background load of the game scene: requested with activation held back, and
// the load-complete panel shown once the scene waits for activation and the content tables are in.
// Also starts the menu music.
#pragma once

#include <memory>

#include "platform/co/Task.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"

namespace lantern {

class StartScene;
template <class T>
class FieldBinder;

class AsyncLoadScene : public Component {
public:
    static constexpr const char* kGameScene = "GameScene";
    static constexpr const char* kMenuMusic = "主界面";

    // The background load of the game scene; none until requested.
    std::shared_ptr<AsyncOperation> operation;
    // The load has been requested.
    bool isStart = false;
    // The start menu whose load-complete panel this shows (unset: the one on this object).
    Ref<StartScene> startScene;

    // Lets the loaded game scene replace the start menu (nothing before the load is requested).
    void AllowActivation();
    bool ActivationAllowed() const { return operation && operation->allowSceneActivation; }
    // The scene waits for activation and the content tables are loaded.
    bool IsReady() const;

    static void Bind(FieldBinder<AsyncLoadScene>& b);

    void Start() override;
    void Update() override;

private:
    Task IELoadScene();
};

}  // namespace lantern
