// The event engine: the interpreter of the story data and the actions it performs. One component
// on the game manager's object (GameManager::Instance()->eventManager, or EventManager::Current()).
//
// Two kinds of sequence run on it: an automatic sequence over a list of automatic-event numbers
// (IERunAutoEvent), and the use of one map object (IERunEvent). Both wait between their two groups
// of actions until no blocking action runs. The flags below coordinate the whole game; the world,
// the panels and the puzzles read them, and block the story only by holding a lease (Lease.h):
// a flag reads on while a lease of its kind is held, and a lease ends with its owner.
//
// Blocking actions (a dialog in the panel, Movement, CameraMove, MapEventMove, SwitchMap) refuse to
// start while isRunEvent is set, naming the holder, and hold a lease until they end. One that finds
// nothing to act on (a dialog group or a map object that does not exist) logs that and takes no
// lease, so bad content cannot stall every later sequence. The dialog, the walk and the moves can
// be awaited in a sequence (`co_await events->SetDialogGroup(12);`): the wait ends when the action
// does, and at once when it was refused or found nothing to act on.
//
// The actions reach the panels, the world, the puzzle host and the audio only through the
// interfaces of EventActions.h, which those implement.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/ContentRecords.h"
#include "content/OrderedMap.h"
#include "events/Lease.h"
#include "platform/co/Signal.h"
#include "platform/co/Task.h"
#include "platform/scene/Component.h"

namespace lantern {

class GameObject;
template <class T>
class FieldBinder;

// Waits until no lease of `kind` is held, checked after each frame's rendering; goes on at once
// when none is (or when there is no event engine). Obtained from EventManager::Idle.
struct IdleWait {
    LeaseKind kind = LeaseKind::RunEvent;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

class EventManager : public Component {
public:
    using Action = std::function<void()>;

    // The next map change is the first since the game scene loaded or a new game began: no fade to
    // black, no automatic save after it.
    bool isFirst = true;
    // A scripted camera move runs; the camera stops following the player.
    LeaseFlag isCameraMove;
    // A puzzle plays a scripted scene (held by puzzles).
    LeaseFlag isAutoPlot;
    // An automatic sequence owns the interpreter.
    LeaseFlag isRunAutoEvent;
    // A blocking action or a timed wait is in progress.
    LeaseFlag isRunEvent;

    // The event engine of the game manager, or none.
    static EventManager* Current();

    // A block of `kind` held by `holder` (named in the log line of whatever it refuses) until the
    // lease is released or destroyed. Always granted: whether to wait for a flag first is the
    // caller's rule.
    Lease Take(LeaseKind kind, std::string holder);
    // The holder of the latest lease of `kind` still held, or empty.
    std::string HolderOf(LeaseKind kind) const;
    // Whether a lease of `kind` is held (the flag of that kind).
    bool Held(LeaseKind kind) const;
    // `co_await events->Idle();` waits until nothing blocks the story (see IdleWait).
    static IdleWait Idle(LeaseKind kind = LeaseKind::RunEvent);

    // Starts an automatic sequence over `tempList` (nothing for an empty list); returns at once.
    void RunAutoEvent(const std::vector<int>& tempList);
    // Starts the use of a map object, unless an automatic sequence owns the interpreter (then
    // nothing happens, not even later).
    void RunEvent(const MapEventData& mapEvent, bool isUseItem);

    // The actions. Each does nothing for a 0, empty or false argument. The awaitable ones take only
    // plain values when awaited: a temporary object in a co_await expression is not safe in g++
    // 12 if the sequence is destroyed while it waits.
    SignalWait SetDialogGroup(int dialogGroupIndex);
    SignalWait SetDialogGroup(int dialogGroupIndex, Action action);
    void Movement(const OrderedMap<float, float>& tempDic);
    // The walk of Movement: the player to local x `x` in `seconds`.
    SignalWait Walk(float x, float seconds);
    SignalWait CameraMove(const std::optional<CameraPan>& pan);
    SignalWait MapEventMove(const std::optional<ObjectMove>& objectMove);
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

    // Template fields: the five flags' starting values (a flag preset on is a lease the engine
    // holds itself).
    static void Bind(FieldBinder<EventManager>& b);

private:
    friend class Lease;
    struct Holding {
        std::uint64_t id;
        LeaseKind kind;
        std::string holder;
    };

    LeaseFlag& FlagOf(LeaseKind kind);
    const LeaseFlag& FlagOf(LeaseKind kind) const;
    void GiveBack(std::uint64_t id);
    void Preset(LeaseKind kind, bool on);
    // The log line of a refused action, with the holder that refused it.
    void LogRefusal(const std::string& line) const;

    Task IERunAutoEvent(std::vector<int> list);
    Task IERunEvent(MapEventData mapEvent, bool isUseItem);

    // The map change's fade when there is no mask to fade (a scene without a HUD).
    float fadeAlpha_ = 0.0f;
    std::vector<Holding> holdings_;
    std::uint64_t nextLease_ = 1;
    std::vector<Lease> presets_;
};

}  // namespace lantern
