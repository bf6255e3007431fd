// The root of a UI tree: draws the graphics below it and finds the one under the pointer.
//
// Screen space (default): laid out at a reference resolution (1920 × 1080) and scaled to the
// window: scale = 2^lerp(log2(width / refWidth), log2(height / refHeight), matchWidthOrHeight), so
// with the default match 1 (height) a 1280 × 720 window shows the same layout at 2/3 scale, and the
// canvas is screen / scale canvas units large (1920 × 1080 at any 16:9 size). With `expand` the
// whole reference rectangle stays on the screen: scale = min(width / refWidth, height / refHeight),
// so a screen narrower than the reference matches its width and a wider one its height (the
// canvas then grows in the other direction instead of cutting its sides). A root screen canvas
// with no parent object drives its own transform (local position = the screen centre, local scale =
// the scale factor), so the world positions of the objects below are screen pixels, as
// `SetPosition` with `Camera::WorldToScreenPoint` expects. Items are `screenSpace` in screen
// pixels; all screen canvases are submitted together, ordered by sorting layer, then
// `sortingOrder`, then the order the canvases woke in, because the renderer draws screen-space
// items in submission order.
//
// World space: the canvas object's transform places it in the world; its size is its
// RectTransform's sizeDelta, in canvas units, which are world units × the canvas object's scale
// (scale 0.01 for pixel-sized layouts). Its items are world items with the canvas's sorting layer
// and order, and depth = the canvas object's world z.
//
// Nested canvases are drawn by the canvas above them, unless `overrideSorting`, which makes them
// submit on their own with their own sorting layer and order (in the root's render mode). A
// disabled nested Canvas component hides its subtree.
//
// Pointer hits: every enabled canvas registers as a Raycaster (screen canvases priority 200,
// world-space ones 100). The first enabled canvas of each kind answers for all canvases of that
// kind, so that the topmost graphic over all of them wins: the last drawn active graphic with
// `raycastTarget` whose rectangle contains the point and no CanvasGroup with blocksRaycasts false
// above it.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/Raycaster.h"
#include "platform/render/Drawable.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace lantern {

class Graphic;
template <class T>
class FieldBinder;

class Canvas : public Drawable, public Raycaster {
public:
    enum class RenderMode { ScreenSpace, WorldSpace };

    Canvas();

    RenderMode renderMode = RenderMode::ScreenSpace;
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 1.0f;  // 0 = match width, 1 = match height
    bool expand = false;              // the reference rectangle fits the screen (no match)
    bool overrideSorting = false;     // nested canvases only

    static float ScaleFactorFor(glm::vec2 screen, glm::vec2 reference, float match);
    static float ExpandScaleFor(glm::vec2 screen, glm::vec2 reference);

    // Screen canvases: the scale factor for the current window; world canvases: 1.
    float scaleFactor() const;
    // Root screen canvas: the screen in canvas units; otherwise the RectTransform's size.
    glm::vec2 canvasSize() const;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Roots and overriding nested canvases submit themselves; the rest are drawn by the canvas
    // above.
    bool isSortRoot() const;
    // The canvas whose sorting layer and order this one draws with.
    const Canvas* sortingCanvas() const;
    bool isScreenSpace() const;

    // From world space to the output space of this canvas's items: screen pixels for screen
    // canvases (identity when this root drives its transform), world units (identity) for world
    // canvases.
    glm::mat4 worldToOutput() const;
    // Screen pixels per canvas unit (world canvases through `camera`, else the main camera).
    float pixelsPerUnit(const class Camera* camera = nullptr) const;

    // Updates the root screen canvas: its size for the window and, when it has no parent, its
    // transform.
    void RefreshRoot();

    // Drawable: adds the items of this canvas (for a screen canvas, of all screen canvases in
    // order).
    void Submit(DrawList& list, const Camera& camera) override;
    // Adds the items of this canvas's own subtree only (not of overriding nested canvases).
    void SubmitTree(DrawList& list, const Camera* camera);

    // Raycaster.
    int priority() const override;
    GameObject* Raycast(glm::vec2 screen) override;
    // The topmost hit graphic in this canvas's own subtree, or null.
    Graphic* RaycastTree(glm::vec2 screen);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // One graphic visited in drawing order.
    struct Visit {
        Graphic* graphic;
        RectTransform* rect;
        CanvasGroup::State group;
    };
    // Visits the active graphics of this canvas's own subtree in drawing order, syncing layouts.
    void Walk(const std::function<void(const Visit&)>& visit);

    // Canvases that woke and were not destroyed, in waking order.
    static const std::vector<Canvas*>& All();
    // The sort roots of one kind in drawing order (back to front).
    static std::vector<Canvas*> SortRootsInDrawOrder(bool screenSpace);

    // Maps a point of output space back to local space through `localToOutput` (2D affine part).
    static bool OutputToLocal(const glm::mat4& localToOutput, glm::vec2 output, glm::vec2& local);

    static void Bind(FieldBinder<Canvas>& b);

private:
    void WalkNode(GameObject* o, const UIRect& parentRect, bool hasParentRect,
                  CanvasGroup::State group, bool isStart,
                  const std::function<void(const Visit&)>& visit);
    bool IsLeader() const;

    bool registered_ = false;
};

}  // namespace lantern
