// Collider and body registry, trigger pairs per fixed step, point queries and the pointer
// raycaster.
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <functional>

#include "platform/app/Engine.h"
#include "platform/input/PointerEvents.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace lantern {

struct Physics2D::Contact {
    // Raw pointers are identity only while the contact is listed (destruction removes it first);
    // the refs tell whether a collider is still alive once it is not.
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    Ref<Collider2D> refA, refB;
    std::uint64_t seenStep = 0;
    bool entered = false;  // enter has been delivered
    bool removed = false;
};

std::size_t Physics2D::PairHash::operator()(const std::pair<Collider2D*, Collider2D*>& p) const {
    std::size_t h1 = std::hash<const void*>()(p.first), h2 = std::hash<const void*>()(p.second);
    return h1 ^ (h2 + 0x9e3779b97f4a7c15ull + (h1 << 6) + (h1 >> 2));
}

Physics2D::Physics2D() = default;

Physics2D::~Physics2D() {
    for (Collider2D* c : colliders_) c->world_ = nullptr;
    for (auto& contact : contacts_) {
        contact->a->world_ = nullptr;
        contact->b->world_ = nullptr;
    }
    for (Rigidbody2D* b : bodies_) b->world_ = nullptr;
    if (raycasterAdded_)
        if (Engine* engine = Engine::Current()) engine->pointer().RemoveRaycaster(&raycaster_);
}

Physics2D* Physics2D::Current() {
    Engine* engine = Engine::Current();
    return engine ? &engine->physics() : nullptr;
}

std::pair<Collider2D*, Collider2D*> Physics2D::Key(Collider2D* a, Collider2D* b) {
    return std::less<Collider2D*>()(a, b) ? std::make_pair(a, b) : std::make_pair(b, a);
}

// The pointer raycaster joins pointer dispatch with the first collider: the engine builds the
// collision world before pointer dispatch, so it cannot happen on construction.
void Physics2D::EnsureRaycaster() {
    if (raycasterAdded_) return;
    if (Engine* engine = Engine::Current()) {
        engine->pointer().AddRaycaster(&raycaster_);
        raycasterAdded_ = true;
    }
}

void Physics2D::Register(Collider2D* c) {
    c->world_ = this;
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end())
        colliders_.push_back(c);
    EnsureRaycaster();
}

void Physics2D::Unregister(Collider2D* c) {
    std::erase(colliders_, c);
}

void Physics2D::RemoveContact(const std::shared_ptr<Contact>& contact) {
    contact->removed = true;
    pairs_.erase(Key(contact->a, contact->b));
    std::erase(contacts_, contact);
}

void Physics2D::ColliderDestroyed(Collider2D* c) {
    Unregister(c);
    std::vector<std::shared_ptr<Contact>> ended;
    for (auto& contact : contacts_)
        if (contact->a == c || contact->b == c) ended.push_back(contact);
    if (ended.empty()) return;
    for (auto& contact : ended) RemoveContact(contact);
    // The survivors hear of the exit now: by the next step the destroyed collider is gone. When
    // only the collider is destroyed (it is no longer among its object's components while the
    // object stays), its own object survives too and hears of it as well.
    Ref<Collider2D> self(c);
    Ref<GameObject> owner(c->gameObject());
    const auto alive = owner->GetComponents<Collider2D>();
    const bool ownerSurvives =
        !owner->IsDestroyPending() && std::find(alive.begin(), alive.end(), c) == alive.end();
    for (auto& contact : ended) {
        if (!contact->entered) continue;
        const Ref<Collider2D>& other = contact->a == c ? contact->refB : contact->refA;
        if (!other || !self) continue;
        Notify(Phase::Exit, other->gameObject(), *c);
        if (ownerSurvives && other && self) Notify(Phase::Exit, owner.get(), *other);
    }
}

void Physics2D::Forget(Collider2D* c) {
    Unregister(c);
    std::vector<std::shared_ptr<Contact>> ended;
    for (auto& contact : contacts_)
        if (contact->a == c || contact->b == c) ended.push_back(contact);
    for (auto& contact : ended) RemoveContact(contact);
    c->world_ = nullptr;
}

void Physics2D::Register(Rigidbody2D* body) {
    body->world_ = this;
    if (std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end()) bodies_.push_back(body);
}

void Physics2D::Unregister(Rigidbody2D* body) {
    std::erase(bodies_, body);
    body->world_ = nullptr;
}

