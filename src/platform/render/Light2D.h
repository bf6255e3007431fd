// 2D lights: one global light (colour x intensity everywhere) and point lights (a disc with an
// inner radius at full strength and a smooth falloff to nothing at the outer radius). Lit materials
// are multiplied by the light falling on them; with no global light in the scene they start from
// full brightness.
#pragma once

#include <vector>

#include "platform/render/Color.h"
#include "platform/scene/Component.h"

namespace lantern {

class Light2D : public Component {
public:
    enum class Type { Global = 0, Point = 1 };

    Type lightType = Type::Point;
    Color color = Color::White();
    float intensity = 1.0f;
    float pointLightInnerRadius = 0.0f;  // world units
    float pointLightOuterRadius = 1.0f;
    // 0: a soft, even fall; 1: light gathered at the centre.
    float falloffIntensity = 0.5f;

    // Lights that woke and were not destroyed, in wake order (inactive ones included).
    static const std::vector<Light2D*>& All();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace lantern
