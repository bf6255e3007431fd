// Rectangle layout and its reconciliation with the object's transform.
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"

namespace lantern {

// For a parent rect (-100, -50, 200, 100), anchors (0, 0) to (1, 0), pivot 0.5, sizeDelta (-20,
// 30) and anchoredPosition (0, 15), the reference is (0, -50), the position (0, -35), the size 180
// × 30 and the rect (-90, -15, 180, 30).
RectLayout RectTransform::Compute(const UIRect& parentRect, glm::vec2 anchorMin,
                                  glm::vec2 anchorMax, glm::vec2 anchoredPosition,
                                  glm::vec2 sizeDelta, glm::vec2 pivot) {
    RectLayout out;
    const glm::vec2 pmin = parentRect.min();
    const glm::vec2 psize = parentRect.size();
    const glm::vec2 amin = pmin + anchorMin * psize;
    const glm::vec2 amax = pmin + anchorMax * psize;
    out.anchorReference = amin + pivot * (amax - amin);
    out.localPosition = out.anchorReference + anchoredPosition;
    out.size = (amax - amin) + sizeDelta;
    out.rect = {-pivot.x * out.size.x, -pivot.y * out.size.y, out.size.x, out.size.y};
    return out;
}

glm::vec2 RectTransform::anchoredPosition() const {
    // Although const, the getter may move the object's transform, because syncing re-places it.
    const_cast<RectTransform*>(this)->Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    anchoredPosition_ = v;
    // Must be set before Sync, which would otherwise take the position from the transform.
    anchoredSet_ = true;
    Sync();
}

void RectTransform::StretchToParent() {
    anchorMin_ = glm::vec2(0.0f);
    anchorMax_ = glm::vec2(1.0f);
    sizeDelta_ = glm::vec2(0.0f);
    // Comes last because it syncs, and the layout needs the new anchors and size.
    SetAnchoredPosition(glm::vec2(0.0f));
}

UIRect RectTransform::rect() const {
    const_cast<RectTransform*>(this)->Sync();
    return rect_;
}

void RectTransform::SetSize(glm::vec2 size) {
    GameObject* parent = gameObject() ? gameObject()->parent() : nullptr;
    RectTransform* prt = parent ? parent->GetComponent<RectTransform>() : nullptr;
    glm::vec2 psize = prt ? prt->rect().size() : glm::vec2(0.0f);
    // With anchors 0 to 1 under a parent 200 wide, a size of 150 gives a sizeDelta of -50. Without
    // a parent RectTransform the span is zero and sizeDelta is the size itself. A later parent
    // resize still changes a stretched rectangle.
    sizeDelta_ = size - (anchorMax_ - anchorMin_) * psize;
    Sync();
}

// Asking for the parent's rect syncs the parent first, so the call climbs the chain of
// RectTransforms and lays it out from the top down.
void RectTransform::Sync() {
    GameObject* o = gameObject();
    if (!o) return;
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->isRootCanvas()) c->RefreshRoot();
    GameObject* parent = o->parent();
    RectTransform* prt = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (prt)
        SyncWith(prt->rect(), true);
    else
        SyncWith(UIRect{}, false);
}

// Settles who moved last, the anchored position or the transform, then stores the layout and the
// values that the next sync compares against.
void RectTransform::SyncWith(const UIRect& parentRect, bool hasParentRect) {
    GameObject* o = gameObject();
    if (!o) return;
    const glm::vec3 lp = o->localPosition();
    const glm::vec2 local(lp.x, lp.y);
    if (!hasParentRect) {
        // Not driven: the rectangle is sizeDelta around the pivot at the local position.
        if (anchoredSet_ && local != anchoredPosition_)
            o->SetLocalPosition({anchoredPosition_, lp.z});
        anchoredSet_ = false;
        // Read again from the object, since the lines above may just have moved it.
        anchoredPosition_ = glm::vec2(o->localPosition());
        RectLayout l =
            Compute(UIRect{}, anchorMin_, anchorMax_, anchoredPosition_, sizeDelta_, pivot_);
        rect_ = l.rect;
        lastLocal_ = anchoredPosition_;
        lastReference_ = glm::vec2(0.0f);
        synced_ = true;
        return;
    }
    if (!anchoredSet_) {
        if (!synced_) {
            // First sync: adopt the transform's position.
            RectLayout l =
                Compute(parentRect, anchorMin_, anchorMax_, glm::vec2(0.0f), sizeDelta_, pivot_);
            // Compute ran with a zero anchored position, so the object stays where it is and only
            // its offset from the reference is recorded.
            anchoredPosition_ = local - l.anchorReference;
        } else if (local != lastLocal_) {
            // Moved through the transform since the last sync.
            anchoredPosition_ = local - lastReference_;
        }
    }
    anchoredSet_ = false;
    RectLayout l =
        Compute(parentRect, anchorMin_, anchorMax_, anchoredPosition_, sizeDelta_, pivot_);
    // Writes only on a real change and passes the object's own z through.
    if (l.localPosition != local) o->SetLocalPosition({l.localPosition, lp.z});
    rect_ = l.rect;
    // Remembering the position just written keeps the next sync from taking it for an outside
    // move.
    lastLocal_ = l.localPosition;
    lastReference_ = l.anchorReference;
    synced_ = true;
}

