// Collision shapes and trigger overlaps, evaluated once per fixed step.
#pragma once

namespace lantern {

class Physics2D {
public:
    void FixedStep();
};

}  // namespace lantern
