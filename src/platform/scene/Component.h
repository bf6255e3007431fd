// Base of every behaviour attached to a GameObject: the lifecycle hooks the engine calls in its
// fixed frame order, and the resumable sequences the component owns.
#pragma once

#include <memory>
#include <string>

#include "platform/co/Task.h"
#include "platform/scene/Ref.h"

namespace lantern {

class GameObject;
class Collider2D;

class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;

    GameObject* gameObject() const { return owner_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }

    // Lifecycle hooks, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    // The program is about to end (Engine::NotifyQuit, called once by the program loop).
    virtual void OnApplicationQuit() {}

    // Starts a sequence now; it runs until its first wait before this returns. The sequence stops
    // when this component's object is deactivated or destroyed.
    CoroutineId StartCoroutine(Task task);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();

    // The class name the component registered under (empty for unregistered classes).
    const std::string& typeName() const { return typeName_; }

private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentRegistry;

    GameObject* owner_ = nullptr;
    std::string typeName_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    bool destroyPending_ = false;
    int engineSlot_ = -1;  // index in the engine's list of live components
};

}  // namespace lantern
