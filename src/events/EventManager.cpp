// The event engine: automatic sequences over lists of automatic events, the use of map objects,
// and the actions both of them perform.
#include "events/EventManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "content/ResManager.h"
#include "core/GameManager.h"
#include "events/EventActions.h"
#include "events/EventTrigger.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "state/DataManager.h"

namespace lantern {

namespace {

// A new automatic sequence starts this long after it was asked for, then waits for the interpreter.
constexpr float kStartDelay = 0.02f;
// Fade of the map change: to black (none for the first change), then back.
constexpr float kFadeToBlack = 1.0f;
// By the time this fade starts the new map is built and SwitchMap has given its lease back, so a
// waiting event can go on while the picture is still clearing.
constexpr float kFadeBack = 1.0f;

// Null while there is no GameManager or it has no content manager; callers test the result and
// skip their work.
ResManager* Res() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->resManager.get() : nullptr;
}

DataManager* Data() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->dataManager.get() : nullptr;
}

// Without a data manager no switch can be read, so an event with no conditions still counts as met
// and one with conditions does not.
bool ListMet(const SwitchList& list) {
    DataManager* data = Data();
    return data ? data->GetSwitchByList(list) : list.empty();
}

// Objects with a small icon (3 and 4) are used without the player turning to them.
bool TurnsPlayer(const MapEventData& m) {
    return m.btnIconIndex != 3 && m.btnIconIndex != 4;
}

void SetPlayerAnim(const char* name, bool value) {
    if (actions::Walker* player = actions::Walker::Get()) player->SetAnim(name, value);
}

void ShowPlayerBack() {
    if (actions::Walker* player = actions::Walker::Get()) player->FaceBack();
}

// The close-up page while it is shown, or none.
actions::Page* ShownPage() {
    actions::Page* page = actions::Page::Get();
    return page && page->PageShown() ? page : nullptr;
}

GameObject* HudObject() {
    actions::Hud* hud = actions::Hud::Get();
    return hud ? hud->DialogParent() : nullptr;
}

// The root object of the current map, not one object on it: bubbles are made under it and
// MapEventMove searches its children.
GameObject* MapObject() {
    actions::Map* map = actions::Map::Get();
    return map ? map->MapRoot() : nullptr;
}

GameObject* CameraObject() {
    // A rig that is offered but has no camera object yet falls through to the main camera, just
    // like a missing rig.
    if (actions::CameraRig* rig = actions::CameraRig::Get())
        if (GameObject* camera = rig->CameraObject()) return camera;
    Camera* camera = Camera::main();
    return camera ? camera->gameObject() : nullptr;
}

// The first child of `parent` whose map object has the record numbered `index` (children being
// removed with the previous map or page do not count).
GameObject* FindMapObject(GameObject* parent, int index) {
    // A null parent means there is no map, or the shown page has no picture; the caller then
    // reports the object as not found.
    if (!parent) return nullptr;
    for (const auto& child : parent->children()) {
        if (child->IsDestroyPending()) continue;
        auto* item = child->GetComponent<actions::NumberedObject>();
        // RecordNumber is optional, and an empty optional equals no number, so an object without a
        // record never matches, not even for index 0.
        if (item && item->RecordNumber() == index) return child.get();
    }
    return nullptr;
}

}  // namespace

// The way to the engine for code that holds no pointer to it. Ask again after each wait instead of
// keeping the result, because the engine can be destroyed in between.
EventManager* EventManager::Current() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return nullptr;
    if (EventManager* events = gm->eventManager.get()) return events;
    // A layout that left the field empty: the engine is still the component on the same object.
    EventManager* events = gm->gameObject()->GetComponent<EventManager>();
    // Stored back in the manager, so the component search runs only while the field is empty.
    if (events) gm->eventManager = Ref<EventManager>(events);
    return events;
}

// Hands out a lease and books it twice: as an entry with its own id and holder name, and as one
// more on the kind's count. Leases of one kind may overlap: two calls bring the count to 2, and
// one GiveBack leaves it at 1. Take never refuses; an action that must not overlap tests
// isRunEvent first.
Lease EventManager::Take(LeaseKind kind, std::string holder) {
    const std::uint64_t id = nextLease_++;
    holdings_.push_back({id, kind, std::move(holder)});
    ++FlagOf(kind).count_;
    return Lease(this, kind, id);
}

