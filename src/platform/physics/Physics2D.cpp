#include "platform/physics/Physics2D.h"

namespace lantern {

void Physics2D::FixedStep() {}

}  // namespace lantern
