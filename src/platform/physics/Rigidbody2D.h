// Marks an object as a kinematic body: its colliders are the ones tested for trigger overlaps
// against every other enabled collider. It has no mass and is not moved by the collision world.
#pragma once

#include "platform/scene/Component.h"

namespace lantern {

class Physics2D;

class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    Physics2D* world_ = nullptr;  // set while registered
};

}  // namespace lantern
