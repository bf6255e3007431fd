// Template registrations of the collision components and their fields.
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/res/ComponentRegistry.h"

namespace lantern {
namespace {

// Registers the colliders and the body as components and binds their fields by name. The one
// template binds what the collider types share, and each collider's lambda calls it before adding
// the field for its own shape. The body is registered with no fields.
template <class T>
void BindCollider(FieldBinder<T>& b) {
    b.Field("isTrigger", &T::isTrigger);
    b.Field("offset", &T::offset);
}

}  // namespace

LANTERN_COMPONENT_BIND(BoxCollider2D, [](FieldBinder<BoxCollider2D>& b) {
    BindCollider(b);
    b.Field("size", &BoxCollider2D::size);
})
LANTERN_COMPONENT_BIND(CircleCollider2D, [](FieldBinder<CircleCollider2D>& b) {
    BindCollider(b);
    b.Field("radius", &CircleCollider2D::radius);
})
LANTERN_COMPONENT_BIND(PolygonCollider2D, [](FieldBinder<PolygonCollider2D>& b) {
    BindCollider(b);
    b.Field("points", &PolygonCollider2D::points);
})
LANTERN_COMPONENT(Rigidbody2D)

}  // namespace lantern
