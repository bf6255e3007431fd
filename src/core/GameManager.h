// The game manager: the root singleton that owns the content store (ResManager)
// and the game-state store (DataManager) for the whole run, and carries the event engine
// (EventManager) as a component on its own object. Its object survives scene changes.
//
// Everything else reaches the stores as GameManager::Instance()->resManager, ->dataManager and
// ->eventManager.
//
// The game manager is part of the base every layer uses, yet what it owns and starts belongs to
// the layers above: each of them registers its own step with the game manager once, when the
// program starts (the content store in content/, the game-state store and the save on quit in
// state/, the event engine's field in events/, the services in services/, the chapter panel in
// scenes/). So the base names nothing above it, and a program linking fewer layers gets fewer
// steps.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "core/Singleton.h"
#include "platform/co/Task.h"
#include "platform/scene/Ref.h"

namespace lantern {

class BindContext;
class DataManager;
class EventManager;  // the event engine, a component of its own
class ResManager;
template <class T>
class FieldBinder;

// The places in the game manager's work where a layer above takes part, in the order they run at
// creation: the content store is made, then the game-state store, then the content's loading
// starts as a sequence on the game manager's object; the object is marked to survive scene
// changes; the ad service starts; the device identifier is stored; the analytics and age check
// start. QuitGame runs when the application quits while the game scene is open.
enum class GameManagerStep {
    CreateContent,
    CreateState,
    LoadContent,
    StartAds,
    StartAnalytics,
    QuitGame,
};

class GameManager : public Singleton<GameManager> {
public:
    GameManager();
    ~GameManager() override;

    // The content store; created by the game manager. Held through a shared pointer, whose
    // deleter is fixed where the store is made, so the base can own a type it never sees whole.
    std::shared_ptr<ResManager> resManager;
    // The event engine: a component on this object, set in the scene layout.
    Ref<EventManager> eventManager;
    // The game-state store; created by the game manager (held as resManager is).
    std::shared_ptr<DataManager> dataManager;
    // The device's identifier as the platform reports it (for the age-verification service).
    std::string userIdentifier;

    // Starts a sequence on the game manager that waits `time` seconds of game time and then calls
    // `cb` (nothing if `cb` is empty).
    CoroutineId Timing(std::function<void()> cb, float time);

    // The end of a chapter: creates the panel "UI/NextChapterPanel" under the HUD's root (or as a
    // root of the scene when there is no HUD) and prepares it for chapter `index`.
    void ShowNextChapterPanel(int index);

    // Quitting while the game scene is open writes the automatic save, slot 0.
    void OnApplicationQuit() override;

    // Template field: "eventManager", the event engine component (normally on this object).
    static void Bind(FieldBinder<GameManager>& b);

    // Registration by the layers above, once each, before the first game manager wakes. Steps of
    // one place run in registration order.
    static void AddStep(GameManagerStep step, std::function<void(GameManager&)> action);
    // How ShowNextChapterPanel opens the panel (scenes/).
    static void SetChapterPanel(std::function<void(int index)> open);
    // How the template field "eventManager" is read (events/, where the engine's class is known).
    static void SetEventManagerField(
        std::function<void(GameManager&, const nlohmann::json&, BindContext&)> read);

protected:
    // Creation: the stores, content loading, surviving scene changes, the services (a duplicate
    // never gets here).
    void OnSingletonAwake() override;

private:
    void RunSteps(GameManagerStep step);
};

}  // namespace lantern
