// Pointer dispatch: raycasting over the registered raycasters, receiver lookup up the parent chain,
// and the press, click and drag sequence replayed from the frame's raw events.
#include "platform/input/PointerEvents.h"

#include <algorithm>
#include <memory>

#include "platform/input/Input.h"
#include "platform/input/Raycaster.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"

namespace lantern {

// Turns a frame's raw pointer events into handler calls on scene objects. Process replays them
// through Down, Move and Up, which share one event record that Track keeps current. Down picks the
// receivers by raycast and parent lookup; Move and Up first drop those no longer live, and Up ends
// the sequence with Clear. Raycasters are held as plain pointers, so each must be removed before
// it is destroyed.
void PointerEvents::AddRaycaster(Raycaster* raycaster) {
    if (std::find(raycasters_.begin(), raycasters_.end(), raycaster) == raycasters_.end())
        raycasters_.push_back(raycaster);
}
void PointerEvents::RemoveRaycaster(Raycaster* raycaster) {
    std::erase(raycasters_, raycaster);
}

GameObject* PointerEvents::Raycast(glm::vec2 screen) const {
    // Sorts a copy, leaving registration order intact; the stable sort lets that order decide
    // between equal priorities.
    auto sorted = raycasters_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](Raycaster* a, Raycaster* b) { return a->priority() > b->priority(); });
    for (Raycaster* r : sorted)
        if (GameObject* hit = r->Raycast(screen)) return hit;
    return nullptr;
}

glm::vec3 PointerEvents::ScreenToWorld(glm::vec2 screen) {
    Camera* camera = Camera::main();
    return camera ? camera->ScreenToWorldPoint(screen) : glm::vec3(screen, 0.0f);
}

glm::vec2 PointerEvents::WorldToScreen(glm::vec3 world) {
    Camera* camera = Camera::main();
    return camera ? camera->WorldToScreenPoint(world) : glm::vec2(world);
}

namespace {

// An object that may still receive events: alive, not about to be destroyed, active.
bool Live(const GameObject* o) {
    return o && !o->IsDestroyed() && !o->IsDestroyPending() && o->activeInHierarchy();
}

template <class Handler>
bool HasHandler(const GameObject* o) {
    for (Component* c : o->GetComponents<Component>())
        if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c)) return true;
    return false;
}

// The nearest object from `hit` up through its parents with a live handler of one of the kinds.
template <class... Handlers>
GameObject* FindReceiver(GameObject* hit) {
    // An object that isn't live is passed over, and the search goes on with its parent.
    for (GameObject* o = hit; o; o = o->parent())
        if (Live(o) && (HasHandler<Handlers>(o) || ...)) return o;
    return nullptr;
}

// Calls `call` on every active and enabled component of `target` implementing `Handler`. Handlers
// may create, deactivate or destroy anything, this object included.
template <class Handler, class Call>
void Send(const Ref<GameObject>& ref, Call call) {
    GameObject* target = ref.get();
    if (!Live(target)) return;
    // Shared ownership of the object and its components keeps them in memory while a handler
    // destroys them. The list is fixed before the first call, so a component added by a handler
    // misses this event.
    auto keep = target->shared_from_this();
    std::vector<std::shared_ptr<Component>> components;
    for (Component* c : target->GetComponents<Component>())
        components.push_back(c->shared_from_this());
    for (auto& c : components) {
        // Checked again before each component, since the previous handler may have destroyed or
        // deactivated the object.
        if (!Live(ref.get())) return;
        if (!c->isActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<Handler*>(c.get())) call(*handler);
    }
}

}  // namespace

void PointerEvents::Process(const Input& input) {
    // Iterates over a copy, so the loop stays valid whatever handlers do to the input's own list.
    const std::vector<InputEvent> events = input.frameEvents();
    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                Down(e.position);
                break;
            case InputEvent::Type::PointerUp:
                Up(e.position);
                break;
            case InputEvent::Type::PointerMove:
                Move(e.position);
                break;
            default:
                break;
        }
    }
}