// Entries are appended in the order they were taken, so searching from the back names the newest
// holder of this kind. The text is empty when nobody holds it.
std::string EventManager::HolderOf(LeaseKind kind) const {
    for (auto it = holdings_.rbegin(); it != holdings_.rend(); ++it)
        if (it->kind == kind) return it->holder;
    return {};
}

bool EventManager::Held(LeaseKind kind) const {
    return FlagOf(kind);
}

// Reuses the const overload so the mapping from kind to flag stands in one place; the cast only
// takes off the const that as_const added.
LeaseFlag& EventManager::FlagOf(LeaseKind kind) {
    return const_cast<LeaseFlag&>(std::as_const(*this).FlagOf(kind));
}

const LeaseFlag& EventManager::FlagOf(LeaseKind kind) const {
    switch (kind) {
        case LeaseKind::RunAutoEvent:
            return isRunAutoEvent;
        case LeaseKind::CameraMove:
            return isCameraMove;
        case LeaseKind::AutoPlot:
            return isAutoPlot;
        case LeaseKind::RunEvent:
            // RunEvent leaves the switch for the shared return below, which gives every path a
            // result.
            break;
    }
    return isRunEvent;
}

// An id that is no longer booked is ignored, so the count drops once per lease. The count is
// lowered before the erase because the erase makes `it` invalid.
void EventManager::GiveBack(std::uint64_t id) {
    auto it = std::find_if(holdings_.begin(), holdings_.end(),
                           [id](const Holding& h) { return h.id == id; });
    if (it == holdings_.end()) return;
    --FlagOf(it->kind).count_;
    holdings_.erase(it);
}

// Turns an on/off value from a layout into a lease the engine itself keeps. The earlier preset of
// this kind goes first, so setting it on twice still holds one lease, and setting it off leaves
// the leases of running actions alone.
void EventManager::Preset(LeaseKind kind, bool on) {
    std::erase_if(presets_, [kind](const Lease& l) { return l.kind() == kind; });
    if (on) presets_.push_back(Take(kind, "布局预设"));
}

IdleWait EventManager::Idle(LeaseKind kind) {
    return IdleWait{kind};
}

// With no engine nothing can be held, so the wait is over at once and the coroutine continues
// without suspending.
bool IdleWait::await_ready() const noexcept {
    EventManager* events = EventManager::Current();
    return !events || !events->Held(kind);
}

void IdleWait::await_suspend(std::coroutine_handle<> h) const {
    // Copied out so that the check below carries the kind by value and does not refer back to this
    // awaiter.
    const LeaseKind awaited = kind;
    // Looked up again at every check: the engine may go while the sequence waits.
    SuspendUntilEndOfFrame(h, [awaited] {
        EventManager* events = EventManager::Current();
        return !events || !events->Held(awaited);
    });
}

// Adds the newest RunEvent holder to the line, so the log shows what blocked the action as well as
// what was dropped.
void EventManager::LogRefusal(const std::string& line) const {
    Log::Write(line + "，占用者：" + HolderOf(LeaseKind::RunEvent));
}

// A call during another sequence is not refused: the new coroutine waits inside IERunAutoEvent
// until the running one gives up its claim.
void EventManager::RunAutoEvent(const std::vector<int>& tempList) {
    if (tempList.empty()) return;
    StartCoroutine(IERunAutoEvent(tempList));
}

// A use during an automatic sequence is dropped, not queued. A held RunEvent does not stop it
// here; the coroutine waits for that itself. The coroutine takes its own copy of the record, since
// the caller's may be gone after the first wait.
void EventManager::RunEvent(const MapEventData& mapEvent, bool isUseItem) {
    if (isRunAutoEvent) return;
    SetPlayerAnim("isWalk", false);
    StartCoroutine(IERunEvent(mapEvent, isUseItem));
}

