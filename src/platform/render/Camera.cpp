// Camera conversions between screen pixels and world units.
#include "platform/render/Camera.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/Engine.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace lantern {

namespace {
// Keeps the list of cameras and maps between screen pixels and world units. A camera is listed
// from Awake to OnDestroy, enabled or not, so main() skips the disabled ones and otherwise goes by
// waking order. The conversions start from pixelRect, whose proportions give viewSize its aspect,
// and viewProjection uses the same view size, so points and drawing agree.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

void Camera::Awake() {
    Cameras().push_back(this);
}
void Camera::OnDestroy() {
    std::erase(Cameras(), this);
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

glm::vec4 Camera::pixelRect() const {
    const glm::vec2 screen(Engine::Get().screenSize());
    const glm::vec2 lo = glm::clamp(glm::vec2(rect.x, rect.y), 0.0f, 1.0f);
    // The size is cut to what remains past the corner: x 0.75 with width 0.5 leaves 0.25.
    const glm::vec2 size = glm::clamp(glm::vec2(rect.z, rect.w), glm::vec2(0.0f), 1.0f - lo);
    return {lo * screen, size * screen};
}

glm::vec2 Camera::viewSize() const {
    const glm::vec4 r = pixelRect();
    // An empty rectangle falls back to 16:9, which avoids dividing by zero.
    float aspect = r.w > 0.0f && r.z > 0.0f ? r.z / r.w : 16.0f / 9.0f;
    return {orthographicSize * 2.0f * aspect, orthographicSize * 2.0f};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec2 screen) const {
    const glm::vec4 r = pixelRect();
    glm::vec2 view = viewSize();
    glm::vec3 centre = gameObject()->position();
    // n runs from -0.5 to 0.5 across the view. On a full 1920 × 1080 screen with the default size
    // the view is 19.2 wide, so pixel 1440 gives n.x 0.25, or 4.8 units right of the centre.
    glm::vec2 n = (screen - glm::vec2(r)) / glm::max(glm::vec2(r.z, r.w), glm::vec2(1.0f)) - 0.5f;
    return {centre.x + n.x * view.x, centre.y + n.y * view.y, 0.0f};
}

glm::vec2 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec4 r = pixelRect();
    glm::vec2 view = viewSize();
    glm::vec3 centre = gameObject()->position();
    glm::vec2 n = (glm::vec2(world) - glm::vec2(centre)) / view + 0.5f;
    return glm::vec2(r) + n * glm::vec2(r.z, r.w);
}

glm::mat4 Camera::viewProjection() const {
    glm::vec2 half = viewSize() * 0.5f;
    glm::vec3 c = gameObject()->position();
    return glm::ortho(c.x - half.x, c.x + half.x, c.y - half.y, c.y + half.y, -1000.0f, 1000.0f);
}

}  // namespace lantern

LANTERN_COMPONENT_BIND(lantern::Camera, [](lantern::FieldBinder<lantern::Camera>& b) {
    b.Field("orthographicSize", &lantern::Camera::orthographicSize);
    b.Field("backgroundColor", &lantern::Camera::backgroundColor);
    b.Field("rect", &lantern::Camera::rect);
});
