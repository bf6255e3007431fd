// Base of the 2D collision shapes. A shape follows its object's world transform (position, rotation
// about z, scale) and is live for point tests, pointer hits and trigger overlaps while the
// component is enabled and its object active. Colliders may be added, enabled and disabled at any
// time; the collision world learns of it through the lifecycle hooks.
#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/physics/Shape2D.h"
#include "platform/scene/Component.h"

namespace lantern {

class Physics2D;

class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    // Trigger callbacks are reported for a pair when at least one of the two is a trigger.
    bool isTrigger = false;
    // Centre of the shape in the object's local space.
    glm::vec2 offset{0.0f};

    // Whether the world point lies inside the shape (edges count as inside). A disabled collider,
    // or one on an inactive object, contains nothing; worldShape() still answers for it.
    bool OverlapPoint(glm::vec2 world) const;
    // Whether both colliders are live and their shapes share a point now.
    bool Overlaps(const Collider2D& other) const;
    // Axis-aligned world-space bounds of the shape.
    Bounds2D bounds() const;
    // The shape in world space.
    Shape2D worldShape() const;

    // The tag of this collider's object, for filtering in trigger callbacks.
    bool CompareTag(const std::string& tag) const;
    // Rises with every collider made: the later-created one wins ties between pointer hits.
    std::uint64_t creationIndex() const { return creationIndex_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Fills `out` with the shape in world space.
    virtual void BuildWorldShape(Shape2D& out) const = 0;
    // A point of the object's local space in world space (x, y).
    glm::vec2 ToWorld(glm::vec2 local) const;
    // The rectangle of the sprite drawn by a SpriteRenderer on this object, in local space (its
    // centre and size, flips applied); false when there is none.
    bool SpriteRect(glm::vec2& center, glm::vec2& size) const;

private:
    friend class Physics2D;
    // Recomputes the cached world shape (once per fixed step, before the overlap tests).
    const Shape2D& RefreshShape();
    const Shape2D& cachedShape() const { return cached_; }

    Physics2D* world_ = nullptr;  // the world this collider is registered with, while it is
    std::uint64_t creationIndex_;
    Shape2D cached_;
};

}  // namespace lantern
