// Graphic base: rect transform, canvas and material lookups.
#include "platform/ui/Graphic.h"

#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"

namespace lantern {

// Keeps an existing RectTransform, so layout values already set on the object survive.
void Graphic::Awake() {
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

// Null when the object has no RectTransform or no enabled canvas on or above it.
Canvas* Graphic::canvas() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->canvas() : nullptr;
}

const MaterialPtr& Graphic::DefaultMaterial() {
    // Built on the first call and shared by every graphic without its own material, so changing it
    // changes them all.
    static const MaterialPtr material = [] {
        auto m = std::make_shared<Material>("Sprite-Unlit");
        m->lit = false;
        return m;
    }();
    return material;
}

// The pointer is borrowed: replacing `material` may end its life.
const Material* Graphic::materialForRendering() const {
    return material ? material.get() : DefaultMaterial().get();
}

void Graphic::Bind(FieldBinder<Graphic>& b) {
    b.Field("color", &Graphic::color);
    b.Field("raycastTarget", &Graphic::raycastTarget);
    b.Field("material", &Graphic::material);
}

}  // namespace lantern
