// What the event engine's actions need from the layers above it, as small interfaces the world,
// the panels, the puzzle host and the audio implement. A component that implements one offers
// itself when it wakes (Offer), and its offer reads empty once it is destroyed, so the engine
// never reaches a component that has gone; an action whose implementation is missing does
// nothing, as the action did when the component was missing.
//
// The first implementation alive stays the one used (as the singletons keep their first
// instance); a later one takes over only once the first has gone.
//
// Three of them are found on an object rather than offered: the dialog panel and the speech
// bubble on the object made from their template, and the record number on a map object.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "content/ContentRecords.h"
#include "content/OrderedMap.h"
#include "events/Lease.h"
#include "platform/co/Signal.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"

namespace lantern {

class GameObject;
class Image;

namespace actions {

template <class I>
class Slot {
public:
    static I* Get() { return owner_.get() ? impl_ : nullptr; }
    // `owner` is the component whose life the offer follows (usually `impl` itself).
    static void Offer(Component* owner, I* impl) {
        if (Get()) return;
        owner_ = Ref<Component>(owner);
        impl_ = impl;
    }

private:
    inline static Ref<Component> owner_;
    inline static I* impl_ = nullptr;
};

// The HUD: the parent of dialog panels, the map change's black mask and the main panel.
class Hud : public Slot<Hud> {
public:
    virtual GameObject* DialogParent() = 0;
    virtual Image* MapChangeMask() = 0;
    virtual void ShowMainPanel() = 0;

protected:
    ~Hud() = default;
};

// The dialog panel made from "UI/DialogPanel": shows `group` and holds `lease` until it closes,
// then runs `endAction`. `closed` fires when it closes or is removed.
class DialogView {
public:
    virtual void Open(const DialogGroup& group, Lease lease, std::function<void()> endAction) = 0;
    virtual const Signal& Closed() const = 0;

protected:
    ~DialogView() = default;
};

// A speech bubble made from "MapObject/DialogItem".
class BubbleView {
public:
    virtual void Show(const DialogGroup& group) = 0;

protected:
    ~BubbleView() = default;
};

// A map object (on the map or on a close-up page): the number of its record, if it has one.
class NumberedObject {
public:
    virtual std::optional<int> RecordNumber() const = 0;

protected:
    ~NumberedObject() = default;
};

// The player: its poses and the scripted walk.
class Walker : public Slot<Walker> {
public:
    virtual void SetAnim(const char* name, bool value) = 0;
    virtual void FaceBack() = 0;
    virtual void FaceSide() = 0;
    virtual void TurnAround() = 0;
    // Walks to local x `x` in `seconds`, holding `lease` until the walk ends however it ends.
    virtual TweenHandle WalkTo(float x, float seconds, Lease lease) = 0;

protected:
    ~Walker() = default;
};

// The camera the player's view follows (the scene's main camera when none is offered).
class CameraRig : public Slot<CameraRig> {
public:
    virtual GameObject* CameraObject() = 0;

protected:
    ~CameraRig() = default;
};

// The map builder: the map's object root, the record it shows, building the next map.
class Map : public Slot<Map> {
public:
    virtual GameObject* MapRoot() = 0;
    virtual int MapListIndex() const = 0;
    virtual void Build(const OrderedMap<int, glm::vec2>& next) = 0;

protected:
    ~Map() = default;
};

// The close-up page.
class Page : public Slot<Page> {
public:
    virtual bool PageShown() const = 0;
    virtual int PageListIndex() const = 0;
    // The parent of the page's objects (its picture), or none.
    virtual GameObject* PageRoot() = 0;
    virtual void OpenPage(int pageIndex) = 0;
    virtual void HidePage() = 0;

protected:
    ~Page() = default;
};

// The puzzle host.
class PuzzleHost : public Slot<PuzzleHost> {
public:
    virtual void OpenPuzzle(int miniGameIndex) = 0;

protected:
    ~PuzzleHost() = default;
};

// The bag.
class Bag : public Slot<Bag> {
public:
    virtual void GiveItem(int itemIndex) = 0;
    virtual void TakeItem(int itemIndex, bool closeBag) = 0;

protected:
    ~Bag() = default;
};

// The story lights, set from a content colour text (one that is no colour is logged and changes
// nothing).
class Lights : public Slot<Lights> {
public:
    virtual void SetMapLight(const std::string& color) = 0;
    virtual void SetPlayerLight(const std::string& color) = 0;

protected:
    ~Lights() = default;
};

// Music and sound effects.
class Music : public Slot<Music> {
public:
    virtual void PlaySound(const std::string& name) = 0;
    virtual void PlayMusic(const std::string& name) = 0;
    virtual void StopMusic() = 0;

protected:
    ~Music() = default;
};

// The creature.
class Enemy : public Slot<Enemy> {
public:
    virtual void StartRun(const OrderedMap<int, glm::vec2>& route) = 0;

protected:
    ~Enemy() = default;
};

}  // namespace actions
}  // namespace lantern
