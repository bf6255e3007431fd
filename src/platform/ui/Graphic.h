// Base of everything a canvas draws (Image, Text): a colour, whether pointer hits see it, and an
// optional material. A graphic draws only under an enabled canvas, which walks its subtree in
// hierarchy order each frame (an object before its children, earlier siblings first, so later ones
// are on top) and asks each active graphic for its triangles.
//
// The colour a vertex finally gets: the graphic's own colour (Text: per character, see Text.h) ×
// the tint of a button/toggle/slider using it as target graphic × the product of the CanvasGroup
// alphas above it.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

namespace lantern {

class Canvas;
template <class T>
class FieldBinder;

// Triangles of one texture, in the graphic's local space (canvas units relative to its pivot).
struct UIMeshPart {
    std::shared_ptr<Texture> texture;  // null: white
    std::vector<Vertex> vertices;      // a multiple of 3
};

// What a graphic is told when it builds its mesh.
struct UIDrawContext {
    UIRect rect;                    // the graphic's rectangle, local space
    glm::mat4 localToOutput{1.0f};  // local space to screen pixels (screen canvas) or world units
    bool screenSpace = true;
    float pixelsPerUnit = 1.0f;  // screen pixels per canvas unit of the canvas (crisp text)
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    MaterialPtr material;  // null: the shared unlit UI material

    // Adds a RectTransform when the object has none.
    void Awake() override;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // The material drawn with: `material`, or the shared unlit UI material ("Sprite-Unlit").
    const Material* materialForRendering() const;
    static const MaterialPtr& DefaultMaterial();

    // Tint applied by selectables (buttons, toggles, sliders); multiplies the colour.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    // Extra opacity a toggle uses to show or hide its check mark.
    float visibility() const { return visibility_; }
    void SetVisibility(float a) { visibility_ = a; }

    // Appends the triangles to draw (local space, vertex colours from `color`).
    virtual void PopulateMesh(const UIDrawContext& ctx, std::vector<UIMeshPart>& out) = 0;
    // Whether a point of local space hits the graphic (default: inside its rectangle).
    virtual bool HitTest(glm::vec2 local, const UIRect& rect) const { return rect.Contains(local); }

    // Template fields: color, raycastTarget, material.
    static void Bind(FieldBinder<Graphic>& b);

private:
    Color tint_ = Color::White();
    float visibility_ = 1.0f;
};

}  // namespace lantern