// Picks the place in the list where the story stands, then plays on from there in order. The list
// is taken by value because it must outlast the waits. Each event first starts the actions that
// can hold the story, waits for them to end, then applies its lasting effects.
Task EventManager::IERunAutoEvent(std::vector<int> list) {
    co_await Wait{kStartDelay};
    // The claim follows directly on this wait. Another wait between the two would let a second
    // sequence claim the same kind.
    co_await Idle(LeaseKind::RunAutoEvent);
    // Given back however the sequence ends, also when it is dropped with its object.
    Lease claim = Take(LeaseKind::RunAutoEvent, "自动事件序列");

    ResManager* res = Res();
    if (!res) co_return;

    // The latest enabled event of the list is where the story stands now.
    int start = -1;
    // Each match overwrites the one before, so the last one wins. With the list 10, 11, 12 and the
    // switches of 10 and 12 met, start ends at 2 and events 10 and 11 are not played.
    for (int p = 0; p < static_cast<int>(list.size()); ++p) {
        const AutoEventData* event = res->GetAutoEventData(list[p]);
        if (event && ListMet(event->requireSwitch)) start = p;
    }
    // Returning here destroys the claim, so the next waiting sequence can start.
    if (start < 0) {
        Log::Write("自动事件开关均未打开");
        co_return;
    }
    // The lookup cannot be null: start is set only for an event that was found, and there is no
    // wait in between. An empty event is only a stop mark, so the player's walk pose is left alone
    // for it.
    if (!res->GetAutoEventData(list[start])->isEmpty) {
        SetPlayerAnim("isWalk", false);
        Log::Line("自动事件从", list[start], "开始执行");
    }

    // Conditions are tested afresh for each event, because the switches changed by one event can
    // open a later one that was still closed during the search above.
    for (int p = start; p < static_cast<int>(list.size()); ++p) {
        const int number = list[p];
        // Fetched again in each round, since the previous round waited and the content manager may
        // have gone meanwhile.
        res = Res();
        const AutoEventData* found = res ? res->GetAutoEventData(number) : nullptr;
        if (!found) continue;
        // A copy: the waits below must not keep a pointer into the content list.
        const AutoEventData event = *found;
        if (!ListMet(event.requireSwitch)) {
            Log::Line("自动事件", number, "开关未打开");
            continue;
        }
        // Ends the whole sequence instead of skipping one entry. Whatever follows in the list is
        // reached only by a later RunAutoEvent whose search starts beyond this mark.
        if (event.isEmpty) {
            Log::Line(number, "为中断事件");
            co_return;
        }
        Log::Line("自动事件", number, "执行");

        // Holds the story during the pause, so walks, dialog panels and map changes asked for
        // elsewhere are refused. The lease must end with this block: the Idle below would
        // otherwise wait for a lease this coroutine holds itself.
        if (event.waitTime != 0.0f) {
            Lease wait = Take(LeaseKind::RunEvent, "自动事件" + std::to_string(number) + "的等待");
            co_await Wait{event.waitTime};
        }

        co_await Idle();
        // These five run without a wait between them, and the first to take RunEvent makes the
        // rest refuse. If the dialog opens a panel, a walk in the same event is logged and
        // dropped; if it is only a sound or a bubble, the walk goes ahead.
        SetDialogGroup(event.dialogGroupIndex);
        Movement(event.playerWalk);
        CameraMove(event.cameraMove);
        MapEventMove(event.mapEventMove);
        SwitchMap(event.switchMap);

        // Waits for the panel, walk, pan, object move or map build started above, so the effects
        // below come after it and act on the new map.
        co_await Idle();
        CreateEnemy(event.enemyState);
        ChangeSwitch(event.changeSwitch);
        ChangeMapLight(event.mapLightColor);
        ChangePlayerLight(event.playerLightColor);
        ShowMiniGamePanel(event.miniGameIndex);
        GetItem(event.getItemIndex);
        LostItem(event.lostItemIndex, true);
        // Stopping comes before playing, so an event that asks for both ends with its new music
        // running.
        StopBGM(event.isStopBGM);
        PlayBGM(event.playBGM);
    }
}

