// The scene-component singleton: a base for components that live on an engine object
// placed in a scene (GameManager, AudioManager, UIManager, SetMapData, PlayerController,
// LightManager, GuidePanel).
//
// The first component of a class to wake becomes the instance. A later one is a duplicate: its
// whole engine object is deactivated at once (so none of its hooks, sequences or children run) and
// destroyed at the end of the frame. `instance` is a weak handle, so it reads as none once the
// instance's object has been destroyed; destruction never clears it explicitly, and the next
// component to wake after that becomes the instance.
//
// Subclasses put their creation work in `OnSingletonAwake()`, which runs only for the instance;
// `Awake` itself is final so no subclass can skip the registration. `isDuplicate()` tells a
// component that lost the race (for hooks the engine may still call, such as `OnDestroy`).
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class Singleton : public Component {
public:
    // The live T or none; never creates anything.
    static T* Instance() { return instance_.get(); }
    // True while an instance is registered (and alive).
    static bool IsInitialized() { return instance_.get() != nullptr; }

    void Awake() final {
        if (instance_.get() != nullptr) {
            isDuplicate_ = true;
            GameObject* object = gameObject();
            object->SetActive(false);
            GameObject::Destroy(object);
            return;
        }
        instance_ = Ref<T>(static_cast<T*>(this));
        OnSingletonAwake();
    }

    bool isDuplicate() const { return isDuplicate_; }

protected:
    // The subclass's own creation work; runs only for the registered instance.
    virtual void OnSingletonAwake() {}

private:
    inline static Ref<T> instance_;
    bool isDuplicate_ = false;
};

}  // namespace lantern
