// A sprite (or, without one, a solid colour rectangle) stretched over the object's rectangle.
// `Filled` shows only `fillAmount` of it: horizontally, vertically or as a 360° sweep (see UIMesh.h
// for the origins). `preserveAspect` keeps the sprite's proportions inside the rectangle.
#pragma once

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIMesh.h"

namespace lantern {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };

    SpritePtr sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;

    // Sizes the rectangle to the sprite's pixel size (one sprite pixel per canvas unit).
    void SetNativeSize();

    void PopulateMesh(const UIDrawContext& ctx, std::vector<UIMeshPart>& out) override;

    // Template fields: the Graphic ones, sprite, imageType ("Simple"/"Filled"), preserveAspect,
    // fillMethod, fillOrigin, fillClockwise, fillAmount.
    static void Bind(FieldBinder<Image>& b);
};

}  // namespace lantern
