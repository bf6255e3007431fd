// Registry of the 2D lights the renderer gathers each frame.
#include "platform/render/Light2D.h"

#include <algorithm>

namespace lantern {

namespace {
std::vector<Light2D*>& Lights() {
    static std::vector<Light2D*> lights;
    return lights;
}
}  // namespace

const std::vector<Light2D*>& Light2D::All() {
    return Lights();
}
void Light2D::Awake() {
    Lights().push_back(this);
}
void Light2D::OnDestroy() {
    std::erase(Lights(), this);
}

}  // namespace lantern
