// Pointer dispatch (to be completed: only raycaster bookkeeping so far).
#include "platform/input/PointerEvents.h"

#include <algorithm>

#include "platform/input/Raycaster.h"

namespace lantern {

void PointerEvents::AddRaycaster(Raycaster* raycaster) { raycasters_.push_back(raycaster); }
void PointerEvents::RemoveRaycaster(Raycaster* raycaster) { std::erase(raycasters_, raycaster); }

GameObject* PointerEvents::Raycast(glm::vec2 screen) const {
    auto sorted = raycasters_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](Raycaster* a, Raycaster* b) { return a->priority() > b->priority(); });
    for (Raycaster* r : sorted)
        if (GameObject* hit = r->Raycast(screen)) return hit;
    return nullptr;
}

void PointerEvents::Process(const Input&) {}

}  // namespace lantern
