// Helpers shared by the puzzles (see PuzzleKit.h).
#include "minigames/PuzzleKit.h"

#include "audio/AudioManager.h"
#include "core/GameManager.h"
#include "events/EventManager.h"
#include "minigames/MiniGamePanel.h"
#include "panels/ItemPanel.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "services/ADManager.h"
#include "services/UmengManager.h"
#include "state/DataManager.h"

namespace lantern::puzzle {

namespace {
// Null without a game manager or its data manager; Switch then reads false and SetSwitch writes
// nothing.
DataManager* Data() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->dataManager.get() : nullptr;
}
}  // namespace

EventManager* Events() {
    return EventManager::Current();
}

bool StoryBusy() {
    EventManager* events = Events();
    return events && events->isRunEvent;
}

bool Switch(int index) {
    DataManager* data = Data();
    return data && data->GetSwitch(index);
}

void SetSwitch(int index, bool value) {
    if (DataManager* data = Data()) data->SetSwitch(index, value);
}

int SelectedItem() {
    ItemPanel* bag = ItemPanel::Current();
    return bag ? bag->currentItemIndex : 0;
}

bool Holds(int itemIndex) {
    ItemPanel* bag = ItemPanel::Current();
    return bag && bag->HasItem(itemIndex);
}

// Goes through the event engine when there is one and to the bag directly otherwise, so the item
// is not handed over twice.
void GetItem(int itemIndex) {
    if (EventManager* events = Events())
        events->GetItem(itemIndex);
    else if (ItemPanel* bag = ItemPanel::Current())
        bag->GetItem(itemIndex);
}

// Same choice as GetItem: the engine first, the bag only in its absence.
void LostItem(int itemIndex, bool closeBag) {
    if (EventManager* events = Events())
        events->LostItem(itemIndex, closeBag);
    else if (ItemPanel* bag = ItemPanel::Current())
        bag->LostItem(itemIndex, closeBag);
}

void CloseBag() {
    if (ItemPanel* bag = ItemPanel::Current()) bag->CloseItemPanel();
}

// Without an event engine `done` is dropped, not run, so a step that must happen in such a scene
// cannot depend on it.
void Dialog(int dialogGroupIndex, Action done) {
    if (EventManager* events = Events()) events->SetDialogGroup(dialogGroupIndex, std::move(done));
}

void PlaySE(const std::string& name) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySE(name, {}, false);
}

void ReportEvent(const std::string& name) {
    UmengManager::Instance()->Event(name);
}

void ShowRewardAd(Action reward) {
    ADManager::Instance()->ShowRewardAd(std::move(reward));
}

// The Ref is tested at the moment of the call, not when the wrapper is made. An empty action is
// accepted and does nothing.
Action WhileAlive(Component* owner, Action action) {
    Ref<Component> alive(owner);
    return [alive, action = std::move(action)] {
        if (alive && action) action();
    };
}

void OnClick(GameObject* target, Action action) {
    if (target) EventManager::AddEventTriggerFun(target, std::move(action));
}

// The colliders are disabled, not removed, and the sprite stays visible.
void MakeInert(GameObject* target) {
    if (!target) return;
    for (Collider2D* collider : target->GetComponents<Collider2D>()) collider->SetEnabled(false);
}

void SelfClose(Component& puzzle) {
    GameObject* self = puzzle.gameObject();
    // The parent is read before the puzzle is given up for destruction. Unlike
    // MiniGamePanel::Exit, this neither shows the main panel nor runs the map's automatic events.
    GameObject* host = self->parent();
    GameObject::Destroy(self);
    if (host) host->SetActive(false);
}

void HostExit(Component& puzzle) {
    // The HUD's host comes first; a puzzle outside a HUD looks for one among its ancestors. Exit
    // destroys the host's open puzzle, which it finds itself, so `puzzle` serves just for the
    // search and the fallback.
    MiniGamePanel* host = MiniGamePanel::Current();
    if (!host && puzzle.gameObject()->parent())
        host = puzzle.gameObject()->parent()->GetComponentInParent<MiniGamePanel>();
    if (host)
        host->Exit();
    else
        GameObject::Destroy(puzzle.gameObject());
}

// Null for a null object as well as for one without a sprite renderer, so the sprite helpers below
// need one check for both.
SpriteRenderer* Renderer(GameObject* object) {
    return object ? object->GetComponent<SpriteRenderer>() : nullptr;
}

void SetAlpha(GameObject* object, float alpha) {
    if (SpriteRenderer* r = Renderer(object)) r->color.a = alpha;
}

TweenHandle Fade(GameObject* object, float alpha, float seconds) {
    if (SpriteRenderer* r = Renderer(object)) return Tweens::Fade(r, alpha, seconds);
    // Lasts as long as the fade would have: a missing stick still takes its 1 second in
    // MiniGame9's stir.
    return Tweens::DelayedCall(seconds, [] {});
}

std::string SpriteName(GameObject* object) {
    SpriteRenderer* r = Renderer(object);
    if (!r || !r->sprite) return "";
    const std::string& name = r->sprite->name;
    // Cuts at the last slash, so "a/b/c" gives "c"; a name without a slash is returned whole.
    auto slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

Lease Hold(LeaseKind kind, std::string holder) {
    EventManager* events = Events();
    // The caller has to keep the returned Lease for as long as the block should last.
    return events ? events->Take(kind, std::move(holder)) : Lease();
}

}  // namespace lantern::puzzle
