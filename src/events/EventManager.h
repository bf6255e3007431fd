// The event engine: the interpreter of the story data and the actions it performs. One component
// on the game manager's object (GameManager::Instance()->eventManager, or EventManager::Current()).
//
// Two kinds of sequence run on it: an automatic sequence over a list of automatic-event numbers
// (IERunAutoEvent), and the use of one map object (IERunEvent). Both wait between their two groups
// of actions until no blocking action runs. The five flags below coordinate the whole game and are
// read and written by the world, the panels and the puzzles.
//
// Blocking actions (a dialog in the panel, Movement, CameraMove, MapEventMove, SwitchMap) refuse to
// start while isRunEvent is set, set it when they start and clear it when they end. One that finds
// nothing to act on (a dialog group or a map object that does not exist) logs that and leaves the
// flag alone, so bad content cannot stall every later sequence.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/ContentRecords.h"
#include "content/OrderedMap.h"
#include "platform/co/Task.h"
#include "platform/scene/Component.h"

namespace lantern {

class GameObject;
template <class T>
class FieldBinder;

class EventManager : public Component {
public:
    using Action = std::function<void()>;

    // The next map change is the first since the game scene loaded or a new game began: no fade to
    // black, no automatic save after it.
    bool isFirst = true;
    // A scripted camera move runs; the camera stops following the player.
    bool isCameraMove = false;
    // A puzzle plays a scripted scene (set and read by puzzles).
    bool isAutoPlot = false;
    // An automatic sequence owns the interpreter.
    bool isRunAutoEvent = false;
    // A blocking action or a timed wait is in progress.
    bool isRunEvent = false;

    // The event engine of the game manager, or none.
    static EventManager* Current();

    // Starts an automatic sequence over `tempList` (nothing for an empty list); returns at once.
    void RunAutoEvent(const std::vector<int>& tempList);
    // Starts the use of a map object, unless an automatic sequence owns the interpreter (then
    // nothing happens, not even later).
    void RunEvent(const MapEventData& mapEvent, bool isUseItem);

    // The actions. Each does nothing for a 0, empty or false argument.
    void SetDialogGroup(int dialogGroupIndex, Action action = {});
    void Movement(const OrderedMap<float, float>& tempDic);
    void CameraMove(const std::optional<CameraPan>& pan);
    void MapEventMove(const std::optional<ObjectMove>& objectMove);
    void SwitchMap(const OrderedMap<int, glm::vec2>& tempDic);
    void ShowPagePanel(int pageIndex);
    void ShowMiniGamePanel(int miniGameIndex);
    void CreateEnemy(const OrderedMap<int, glm::vec2>& tempDic);
    void ChangeMapLight(const std::string& color);
    void ChangePlayerLight(const std::string& color);
    void GetItem(int itemIndex);
    void LostItem(int itemIndex, bool isCloseItemPanel);
    void PlayBGM(const std::string& bgmName);
    void StopBGM(bool isStopBGM);
    void ChangeSwitch(const SwitchChanges& tempDic);
    // Makes `action` the only click handler of `btn` (adding a pointer receiver if it has none).
    static void AddEventTriggerFun(GameObject* btn, Action action);

    // Template fields: the five flags' starting values.
    static void Bind(FieldBinder<EventManager>& b);

private:
    class AutoEventClaim;

    Task IERunAutoEvent(std::vector<int> list);
    Task IERunEvent(MapEventData mapEvent, bool isUseItem);

    // The map change's fade when there is no mask to fade (a scene without a HUD).
    float fadeAlpha_ = 0.0f;
};

}  // namespace lantern