// Plays the use of one map object in three stages: the remark or map change, the object's effects
// once that is over, and then, if switches changed, the automatic events they may have opened.
Task EventManager::IERunEvent(MapEventData mapEvent, bool isUseItem) {
    const bool turns = TurnsPlayer(mapEvent);
    bool turned = false;

    co_await Idle();
    // For such an object the item decides both stages: without it the player gets only the remark,
    // and the effects further down are skipped.
    if (mapEvent.useItem) {
        // An object waiting for an item: one remark without it, another with it.
        int group = isUseItem ? mapEvent.triggerDialogGroupIndex : mapEvent.dialogGroupIndex;
        if (group != 0) {
            SetDialogGroup(group);
            if (turns) ShowPlayerBack();
            // Set even when the icon keeps the player from turning; it records that the object has
            // already answered, so TurnAround is not played later.
            turned = true;
        }
    } else {
        if (mapEvent.dialogGroupIndex != 0) {
            SetDialogGroup(mapEvent.dialogGroupIndex);
            if (turns) ShowPlayerBack();
            turned = true;
        }
        if (!mapEvent.switchMap.empty()) {
            if (turns) ShowPlayerBack();
            turned = true;
            SwitchMap(mapEvent.switchMap);
        }
    }

    co_await Idle();
    // Fetched after the wait, since the player known before it may have gone during a map change.
    actions::Walker* player = actions::Walker::Get();
    if (player) player->FaceSide();
    if (!mapEvent.useItem || isUseItem) {
        // Only for an object that gave no remark and led to no other map: the turn is then the one
        // visible sign that it was used.
        if (!turned && turns && player) player->TurnAround();
        ChangeSwitch(mapEvent.changeSwitch);
        ShowPagePanel(mapEvent.showPanelIndex);
        ShowMiniGamePanel(mapEvent.miniGameIndex);
        GetItem(mapEvent.getItemIndex);
        LostItem(mapEvent.lostItemIndex, true);
        PlayBGM(mapEvent.playBGM);
        StopBGM(mapEvent.isStopBGM);
    }

    // With no switch changed, no guarded event can have opened through this use, so no sequence is
    // started.
    if (mapEvent.changeSwitch.empty()) co_return;
    // The story reacts to the new switches through the guarded events of the page or the map.
    co_await NextFrame{};
    // If something took the story during that frame, the follow-up sequence is given up, not
    // postponed.
    if (isRunEvent) co_return;
    ResManager* res = Res();
    if (!res) co_return;
    // A shown page takes precedence over the map beneath it, and the map's events are not tried as
    // a substitute when the page's index is out of range.
    if (actions::Page* page = ShownPage()) {
        const int at = page->PageListIndex();
        if (at >= 0 && at < static_cast<int>(res->pageList.size()))
            RunAutoEvent(res->pageList[at].autoEvent);
    } else if (actions::Map* map = actions::Map::Get()) {
        const int at = map->MapListIndex();
        if (at >= 0 && at < static_cast<int>(res->mapList.size()))
            RunAutoEvent(res->mapList[at].autoEvent);
    }
}

SignalWait EventManager::SetDialogGroup(int dialogGroupIndex) {
    return SetDialogGroup(dialogGroupIndex, Action{});
}

// Decides by the group's content what it becomes: a sound, a panel or a bubble. Only the panel
// gives a wait for its closing and receives `action`; on the other paths the result is an empty
// wait and `action` is not run.
SignalWait EventManager::SetDialogGroup(int dialogGroupIndex, Action action) {
    if (dialogGroupIndex == 0) return {};
    ResManager* res = Res();
    const DialogGroup* found = res ? res->GetDialogGroup(dialogGroupIndex) : nullptr;
    if (found && !found->audio.empty()) {
        // A sound cue: the group only plays its sound and never blocks.
        if (actions::Music* audio = actions::Music::Get()) audio->PlaySound(found->audio);
        return {};
    }
    // Tested after the sound cue, so a cue still plays while something else holds the story.
    if (isRunEvent) {
        LogRefusal("对话被终止，对话组id为" + std::to_string(dialogGroupIndex));
        return {};
    }
    if (!found) {
        Log::Line("对话组不存在，对话组id为", dialogGroupIndex);
        return {};
    }
    // Copied so that creating the panel or bubble does not depend on a pointer into the content
    // list.
    const DialogGroup group = *found;

    // The position chooses the form: exactly (0, 0) means a panel on the HUD, while anything else,
    // such as (0, 1.5), means a bubble on the map.
    if (group.pos == glm::vec2(0.0f)) {
        GameObject* object = ResManager::LoadPrefabs("UI/DialogPanel").Instantiate(HudObject());
        auto* panel = object ? object->GetComponent<actions::DialogView>() : nullptr;
        // A template without the view could never close itself, so the object is removed and no
        // lease is taken.
        if (!panel) {
            Log::Line("对话框无法创建，对话组id为", dialogGroupIndex);
            if (object) GameObject::Destroy(object);
            return {};
        }
        // The panel holds the story until it closes or is removed.
        panel->Open(
            group,
            Take(LeaseKind::RunEvent, "对话框（对话组" + std::to_string(dialogGroupIndex) + "）"),
            std::move(action));
        return panel->Closed().Wait();
    }

    // A speech bubble on the map: it blocks nothing and takes no end action.
    GameObject* object = ResManager::LoadPrefabs("MapObject/DialogItem").Instantiate(MapObject());
    if (auto* bubble = object ? object->GetComponent<actions::BubbleView>() : nullptr)
        bubble->Show(group);
    else
        Log::Line("对话气泡无法创建，对话组id为", dialogGroupIndex);
    return {};
}

