// Template registrations of engine components whose owners have not registered them yet. These are
// stand-ins (Fallback priority): a LANTERN_COMPONENT registration of the same name elsewhere wins,
// so each entry can be removed once its owner registers the class in its own .cpp.
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"

namespace lantern {
namespace {

const bool kCamera = ComponentRegistry::Register<Camera>(
    "Camera",
    [](FieldBinder<Camera>& b) {
        b.Field("orthographicSize", &Camera::orthographicSize);
        b.Field("backgroundColor", &Camera::backgroundColor);
    },
    ComponentRegistry::Priority::Fallback);

const bool kSpriteRenderer = ComponentRegistry::Register<SpriteRenderer>(
    "SpriteRenderer",
    [](FieldBinder<SpriteRenderer>& b) {
        b.Field("sprite", &SpriteRenderer::sprite);
        b.Field("color", &SpriteRenderer::color);
        b.Field("flipX", &SpriteRenderer::flipX);
        b.Field("flipY", &SpriteRenderer::flipY);
        b.Field("sortingLayerName", &SpriteRenderer::sortingLayerName);
        b.Field("sortingOrder", &SpriteRenderer::sortingOrder);
        b.Property<MaterialPtr>("material", [](SpriteRenderer& r, MaterialPtr m) {
            r.SetSharedMaterial(std::move(m));
        });
    },
    ComponentRegistry::Priority::Fallback);

}  // namespace
}  // namespace lantern
