#include "platform/input/PointerEvents.h"

namespace lantern {

void PointerEvents::Process(const Input&) {}

}  // namespace lantern