// Uses only the first pair, target x and then seconds: the pair 3.5 and 2 walks to x 3.5 in two
// seconds. Further pairs are ignored.
void EventManager::Movement(const OrderedMap<float, float>& tempDic) {
    if (tempDic.empty()) return;
    Walk(tempDic.front().first, tempDic.front().second);
}

SignalWait EventManager::Walk(float x, float seconds) {
    if (isRunEvent) {
        LogRefusal("人物移动事件被终止");
        return {};
    }
    actions::Walker* player = actions::Walker::Get();
    if (!player) {
        Log::Write("人物移动找不到人物");
        return {};
    }
    // The lease moves to the walker, which keeps it until the walk ends, so nothing is released
    // here.
    TweenHandle walk = player->WalkTo(x, seconds, Take(LeaseKind::RunEvent, "人物移动"));
    return walk ? walk->Ended() : SignalWait{};
}

SignalWait EventManager::CameraMove(const std::optional<CameraPan>& pan) {
    if (!pan) return {};
    if (isRunEvent) {
        LogRefusal("相机移动事件被终止");
        return {};
    }
    GameObject* camera = CameraObject();
    if (!camera) {
        Log::Write("相机移动找不到相机");
        return {};
    }
    // The camera goes out, stays and comes back, and the move time counts twice: with 1 second to
    // move and 2 to hold, the story is held for 4 seconds.
    const auto [x, moveSeconds, holdSeconds] = *pan;
    // Read before the sequence starts, as this is the place the camera returns to.
    const float x0 = camera->localPosition().x;

    // Shared so that the kill callback keeps both leases alive after this method returns.
    auto run = std::make_shared<Lease>(Take(LeaseKind::RunEvent, "相机移动"));
    auto held = std::make_shared<Lease>(Take(LeaseKind::CameraMove, "相机移动"));
    auto sequence = Tweens::Sequence();
    // The second step moves to the x already reached, which makes it a pause of holdSeconds.
    // Release hangs on the kill and not on a last step, so a pan cut short frees the story too.
    sequence->Append(Tweens::LocalMoveX(camera, x, moveSeconds))
        ->Append(Tweens::LocalMoveX(camera, x, holdSeconds))
        ->Append(Tweens::LocalMoveX(camera, x0, moveSeconds))
        ->OnKill([run, held] {
            run->Release();
            held->Release();
        });
    return sequence->Ended();
}

SignalWait EventManager::MapEventMove(const std::optional<ObjectMove>& objectMove) {
    if (!objectMove) return {};
    if (isRunEvent) {
        LogRefusal("主动事件移动被终止");
        return {};
    }
    const int index = objectMove->index;
    const glm::vec3 to{objectMove->to, 0.0f};
    const float seconds = objectMove->seconds;

    actions::Page* page = ShownPage();
    // The page, when shown, decides both where the object is searched and, below, which
    // coordinates its target is read in.
    GameObject* parent = page ? page->PageRoot() : MapObject();
    GameObject* target = FindMapObject(parent, index);
    if (!target) {
        Log::Line("主动事件移动找不到对象", index);
        return {};
    }

    // Also when the object is destroyed half-way: the tween dies with it and drops the lease.
    auto lease = std::make_shared<Lease>(
        Take(LeaseKind::RunEvent, "主动事件移动（对象" + std::to_string(index) + "）"));
    // Page objects move relative to their picture, map objects in world coordinates. Both end at z
    // 0, set in `to` above.
    TweenHandle move =
        page ? Tweens::LocalMove(target, to, seconds) : Tweens::Move(target, to, seconds);
    move->OnKill([lease] { lease->Release(); });
    return move->Ended();
}