void PointerEvents::Track(glm::vec2 screen) {
    // The first event has no earlier position, so its delta is zero. Clear leaves last_ alone, so
    // later deltas also span the gap between a release and the next press.
    data_.delta = hasLast_ ? screen - last_ : glm::vec2(0.0f);
    data_.position = screen;
    data_.worldPosition = ScreenToWorld(screen);
    last_ = screen;
    hasLast_ = true;
}

// Each receiver is checked on its own, so losing one leaves the others working. `dragging` is left
// set when the drag receiver goes: the release then still doesn't count as a click, and Send does
// nothing for an empty reference.
void PointerEvents::DropLostReceivers() {
    if (!Live(data_.pointerPress.get())) data_.pointerPress.Reset();
    if (!Live(data_.pointerDrag.get())) data_.pointerDrag.Reset();
    if (!Live(clickReceiver_.get())) clickReceiver_.Reset();
}

void PointerEvents::Clear() {
    pressed_ = false;
    data_.dragging = false;
    data_.pointerPress.Reset();
    data_.pointerDrag.Reset();
    clickReceiver_.Reset();
}

void PointerEvents::Down(glm::vec2 screen) {
    // Ends the old press at the last known position, with its up, click or end-drag events, before
    // the new press replaces the receivers.
    if (pressed_) Up(last_);  // a release that never arrived
    Track(screen);
    GameObject* hit = Raycast(screen);
    data_.hit = hit;
    data_.pressPosition = screen;
    data_.dragging = false;
    // All receivers are chosen before OnPointerDown is sent, so changes made by that handler don't
    // affect the choice.
    clickReceiver_ = FindReceiver<IPointerClickHandler>(hit);
    GameObject* press = FindReceiver<IPointerDownHandler>(hit);
    // An object with only an up handler still becomes the press receiver, so the release reaches
    // it; the down event finds no handler there.
    if (!press) press = FindReceiver<IPointerUpHandler>(hit);
    data_.pointerPress = press;
    data_.pointerDrag = FindReceiver<IBeginDragHandler, IDragHandler, IEndDragHandler>(hit);
    pressed_ = true;
    Send<IPointerDownHandler>(data_.pointerPress,
                              [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
}

void PointerEvents::Move(glm::vec2 screen) {
    Track(screen);
    if (!pressed_) return;
    DropLostReceivers();
    // Measures the straight distance from the press, not the path travelled: from (100, 100), a
    // move to (106, 108) is exactly 10 and begins a drag.
    if (!data_.dragging && data_.pointerDrag &&
        glm::length(screen - data_.pressPosition) >= kDragThreshold) {
        // Set before OnBeginDrag so the handler sees it; moving back towards the press position
        // doesn't unset it.
        data_.dragging = true;
        Send<IBeginDragHandler>(data_.pointerDrag,
                                [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
    }
    if (data_.dragging)
        Send<IDragHandler>(data_.pointerDrag, [&](IDragHandler& h) { h.OnDrag(data_); });
}

void PointerEvents::Up(glm::vec2 screen) {
    Track(screen);
    if (!pressed_) return;
    DropLostReceivers();
    GameObject* hit = Raycast(screen);
    data_.hit = hit;
    // Looked up before OnPointerUp is sent, because that handler may change what lies under the
    // pointer.
    Ref<GameObject> releasedOver = FindReceiver<IPointerClickHandler>(hit);
    Send<IPointerUpHandler>(data_.pointerPress,
                            [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    // Compares receivers, not hit objects: pressing one child and releasing over another still
    // clicks their common parent. The test for an empty receiver stops two misses from matching.
    if (!data_.dragging && clickReceiver_ && releasedOver == clickReceiver_)
        Send<IPointerClickHandler>(clickReceiver_,
                                   [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    if (data_.dragging)
        Send<IEndDragHandler>(data_.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
    // Comes last, so the handlers above still see the receivers and the drag flag.
    Clear();
}

}  // namespace lantern
