// Small helpers the puzzles share: switches, the bag, dialogs, sounds, click handlers, the two ways
// of leaving a puzzle, rewarded videos and sprite alpha. Every helper tolerates a scene without the
// manager it needs (a test scene without a HUD, say): the call is skipped and reads answer "off",
// "nothing selected" or "not held".
#pragma once

#include <functional>
#include <string>

#include "events/Lease.h"
#include "platform/tween/Tween.h"

namespace lantern {

class Component;
class EventManager;
class GameObject;
class SpriteRenderer;

namespace puzzle {

using Action = std::function<void()>;

EventManager* Events();
// A blocking step of the story runs (the event engine's isRunEvent is on).
bool StoryBusy();
bool Switch(int index);
void SetSwitch(int index, bool value);

// The item selected in the bag, 0 when none (or without a bag).
int SelectedItem();
bool Holds(int itemIndex);
void GetItem(int itemIndex);
void LostItem(int itemIndex, bool closeBag);
void CloseBag();

void Dialog(int dialogGroupIndex, Action done = {});
void PlaySE(const std::string& name);
void ReportEvent(const std::string& name);
// Asks for a rewarded video; `reward` runs on the main thread once it has been watched.
void ShowRewardAd(Action reward);

// `action`, run only while `owner` is alive: for dialog end actions and rewards, which may come
// after the puzzle has gone.
Action WhileAlive(Component* owner, Action action);

// Makes `action` the only click handler of `target`.
void OnClick(GameObject* target, Action action);
// Disables every 2D collider of `target`, so it no longer receives clicks.
void MakeInert(GameObject* target);

// Leaving without the host: the puzzle's object is destroyed and its parent (the host) hidden.
void SelfClose(Component& puzzle);
// The host exit; without a host the puzzle's object is simply destroyed.
void HostExit(Component& puzzle);

SpriteRenderer* Renderer(GameObject* object);
// Sets the alpha of the object's sprite, keeping its colour.
void SetAlpha(GameObject* object, float alpha);
// A fade of the object's sprite (an empty tween without a sprite renderer, so sequences still
// keep their timing).
TweenHandle Fade(GameObject* object, float alpha, float seconds);

// The sprite's own name inside its atlas ("1" for "MiniGame10/1"), "" without a sprite.
std::string SpriteName(GameObject* object);

// A block of the story held by a puzzle (named `holder` in refusals) for a stretch of its own;
// kept in a member, it ends with the puzzle if the puzzle goes away first (a map change, a new
// game). Empty when there is no event engine.
Lease Hold(LeaseKind kind, std::string holder);

}  // namespace puzzle
}  // namespace lantern
