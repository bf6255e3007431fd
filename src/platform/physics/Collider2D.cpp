// Collider registration with the collision world and the shared shape queries.
#include "platform/physics/Collider2D.h"

#include "platform/app/Engine.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"

namespace lantern {

namespace {
// Ties each collider to the collision world that tests it. The lifecycle hooks enter it in the
// world and take it out again, while the shape queries ask the subclass's BuildWorldShape for a
// shape already in world space. Queries rebuild that shape on each call, so they follow the
// current transform; the world's fixed step instead refreshes a cached copy once and tests that.
std::uint64_t gNextCreationIndex = 0;
}  // namespace

Collider2D::Collider2D() : creationIndex_(++gNextCreationIndex) {}

Collider2D::~Collider2D() {
    if (world_) world_->Forget(this);
}

Shape2D Collider2D::worldShape() const {
    Shape2D shape;
    if (gameObject()) BuildWorldShape(shape);
    return shape;
}

const Shape2D& Collider2D::RefreshShape() {
    cached_.points.clear();
    if (gameObject()) BuildWorldShape(cached_);
    return cached_;
}

glm::vec2 Collider2D::ToWorld(glm::vec2 local) const {
    return glm::vec2(gameObject()->localToWorld() * glm::vec4(local, 0.0f, 1.0f));
}

bool Collider2D::SpriteRect(glm::vec2& center, glm::vec2& size) const {
    auto* renderer = gameObject() ? gameObject()->GetComponent<SpriteRenderer>() : nullptr;
    if (!renderer || !renderer->sprite) return false;
    size = renderer->sprite->size();
    // The pivot is a fraction of the sprite, so pivot (0, 0) with size (2, 4) puts the centre at
    // (1, 2), and flipX moves it to (-1, 2).
    center = (glm::vec2(0.5f) - renderer->sprite->pivot) * size;
    if (renderer->flipX) center.x = -center.x;
    if (renderer->flipY) center.y = -center.y;
    return true;
}

bool Collider2D::OverlapPoint(glm::vec2 world) const {
    return isActiveAndEnabled() && worldShape().Contains(world);
}

bool Collider2D::Overlaps(const Collider2D& other) const {
    return isActiveAndEnabled() && other.isActiveAndEnabled() &&
           worldShape().Overlaps(other.worldShape());
}

Bounds2D Collider2D::bounds() const {
    return worldShape().bounds;
}

bool Collider2D::CompareTag(const std::string& tag) const {
    return gameObject() && gameObject()->CompareTag(tag);
}

void Collider2D::OnEnable() {
    Engine::Get().physics().Register(this);
}

void Collider2D::OnDisable() {
    // Leaves world_ and the listed contacts in place, so the next fixed step can still deliver the
    // exit and the destructor can still call Forget.
    if (world_) world_->Unregister(this);
}

void Collider2D::OnDestroy() {
    if (world_) world_->ColliderDestroyed(this);
}

}  // namespace lantern
