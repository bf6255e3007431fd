// A bare component that holds a block of the story, standing in for a panel or a puzzle whose
// lease must end with it.
#pragma once

#include "events/Lease.h"
#include "platform/scene/Component.h"

namespace lantern::test {

class LeaseHolder : public Component {
public:
    Lease lease;
};

}  // namespace lantern::test
