// Body registration with the collision world.
#include "platform/physics/Rigidbody2D.h"

#include "platform/app/Engine.h"
#include "platform/physics/Physics2D.h"

namespace lantern {

Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->Unregister(this);
}

void Rigidbody2D::OnEnable() {
    Engine::Get().physics().Register(this);
}

void Rigidbody2D::OnDisable() {
    if (world_) world_->Unregister(this);
}

}  // namespace lantern
