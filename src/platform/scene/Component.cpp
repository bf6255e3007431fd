// Component state changes and the sequences a component owns.
#include "platform/scene/Component.h"

#include "platform/app/Engine.h"
#include "platform/co/Scheduler.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace lantern {

// Keeps a component's enabled flag and hands its sequences to the engine's scheduler under the
// component as owner, with both enabling and starting reaching the engine only while the object is
// active in the hierarchy and the component is not destroyed.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_) return;
    if (enabled)
        Engine::Get().Enable(this);
    else
        Engine::Get().Disable(this, false);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

CoroutineId Component::StartCoroutine(Task task) {
    // A disabled component still passes, since enabled_ is not tested here; a refused task yields
    // id 0.
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_) {
        Log::Line("StartCoroutine refused: ", owner_ ? owner_->name() : std::string("?"),
                  " is inactive");
        return 0;
    }
    return Engine::Get().coroutines().Start(this, std::move(task));
}

void Component::StopCoroutine(CoroutineId id) {
    Engine::Get().coroutines().Stop(id);
}

void Component::StopAllCoroutines() {
    Engine::Get().coroutines().StopAll(this);
}

}  // namespace lantern
