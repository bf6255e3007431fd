// Image meshes.
#include "platform/ui/Image.h"

#include "platform/ui/UIBindings.h"

namespace lantern {

void Image::SetNativeSize() {
    if (!sprite) return;
    // The sprite's rect holds its size in z and w. SetSize allows for the anchors, so the result
    // is the sprite's size even when they are stretched.
    if (RectTransform* rt = rectTransform()) rt->SetSize({sprite->rect.z, sprite->rect.w});
}

// Builds at most one part. The aspect-corrected rectangle is computed first, so a fill covers a
// share of the visible sprite rather than of the whole layout rectangle. Only `color` goes into
// the vertices; tint and visibility are not applied here.
void Image::PopulateMesh(const UIDrawContext& ctx, std::vector<UIMeshPart>& out) {
    UIMeshPart part;
    part.texture = sprite ? sprite->texture : nullptr;
    UIRect r = ctx.rect;
    if (preserveAspect && sprite) {
        const RectTransform* rt = rectTransform();
        // The pivot is passed along for placing the smaller rectangle, with the centre as a
        // stand-by.
        r = uimesh::PreserveAspect(r, {sprite->rect.z, sprite->rect.w},
                                   rt ? rt->pivot() : glm::vec2(0.5f));
    }
    const glm::vec4 uv = uimesh::SpriteUV(sprite.get());
    if (type == Type::Filled)
        uimesh::AddFilled(part.vertices, r, uv, fillMethod, fillOrigin, fillClockwise, fillAmount,
                          color.vec());
    else
        uimesh::AddQuad(part.vertices, r, uv, color.vec());
    // A part without vertices is dropped, so `out` gains nothing to draw.
    if (!part.vertices.empty()) out.push_back(std::move(part));
}

void Image::Bind(FieldBinder<Image>& b) {
    b.Inherit<Graphic>();
    b.Field("sprite", &Image::sprite);
    b.Field("imageType", &Image::type);  // "type" names the component in templates
    b.Field("preserveAspect", &Image::preserveAspect);
    b.Field("fillMethod", &Image::fillMethod);
    b.Field("fillOrigin", &Image::fillOrigin);
    b.Field("fillClockwise", &Image::fillClockwise);
    b.Field("fillAmount", &Image::fillAmount);
}

LANTERN_COMPONENT(Image)

}  // namespace lantern
