// The 2D collision world: the registry of enabled colliders and bodies, trigger overlaps evaluated
// once per fixed step, point queries, and the pointer raycaster that finds world objects under the
// pointer through their colliders.
//
// Triggers: every collider on an object with an enabled Rigidbody2D is tested against every other
// enabled collider not on the same object (bodies × colliders, not all pairs); a pair is reported
// when at least one of the two is a trigger. Each fixed step delivers, to the components of both
// objects, OnTriggerEnter2D when a pair starts overlapping and OnTriggerStay2D while it goes on;
// OnTriggerExit2D follows when the pair stops overlapping, when either collider is disabled, its
// object deactivated or its body disabled (all at the next fixed step), and when either collider is
// destroyed (at once, to the survivor only). Enter and stay reach active and enabled components;
// exit reaches every component not destroyed, so that what an enter set up can be undone on an
// object that was just deactivated.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/Raycaster.h"

namespace lantern {

class Collider2D;
class GameObject;
class Rigidbody2D;

class Physics2D {
public:
    Physics2D();
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    // Trigger evaluation and delivery; the engine calls it once per fixed step after FixedUpdate.
    void FixedStep();

    // The topmost enabled collider containing the world point (see IsDrawnAbove), or null.
    static Collider2D* OverlapPoint(glm::vec2 world);
    // Every enabled collider containing the world point, in the order they were enabled.
    static std::vector<Collider2D*> OverlapPointAll(glm::vec2 world);
    // The object of the topmost collider under a screen point, through the main camera.
    static GameObject* RaycastScreen(glm::vec2 screen);
    // Pointer-hit order: higher sorting layer, then higher sorting order of a SpriteRenderer on the
    // collider's object (objects without one count as layer "Default", order 0), then smaller world
    // z (nearer), then the later-created collider.
    static bool IsDrawnAbove(const Collider2D& a, const Collider2D& b);

    // Enabled colliders on active objects, in the order they were enabled.
    const std::vector<Collider2D*>& colliders() const { return colliders_; }
    // Trigger pairs currently overlapping (entered and not yet exited).
    std::size_t contactCount() const { return contacts_.size(); }

    // Called by the components' lifecycle hooks.
    void Register(Collider2D* collider);
    void Unregister(Collider2D* collider);
    void ColliderDestroyed(Collider2D* collider);
    void Forget(Collider2D* collider);  // from a destructor: drop every reference, no callbacks
    void Register(Rigidbody2D* body);
    void Unregister(Rigidbody2D* body);

private:
    struct Contact;
    struct PairHash {
        std::size_t operator()(const std::pair<Collider2D*, Collider2D*>& p) const;
    };
    class WorldRaycaster : public Raycaster {
    public:
        explicit WorldRaycaster(Physics2D& world) : world_(world) {}
        int priority() const override { return 0; }
        GameObject* Raycast(glm::vec2 screen) override;

    private:
        Physics2D& world_;
    };
    enum class Phase { Enter, Stay, Exit };

    static Physics2D* Current();
    static std::pair<Collider2D*, Collider2D*> Key(Collider2D* a, Collider2D* b);
    Collider2D* TopmostAt(glm::vec2 world) const;
    GameObject* ObjectUnder(glm::vec2 screen) const;
    void EnsureRaycaster();
    void RemoveContact(const std::shared_ptr<Contact>& contact);
    // Delivers one trigger callback to the components of `target`, about `other`.
    static void Notify(Phase phase, GameObject* target, Collider2D& other);

    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<std::shared_ptr<Contact>> contacts_;  // in the order the pairs began
    std::unordered_map<std::pair<Collider2D*, Collider2D*>, std::shared_ptr<Contact>, PairHash>
        pairs_;
    std::uint64_t step_ = 0;
    WorldRaycaster raycaster_{*this};
    bool raycasterAdded_ = false;
};

}  // namespace lantern
