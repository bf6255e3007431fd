// Combining canvas groups down a hierarchy.
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace lantern {

// Folds group settings from the top of a hierarchy down: Apply merges one object's enabled groups
// into the state inherited from above, and Combined runs it on each ancestor, root first, starting
// from full opacity with both flags true.
CanvasGroup::State CanvasGroup::Apply(const GameObject* object, State inherited) {
    for (CanvasGroup* g : object->GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // The reset also drops what earlier groups on this same object contributed. A group at 0.5
        // under a parent at 0.5 gives 0.25, or 0.5 with the reset.
        if (g->ignoreParentGroups) inherited = State{};
        inherited.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        inherited.interactable = inherited.interactable && g->interactable;
        inherited.blocksRaycasts = inherited.blocksRaycasts && g->blocksRaycasts;
    }
    return inherited;
}

CanvasGroup::State CanvasGroup::Combined(const GameObject* object) {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = object; o; o = o->parent()) chain.push_back(o);
    State s;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = Apply(*it, s);
    return s;
}

void CanvasGroup::Bind(FieldBinder<CanvasGroup>& b) {
    b.Field("alpha", &CanvasGroup::alpha);
    b.Field("interactable", &CanvasGroup::interactable);
    b.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    b.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

LANTERN_COMPONENT(CanvasGroup)

}  // namespace lantern
