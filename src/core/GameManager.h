// The game manager: the root singleton that owns the content store (ResManager)
// and the game-state store (DataManager) for the whole run, and carries the event engine
// (EventManager) as a component on its own object. Its object survives scene changes.
//
// Everything else reaches the stores as GameManager::Instance()->resManager, ->dataManager and
// ->eventManager.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "content/ResManager.h"
#include "core/Singleton.h"
#include "platform/scene/Ref.h"
#include "state/DataManager.h"

namespace lantern {

class EventManager;  // the event engine, a component of its own
template <class T>
class FieldBinder;

class GameManager : public Singleton<GameManager> {
public:
    GameManager();
    ~GameManager() override;

    // The content store; created by the game manager.
    std::unique_ptr<ResManager> resManager;
    // The event engine: a component on this object, set in the scene layout.
    Ref<EventManager> eventManager;
    // The game-state store; created by the game manager.
    std::unique_ptr<DataManager> dataManager;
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

protected:
    // Creation: the stores, content loading, surviving scene changes, the services (a duplicate
    // never gets here).
    void OnSingletonAwake() override;
};

}  // namespace lantern
