// The rectangle of a UI object, laid out inside its parent's rectangle.
//
// Model:
// - Units are canvas units: reference pixels of a screen canvas (1920 × 1080 reference), or the
//   local units of a world-space canvas (world units divided by the canvas object's scale).
// - `anchorMin`/`anchorMax` (0..1 of the parent's rectangle) give the anchor rectangle; `pivot`
//   (0..1 of this rectangle) is the point the object's transform sits on; `sizeDelta` is the size
//   minus the anchor rectangle's size; `anchoredPosition` is the pivot relative to the anchor
//   reference point (the point of the anchor rectangle at `pivot`).
// - The object's local position (x, y) IS the pivot's position relative to the parent's pivot, in
//   the parent's canvas units: localPosition.xy = anchorReference + anchoredPosition. Position z,
//   rotation and scale are the object's own and are left alone. Code that moves the transform
//   (tweens, SetPosition, SetLocalPosition) therefore moves the rectangle, and anchoredPosition
//   follows it.
// - The two are reconciled lazily ("sync"), on every query of this class and every frame when the
//   canvas draws: if SetAnchoredPosition was called since the last sync it wins and the transform
//   is moved; otherwise, if the transform moved since the last sync, anchoredPosition is recomputed
//   from it; then the transform is re-placed for the current parent rectangle (so anchored objects
//   follow a parent that changes size, e.g. when the window is resized). A new RectTransform adopts
//   the object's current local position unless SetAnchoredPosition was called before its first
//   sync.
// - An object whose parent has no RectTransform (a canvas root, a world-space canvas, a UI object
//   under a plain object) lays out against an empty parent rectangle at the parent's origin: its
//   size is `sizeDelta`, and its transform is not driven (anchoredPosition reads the local
//   position). The rect of the root screen canvas is the screen in canvas units (see Canvas).
// - Plain objects (without RectTransform) inside a canvas are points: children that anchor to them
//   see an empty rectangle at their origin.
#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace lantern {

class Canvas;
template <class T>
class FieldBinder;

// An axis-aligned rectangle: x, y is the bottom-left corner.
struct UIRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included.
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    bool operator==(const UIRect&) const = default;
};

// The layout of one rectangle inside its parent's rectangle (both relative to their pivots).
struct RectLayout {
    glm::vec2 anchorReference{
        0.0f};  // in the parent's space: where anchoredPosition is measured from
    glm::vec2 localPosition{0.0f};  // the pivot, in the parent's space
    glm::vec2 size{0.0f};
    UIRect rect;  // this rectangle relative to its own pivot
};

class RectTransform : public Component {
public:
    // Pure layout: `parentRect` relative to the parent's pivot.
    static RectLayout Compute(const UIRect& parentRect, glm::vec2 anchorMin, glm::vec2 anchorMax,
                              glm::vec2 anchoredPosition, glm::vec2 sizeDelta, glm::vec2 pivot);

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 anchoredPosition() const;
    void SetAnchorMin(glm::vec2 v) { anchorMin_ = v; }
    void SetAnchorMax(glm::vec2 v) { anchorMax_ = v; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) { anchorMin_ = min, anchorMax_ = max; }
    void SetPivot(glm::vec2 v) { pivot_ = v; }
    void SetSizeDelta(glm::vec2 v) { sizeDelta_ = v; }
    // Moves the object: its local position follows at once.
    void SetAnchoredPosition(glm::vec2 v);
    // Stretches over the whole parent: anchors 0..1, sizeDelta 0, anchoredPosition 0.
    void StretchToParent();

    // This rectangle relative to its own pivot, in canvas units.
    UIRect rect() const;
    glm::vec2 size() const { return rect().size(); }
    // Sets sizeDelta so the size is `size` with the current anchors.
    void SetSize(glm::vec2 size);

    // The canvas this object draws on (the nearest enabled one above or on it), and its root.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;

    // From this rectangle's local space (relative to the pivot) to screen pixels, origin bottom
    // left (through the main camera for world-space canvases).
    glm::vec2 LocalToScreenPoint(glm::vec2 local) const;
    // The point of this rectangle's local space under a screen point; false if the canvas cannot
    // map it (no canvas, no camera, a degenerate transform).
    bool ScreenToLocalPoint(glm::vec2 screen, glm::vec2& local) const;
    // Corners in world space (the object's world transform; for the root screen canvas, whose
    // transform the canvas drives, world space is screen pixels): bottom-left, top-left, top-right,
    // bottom-right.
    void GetWorldCorners(glm::vec3 out[4]) const;
    // Corners in screen pixels, same order.
    void GetScreenCorners(glm::vec2 out[4]) const;
    // The screen-pixel bounding box of the four corners.
    UIRect screenRect() const;
    bool ContainsScreenPoint(glm::vec2 screen) const;

    // Reconciles anchoredPosition and the transform (see the header comment). Called by the queries
    // above and by the canvas each frame; `parentRect` is the parent's rect, already synced.
    void SyncWith(const UIRect& parentRect, bool hasParentRect);
    void Sync();

    // Template fields: anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition (applied at the
    // first sync).
    static void Bind(FieldBinder<RectTransform>& b);

private:
    friend class Canvas;
    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    glm::vec2 anchoredPosition_{0.0f};
    bool anchoredSet_ = false;   // SetAnchoredPosition since the last sync
    bool synced_ = false;        // synced at least once
    glm::vec2 lastLocal_{0.0f};  // local position written or seen at the last sync
    glm::vec2 lastReference_{0.0f};
    UIRect rect_;
};

}  // namespace lantern