// Starts at the object itself and skips disabled canvases, so an enabled one further up can take
// over.
Canvas* RectTransform::canvas() const {
    for (GameObject* o = gameObject(); o; o = o->parent())
        for (Canvas* c : o->GetComponents<Canvas>())
            if (c->enabled()) return c;
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* c = canvas();
    return c ? c->rootCanvas() : nullptr;
}

namespace {
// The product applies the object's world transform first, then the root canvas's mapping. Without
// a canvas the result stays in world space.
glm::mat4 LocalToOutput(const RectTransform& rt, Canvas* root) {
    glm::mat4 world = rt.gameObject()->localToWorld();
    return root ? root->worldToOutput() * world : world;
}
}  // namespace

glm::vec2 RectTransform::LocalToScreenPoint(glm::vec2 local) const {
    Canvas* root = rootCanvas();
    // Syncing may move the transform, so it has to precede reading localToWorld.
    const_cast<RectTransform*>(this)->Sync();
    glm::vec4 p = LocalToOutput(*this, root) * glm::vec4(local, 0.0f, 1.0f);
    // For a world-space canvas `p` is still a world position and needs the main camera; without
    // one its plain x and y are returned.
    if (root && root->renderMode == Canvas::RenderMode::WorldSpace) {
        Camera* cam = Camera::main();
        return cam ? cam->WorldToScreenPoint(glm::vec3(p)) : glm::vec2(p);
    }
    return glm::vec2(p);
}

bool RectTransform::ScreenToLocalPoint(glm::vec2 screen, glm::vec2& local) const {
    Canvas* root = rootCanvas();
    const_cast<RectTransform*>(this)->Sync();
    glm::vec3 target(screen, 0.0f);
    if (root && root->renderMode == Canvas::RenderMode::WorldSpace) {
        Camera* cam = Camera::main();
        if (!cam) return false;
        // The screen point is taken into world space so that it matches what LocalToOutput
        // produces for this canvas.
        target = cam->ScreenToWorldPoint(screen);
    }
    return Canvas::OutputToLocal(LocalToOutput(*this, root), glm::vec2(target), local);
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    // Calling rect() first also syncs the transform whose matrix is read next.
    UIRect r = rect();
    const glm::mat4& m = gameObject()->localToWorld();
    const glm::vec2 c[4] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) out[i] = glm::vec3(m * glm::vec4(c[i], 0.0f, 1.0f));
}

void RectTransform::GetScreenCorners(glm::vec2 out[4]) const {
    UIRect r = rect();
    const glm::vec2 c[4] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) out[i] = LocalToScreenPoint(c[i]);
}

// A rotated rectangle gives a box larger than itself, so use ContainsScreenPoint for hits: it
// tests in local space and follows the rotation.
UIRect RectTransform::screenRect() const {
    glm::vec2 c[4];
    GetScreenCorners(c);
    glm::vec2 lo = c[0], hi = c[0];
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, c[i]);
        hi = glm::max(hi, c[i]);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    glm::vec2 local;
    return ScreenToLocalPoint(screen, local) && rect().Contains(local);
}

// --- templates ---------------------------------------------------------------------------------

void RectTransform::Bind(FieldBinder<RectTransform>& b) {
    b.Property<glm::vec2>("anchorMin", [](RectTransform& r, glm::vec2 v) { r.anchorMin_ = v; });
    b.Property<glm::vec2>("anchorMax", [](RectTransform& r, glm::vec2 v) { r.anchorMax_ = v; });
    b.Property<glm::vec2>("pivot", [](RectTransform& r, glm::vec2 v) { r.pivot_ = v; });
    b.Property<glm::vec2>("sizeDelta", [](RectTransform& r, glm::vec2 v) { r.sizeDelta_ = v; });
    b.Property<glm::vec2>("anchoredPosition", [](RectTransform& r, glm::vec2 v) {
        // Written directly rather than through SetAnchoredPosition, which would sync before the
        // remaining fields are bound. The flag makes the first sync use this value instead of
        // adopting the transform's position.
        r.anchoredPosition_ = v;
        r.anchoredSet_ = true;
    });
}

LANTERN_COMPONENT(RectTransform)

}  // namespace lantern
