// Registry of the 2D lights the renderer gathers each frame.
#include "platform/render/Light2D.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/res/ComponentRegistry.h"

namespace lantern {

namespace {
// The list is a function-local static, built on the first call, so it exists whenever a light
// registers. It holds plain pointers and owns nothing, so an entry is valid only until its light
// is destroyed.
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
// Takes out this light and keeps the others in wake order. A light that never woke is not in the
// list, and erasing it does nothing.
void Light2D::OnDestroy() {
    std::erase(Lights(), this);
}

}  // namespace lantern

// In templates: "lightType" is "Global" or "Point" (or 0 / 1).
LANTERN_COMPONENT_BIND(lantern::Light2D, [](lantern::FieldBinder<lantern::Light2D>& b) {
    using lantern::Light2D;
    // The name and the number are both accepted. Other values report a fault and leave lightType
    // as it was.
    b.Custom("lightType", [](Light2D& l, const nlohmann::json& j, lantern::BindContext& ctx) {
        if (j == "Global" || j == 0)
            l.lightType = Light2D::Type::Global;
        else if (j == "Point" || j == 1)
            l.lightType = Light2D::Type::Point;
        else
            ctx.Fault("lightType must be \"Global\" or \"Point\"");
    });
    b.Field("color", &Light2D::color);
    b.Field("intensity", &Light2D::intensity);
    b.Field("pointLightInnerRadius", &Light2D::pointLightInnerRadius);
    b.Field("pointLightOuterRadius", &Light2D::pointLightOuterRadius);
    b.Field("falloffIntensity", &Light2D::falloffIntensity);
});
