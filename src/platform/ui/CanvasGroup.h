// Settings for a whole UI subtree: `alpha` multiplies the opacity of every graphic below (fades),
// `interactable` false disables every button, toggle and slider below, `blocksRaycasts` false makes
// every graphic below invisible to pointer hits. Groups nest (alphas multiply, flags AND together)
// unless `ignoreParentGroups` starts afresh.
#pragma once

#include "platform/scene/Component.h"

namespace lantern {

class GameObject;
template <class T>
class FieldBinder;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined state of the groups on `object` and above it (enabled groups only).
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Combined(const GameObject* object);
    // Applies the enabled groups of one object to the state inherited from above.
    static State Apply(const GameObject* object, State inherited);

    static void Bind(FieldBinder<CanvasGroup>& b);
};

}  // namespace lantern