void EventManager::SwitchMap(const OrderedMap<int, glm::vec2>& tempDic) {
    if (tempDic.empty()) return;
    const int mapIndex = tempDic.front().first;
    if (isRunEvent) {
        LogRefusal("切换地图事件被终止，下一个地图id为" + std::to_string(mapIndex));
        return;
    }

    ResManager* res = Res();
    const MapData* map = res ? res->GetMapData(mapIndex) : nullptr;
    // A number with no record is checked against the conditions of the first map in the list. Only
    // this check uses the substitute; Build still receives the number that was asked for.
    if (!map && res && !res->mapList.empty()) map = &res->mapList.front();
    DataManager* data = Data();
    if (map && data && !data->GetSwitchByDic(map->requireSwitch)) {
        Log::Write("开关未打开，无法进入地图");
        return;
    }
    // Held until the new map is built.
    auto lease = std::make_shared<Lease>(
        Take(LeaseKind::RunEvent, "切换地图（地图" + std::to_string(mapIndex) + "）"));

    // The callback runs after this method has returned, when tempDic may be gone, so it carries
    // its own copy of the first pair.
    const OrderedMap<int, glm::vec2> next{tempDic.front()};
    // The engine and the mask are held as Refs because either can be destroyed during the fade;
    // each callback tests them before use.
    Ref<EventManager> self(this);
    actions::Hud* hud = actions::Hud::Get();
    Ref<Image> mask(hud ? hud->MapChangeMask() : nullptr);

    // The fade runs on the mask; without one (no HUD) on a value of our own, with the same times,
    // so the map is still built at the moment the screen would be black.
    std::function<Color()> get;
    std::function<void(const Color&)> set;
    if (Image* image = mask.get()) {
        image->gameObject()->SetActive(true);
        get = [mask] { return mask ? mask->color : Color::Clear(); };
        set = [mask](const Color& c) {
            if (Image* i = mask.get()) i->color = c;
        };
    } else {
        get = [self] { return Color(0, 0, 0, self ? self->fadeAlpha_ : 0.0f); };
        set = [self](const Color& c) {
            if (EventManager* events = self.get()) events->fadeAlpha_ = c.a;
        };
    }
    // The first change takes 0 seconds to black and 1 back; later ones take 1 and 1, with the map
    // built at the one-second mark.
    TweenHandle toBlack = Tweens::Fade(get, set, 1.0f, isFirst ? 0.0f : kFadeToBlack);
    TweenHandle back = Tweens::Fade(get, set, 0.0f, kFadeBack)->SetEase(Ease::Linear);

    auto sequence = Tweens::Sequence();
    sequence->Append(toBlack)
        ->AppendCallback([lease, next] {
            if (actions::Map* builder = actions::Map::Get()) builder->Build(next);
            // Released after Build, so an event waiting on the change resumes with the new map in
            // place. It has to be explicit: the sequence keeps this callback, and with it the
            // lease, during the fade back.
            lease->Release();
            if (actions::Hud* ui = actions::Hud::Get()) ui->ShowMainPanel();
        })
        ->Append(back)
        ->AppendCallback([self, mask] {
            if (Image* image = mask.get()) image->gameObject()->SetActive(false);
            EventManager* events = self.get();
            if (!events) return;
            // The first change only clears the mark. Later ones save the game, and they do so
            // after the fade back, about a second after the map was built.
            if (events->isFirst) {
                events->isFirst = false;
            } else if (DataManager* store = Data()) {
                store->SaveGame(0);
            }
        });
    sequence->SetTarget(this);
}

