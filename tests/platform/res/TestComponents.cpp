// Registrations of the test components.
#include "ResFixture.h"

namespace lantern::test {

std::vector<std::string> gWakes;

LANTERN_COMPONENT(Sibling);
LANTERN_COMPONENT(Probe);

}  // namespace lantern::test
