// Orthographic camera: `orthographicSize` is half the view height in world units; the view is
// centred on the camera object's position. Screen positions are pixels from the bottom left.
// `rect` is the part of the screen the view is drawn into (fractions of its width and height);
// the rest of the screen shows the background colour under the screen-space UI.
#pragma once

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/scene/Component.h"

namespace lantern {

class Camera : public Component {
public:
    float orthographicSize = 5.4f;
    Color backgroundColor = Color::Black();
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height

    // The first enabled camera on an object tagged "MainCamera", else the first enabled camera.
    static Camera* main();

    glm::vec2 viewSize() const;   // world units
    glm::vec4 pixelRect() const;  // `rect` in screen pixels: x, y, width, height
    glm::vec3 ScreenToWorldPoint(glm::vec2 screen) const;
    glm::vec2 WorldToScreenPoint(glm::vec3 world) const;
    glm::mat4 viewProjection() const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace lantern