void EventManager::ShowPagePanel(int pageIndex) {
    // An index of 0 stands for no action, here and in the other actions that take a number, so the
    // sequences can pass each field without testing it.
    if (pageIndex == 0) return;
    if (actions::Page* page = actions::Page::Get()) page->OpenPage(pageIndex);
}

void EventManager::ShowMiniGamePanel(int miniGameIndex) {
    if (miniGameIndex == 0) return;
    if (actions::Page* page = actions::Page::Get()) page->HidePage();
    if (actions::PuzzleHost* host = actions::PuzzleHost::Get()) host->OpenPuzzle(miniGameIndex);
}

void EventManager::CreateEnemy(const OrderedMap<int, glm::vec2>& tempDic) {
    if (tempDic.empty()) return;
    if (actions::Enemy* enemy = actions::Enemy::Get()) enemy->StartRun(tempDic);
}

void EventManager::ChangeMapLight(const std::string& color) {
    if (color.empty()) return;
    if (actions::Lights* lights = actions::Lights::Get()) lights->SetMapLight(color);
}

void EventManager::ChangePlayerLight(const std::string& color) {
    if (color.empty()) return;
    if (actions::Lights* lights = actions::Lights::Get()) lights->SetPlayerLight(color);
}

void EventManager::GetItem(int itemIndex) {
    if (itemIndex == 0) return;
    Log::Line("获得道具", itemIndex);
    if (actions::Bag* bag = actions::Bag::Get()) bag->GiveItem(itemIndex);
}

void EventManager::LostItem(int itemIndex, bool isCloseItemPanel) {
    if (itemIndex == 0) return;
    Log::Line("失去道具", itemIndex);
    if (actions::Bag* bag = actions::Bag::Get()) bag->TakeItem(itemIndex, isCloseItemPanel);
}

void EventManager::PlayBGM(const std::string& bgmName) {
    if (bgmName.empty()) return;
    if (actions::Music* audio = actions::Music::Get()) audio->PlayMusic(bgmName);
}

void EventManager::StopBGM(bool isStopBGM) {
    if (!isStopBGM) return;
    if (actions::Music* audio = actions::Music::Get()) audio->StopMusic();
}

// Only stores the changes. The reaction comes from the callers: the automatic sequence tests its
// next event against them, and IERunEvent starts a new sequence.
void EventManager::ChangeSwitch(const SwitchChanges& tempDic) {
    if (tempDic.empty()) return;
    if (DataManager* data = Data()) data->SetSwitchByDic(tempDic);
}

// Gives the object exactly one click action, replacing the one set before, so calling it again for
// the same object does not add up.
void EventManager::AddEventTriggerFun(GameObject* btn, Action action) {
    if (!btn) return;
    std::vector<EventTrigger*> triggers = btn->GetComponents<EventTrigger>();
    if (Button* button = btn->GetComponent<Button>()) {
        // The button is the click receiver already; a trigger beside it would run the action
        // twice.
        for (EventTrigger* trigger : triggers) trigger->Clear();
        button->onClick.SetListener(std::move(action));
        return;
    }
    // Keeps the first trigger or adds one if there is none; the others are cleared so that one
    // click runs the action once.
    EventTrigger* trigger = triggers.empty() ? btn->AddComponent<EventTrigger>() : triggers.front();
    for (EventTrigger* other : triggers)
        if (other != trigger) other->Clear();
    trigger->SetClick(std::move(action));
}

void EventManager::Bind(FieldBinder<EventManager>& b) {
    b.Field("isFirst", &EventManager::isFirst);
    // The four flags are counts driven by leases, so a layout cannot write them directly; each
    // value goes through Preset and becomes a lease.
    b.Property<bool>("isCameraMove",
                     [](EventManager& e, bool on) { e.Preset(LeaseKind::CameraMove, on); });
    b.Property<bool>("isAutoPlot",
                     [](EventManager& e, bool on) { e.Preset(LeaseKind::AutoPlot, on); });
    b.Property<bool>("isRunAutoEvent",
                     [](EventManager& e, bool on) { e.Preset(LeaseKind::RunAutoEvent, on); });
    b.Property<bool>("isRunEvent",
                     [](EventManager& e, bool on) { e.Preset(LeaseKind::RunEvent, on); });
}

LANTERN_COMPONENT(EventManager);

}  // namespace lantern