void Physics2D::FixedStep() {
    ++step_;
    for (Collider2D* c : colliders_) c->RefreshShape();

    // Which pairs overlap now. Nothing here calls game code, so the lists hold still.
    std::vector<const GameObject*> owners;
    for (Rigidbody2D* body : bodies_) {
        if (!body->isActiveAndEnabled()) continue;
        const GameObject* owner = body->gameObject();
        if (std::find(owners.begin(), owners.end(), owner) != owners.end()) continue;
        owners.push_back(owner);
        // Only the body's own colliders pair with the rest; the cheap shape test comes before the
        // contact lookup because most candidates do not overlap.
        for (Collider2D* c : owner->GetComponents<Collider2D>()) {
            if (!c->isActiveAndEnabled() || !c->world_) continue;
            for (Collider2D* d : colliders_) {
                if (d->gameObject() == owner || !d->isActiveAndEnabled()) continue;
                if (!c->isTrigger && !d->isTrigger) continue;
                if (!c->cachedShape().Overlaps(d->cachedShape())) continue;
                auto key = Key(c, d);
                auto it = pairs_.find(key);
                if (it != pairs_.end()) {
                    it->second->seenStep = step_;  // also when both sides have bodies
                    continue;
                }
                auto contact = std::make_shared<Contact>();
                contact->a = c;  // the body's side hears first
                contact->b = d;
                contact->refA = Ref<Collider2D>(c);
                contact->refB = Ref<Collider2D>(d);
                contact->seenStep = step_;
                pairs_.emplace(key, contact);
                contacts_.push_back(contact);
            }
        }
    }

    // One callback per pair, in the order the pairs began; ended pairs leave the lists first, so
    // handlers see the world as it is after this step.
    struct Event {
        Phase phase;
        std::shared_ptr<Contact> contact;
    };
    std::vector<Event> events;
    events.reserve(contacts_.size());
    std::vector<std::shared_ptr<Contact>> ended;
    for (auto& contact : contacts_) {
        if (contact->seenStep != step_) {
            events.push_back({Phase::Exit, contact});
            ended.push_back(contact);
        } else {
            events.push_back({contact->entered ? Phase::Stay : Phase::Enter, contact});
        }
    }
    for (auto& contact : ended) RemoveContact(contact);

    for (Event& e : events) {
        Contact& contact = *e.contact;
        if (e.phase != Phase::Exit && contact.removed) continue;  // a collider died meanwhile
        if (e.phase == Phase::Exit && !contact.entered) continue;
        Collider2D* a = contact.refA.get();
        Collider2D* b = contact.refB.get();
        if (!a || !b) continue;
        if (e.phase == Phase::Enter) contact.entered = true;
        Notify(e.phase, a->gameObject(), *b);
        a = contact.refA.get();
        b = contact.refB.get();
        if (a && b) Notify(e.phase, b->gameObject(), *a);
    }
}

void Physics2D::Notify(Phase phase, GameObject* target, Collider2D& other) {
    if (!target || target->IsDestroyed()) return;
    auto keepTarget = target->shared_from_this();
    auto keepOther = other.shared_from_this();
    std::vector<std::shared_ptr<Component>> receivers;
    for (Component* c : target->GetComponents<Component>())
        receivers.push_back(c->shared_from_this());
    for (auto& c : receivers) {
        if (other.IsDestroyed()) return;
        if (c->IsDestroyed()) continue;
        if (phase != Phase::Exit && !c->isActiveAndEnabled()) continue;
        switch (phase) {
            case Phase::Enter:
                c->OnTriggerEnter2D(other);
                break;
            case Phase::Stay:
                c->OnTriggerStay2D(other);
                break;
            case Phase::Exit:
                c->OnTriggerExit2D(other);
                break;
        }
    }
}

namespace {
struct HitOrder {
    int layer;
    int order;
    float z;
    std::uint64_t created;
};

HitOrder OrderOf(const Collider2D& c) {
    const GameObject* o = c.gameObject();
    HitOrder h{SortingLayers::IndexOf("Default"), 0, o->position().z, c.creationIndex()};
    if (auto* r = o->GetComponent<SpriteRenderer>()) {
        h.layer = SortingLayers::IndexOf(r->sortingLayerName);
        h.order = r->sortingOrder;
    }
    return h;
}
}  // namespace

bool Physics2D::IsDrawnAbove(const Collider2D& a, const Collider2D& b) {
    HitOrder x = OrderOf(a), y = OrderOf(b);
    if (x.layer != y.layer) return x.layer > y.layer;
    if (x.order != y.order) return x.order > y.order;
    if (x.z != y.z) return x.z < y.z;
    return x.created > y.created;
}

Collider2D* Physics2D::TopmostAt(glm::vec2 world) const {
    Collider2D* best = nullptr;
    for (Collider2D* c : colliders_) {
        if (!c->OverlapPoint(world)) continue;
        if (!best || IsDrawnAbove(*c, *best)) best = c;
    }
    return best;
}

Collider2D* Physics2D::OverlapPoint(glm::vec2 world) {
    Physics2D* self = Current();
    return self ? self->TopmostAt(world) : nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(glm::vec2 world) {
    std::vector<Collider2D*> hits;
    if (Physics2D* self = Current())
        for (Collider2D* c : self->colliders_)
            if (c->OverlapPoint(world)) hits.push_back(c);
    return hits;
}

GameObject* Physics2D::ObjectUnder(glm::vec2 screen) const {
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    Collider2D* hit = TopmostAt(glm::vec2(camera->ScreenToWorldPoint(screen)));
    return hit ? hit->gameObject() : nullptr;
}

GameObject* Physics2D::RaycastScreen(glm::vec2 screen) {
    Physics2D* self = Current();
    return self ? self->ObjectUnder(screen) : nullptr;
}

GameObject* Physics2D::WorldRaycaster::Raycast(glm::vec2 screen) {
    return world_.ObjectUnder(screen);
}

}  // namespace lantern
