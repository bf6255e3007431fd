// Canvas scaling, the drawing walk, submission order and pointer hits.
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/Engine.h"
#include "platform/input/PointerEvents.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIBindings.h"

namespace lantern {

namespace {
// Pointers are not owned: Awake adds a canvas and OnDestroy erases it. The resulting order
// matters, since IsLeader picks the first match and the stable sort uses it to break ties.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}

// Both sides are at least 1, so the scale and size divisions below never meet a zero screen, even
// with a minimised window.
glm::vec2 ScreenSize() {
    Engine* e = Engine::Current();
    glm::ivec2 s = e ? e->screenSize() : glm::ivec2(1920, 1080);
    return {std::max(1, s.x), std::max(1, s.y)};
}

// All canvases from `c` up to its root are enabled (a disabled canvas hides everything below it).
bool ChainEnabled(const Canvas* c) {
    // The canvas itself must be active and enabled; for the objects above it, only the enabled
    // flag of their canvases is checked.
    if (!c->isActiveAndEnabled()) return false;
    for (GameObject* o = c->gameObject()->parent(); o; o = o->parent())
        for (Canvas* above : o->GetComponents<Canvas>())
            if (!above->enabled()) return false;
    return true;
}

// A nested canvas without its own sorting is reached by the walk of its sort root, so drawing it
// separately would submit its graphics twice.
bool Drawn(const Canvas* c) {
    return c->isSortRoot() && ChainEnabled(c);
}
}  // namespace

Canvas::Canvas() {
    sortingLayerName = "UI";
}

// Blends the two ratios as logarithms, so doubling one side and halving the other cancel out. A
// 3840x540 screen against 1920x1080 gives logs 1 and -1; match 0.5 yields 0, hence scale 1, where
// a plain average of 2 and 0.5 would give 1.25.
float Canvas::ScaleFactorFor(glm::vec2 screen, glm::vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    const float m = std::clamp(match, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * m);
}

// The smaller ratio keeps the whole reference area on screen: 1920x1080 against 1280x1080 gives
// min(1.5, 1) = 1, leaving spare width.
float Canvas::ExpandScaleFor(glm::vec2 screen, glm::vec2 reference) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

// Keeps climbing after a match, so the topmost canvas wins, whether or not it is enabled.
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (GameObject* o = gameObject()->parent(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return const_cast<Canvas*>(root);
}

bool Canvas::isRootCanvas() const {
    return rootCanvas() == this;
}

bool Canvas::isSortRoot() const {
    return overrideSorting || isRootCanvas();
}

// The nearest sort root at or above this canvas supplies the layer and order.
const Canvas* Canvas::sortingCanvas() const {
    if (isSortRoot()) return this;
    for (GameObject* o = gameObject()->parent(); o; o = o->parent())
        for (Canvas* c : o->GetComponents<Canvas>())
            if (c->isSortRoot()) return c;
    return rootCanvas();
}

bool Canvas::isScreenSpace() const {
    return rootCanvas()->renderMode == RenderMode::ScreenSpace;
}

// Settings come from the root, so nested canvases share its scale. When expand is set,
// matchWidthOrHeight is ignored.
float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode != RenderMode::ScreenSpace) return 1.0f;
    if (root->expand) return ExpandScaleFor(ScreenSize(), root->referenceResolution);
    return ScaleFactorFor(ScreenSize(), root->referenceResolution, root->matchWidthOrHeight);
}

// In canvas units: a 1920x1080 screen at scale 1.5 is 1280x720.
glm::vec2 Canvas::canvasSize() const {
    if (isRootCanvas() && renderMode == RenderMode::ScreenSpace)
        return ScreenSize() / scaleFactor();
    RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    return rt ? rt->rect().size() : glm::vec2(0.0f);
}

// Makes the root's rect cover the screen exactly. At 1920x1080 and scale 1.5 the rect is 1280x720,
// centred at (960, 540) and scaled back up by 1.5.
void Canvas::RefreshRoot() {
    if (!isRootCanvas() || renderMode != RenderMode::ScreenSpace) return;
    GameObject* o = gameObject();
    const float s = scaleFactor();
    const glm::vec2 screen = ScreenSize();
    if (RectTransform* rt = o->GetComponent<RectTransform>()) {
        rt->anchorMin_ = rt->anchorMax_ = rt->pivot_ = glm::vec2(0.5f);
        rt->sizeDelta_ = screen / s;
    }
    // A root under a parent gets its size but keeps its transform; worldToOutput makes up the
    // difference.
    if (o->parent()) return;
    const glm::vec3 lp = o->localPosition();
    // Only x and y are imposed; z stays as it was set.
    const glm::vec3 wantPos(screen * 0.5f, lp.z);
    if (lp != wantPos) o->SetLocalPosition(wantPos);
    const glm::vec3 wantScale(s, s, 1.0f);
    if (o->localScale() != wantScale) o->SetLocalScale(wantScale);
    const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
    if (o->localRotation() != identity) o->SetLocalRotation(identity);
}

// Refreshes the root first, so callers must ask for this matrix before walking, or the walk would
// lay out against an old screen size.
glm::mat4 Canvas::worldToOutput() const {
    Canvas* root = rootCanvas();
    if (root->renderMode != RenderMode::ScreenSpace) return glm::mat4(1.0f);
    root->RefreshRoot();
    GameObject* o = root->gameObject();
    // Without a parent, RefreshRoot has already made world units equal to screen pixels.
    if (!o->parent()) return glm::mat4(1.0f);
    const float s = root->scaleFactor();
    glm::mat4 canvasToScreen =
        glm::translate(glm::mat4(1.0f), glm::vec3(ScreenSize() * 0.5f, 0.0f));
    canvasToScreen = glm::scale(canvasToScreen, glm::vec3(s, s, 1.0f));
    // Read right to left: world to the root's local space, undoing its parents, then scale and
    // shift so that local (0, 0) lands at the screen centre.
    return canvasToScreen * glm::inverse(o->localToWorld());
}

float Canvas::pixelsPerUnit(const Camera* camera) const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpace) return scaleFactor();
    if (!camera) camera = Camera::main();
    float pixelsPerWorldUnit = 100.0f;
    // orthographicSize is half the visible height, so 1080 pixels and size 5 give 108 pixels per
    // world unit; a canvas scaled by 0.01 then has 1.08.
    if (camera && camera->orthographicSize > 0.0f)
        pixelsPerWorldUnit = camera->pixelRect().w / (2.0f * camera->orthographicSize);
    const float scale = std::abs(root->gameObject()->lossyScale().y);
    // The floor keeps the result above zero for a canvas scaled to nothing.
    return std::max(1e-4f, scale * pixelsPerWorldUnit);
}

// --- walking -------------------------------------------------------------------------------------

void Canvas::Walk(const std::function<void(const Visit&)>& visit) {
    GameObject* o = gameObject();
    // Groups above the starting canvas still apply to it; its own object's groups are added in
    // WalkNode.
    const CanvasGroup::State inherited =
        o->parent() ? CanvasGroup::Combined(o->parent()) : CanvasGroup::State{};
    WalkNode(o, UIRect{}, false, inherited, true, visit);
}

void Canvas::WalkNode(GameObject* o, const UIRect& parentRect, bool hasParentRect,
                      CanvasGroup::State group, bool isStart,
                      const std::function<void(const Visit&)>& visit) {
    if (!o->activeInHierarchy() || o->IsDestroyed()) return;
    // A disabled canvas hides its subtree, and one with overrideSorting is walked as its own sort
    // root. The start is exempt, or such a canvas would skip itself.
    if (!isStart)
        for (Canvas* c : o->GetComponents<Canvas>())
            if (!c->enabled() || c->overrideSorting) return;
    RectTransform* rt = o->GetComponent<RectTransform>();
    UIRect rect;
    if (rt) {
        // The start has no rect handed down by this walk; every other node is laid out from its
        // parent's, so parents must be synced before children.
        if (isStart)
            rt->Sync();
        else
            rt->SyncWith(parentRect, hasParentRect);
        rect = rt->rect_;
    }
    // The state is passed by value, so a group affects its own subtree and not its siblings.
    group = CanvasGroup::Apply(o, group);
    if (rt)
        for (Graphic* g : o->GetComponents<Graphic>())
            if (g->isActiveAndEnabled()) visit(Visit{g, rt, group});
    // Children come after their parent's graphics, in index order, so later visits lie on top. A
    // node without a RectTransform shows no graphics, but its children are still walked.
    for (int i = 0; i < o->childCount(); ++i)
        WalkNode(o->GetChild(i), rect, rt != nullptr, group, false, visit);
}

// --- drawing -------------------------------------------------------------------------------------

const std::vector<Canvas*>& Canvas::All() {
    return Registry();
}

std::vector<Canvas*> Canvas::SortRootsInDrawOrder(bool screenSpace) {
    struct Entry {
        Canvas* canvas;
        int layer, order;
        float depth;
    };
    std::vector<Entry> entries;
    for (Canvas* c : Registry()) {
        if (!Drawn(c) || c->isScreenSpace() != screenSpace) continue;
        entries.push_back({c, SortingLayers::IndexOf(c->sortingLayerName), c->sortingOrder,
                           screenSpace ? 0.0f : c->gameObject()->position().z});
    }
    // Back to front: layer, then order, then larger z first, so z 5 is drawn before z 2. Screen
    // canvases all have depth 0, and the stable sort keeps their registry order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;  // further first
    });
    std::vector<Canvas*> out;
    for (auto& e : entries) out.push_back(e.canvas);
    return out;
}

// One canvas acts for all drawn canvases of its space, so shared work runs once. The role moves on
// when the current leader is no longer drawn.
bool Canvas::IsLeader() const {
    const bool screen = isScreenSpace();
    for (Canvas* c : Registry())
        if (Drawn(c) && c->isScreenSpace() == screen) return c == this;
    return false;
}

void Canvas::Submit(DrawList& list, const Camera& camera) {
    if (!Drawn(this)) return;
    if (isScreenSpace()) {
        // The leader submits every screen canvas in sorted order; world canvases each submit their
        // own tree.
        if (!IsLeader()) return;
        for (Canvas* c : SortRootsInDrawOrder(true)) c->SubmitTree(list, &camera);
    } else {
        SubmitTree(list, &camera);
    }
}

void Canvas::SubmitTree(DrawList& list, const Camera* camera) {
    const Canvas* sorting = sortingCanvas();
    const bool screen = isScreenSpace();
    DrawItem base;
    base.sortingLayer = SortingLayers::IndexOf(sorting->sortingLayerName);
    base.order = sorting->sortingOrder;
    base.screenSpace = screen;
    base.depth = screen ? 0.0f : gameObject()->position().z;
    const float ppu = pixelsPerUnit(camera);
    const glm::mat4 worldToOut = worldToOutput();

    // Shared buffers save allocations on each call, so PopulateMesh must not lead back into
    // SubmitTree while they are in use.
    static std::vector<UIMeshPart> parts;
    static std::vector<Vertex> vertices;
    Walk([&](const Visit& v) {
        Graphic* g = v.graphic;
        const Color tint = g->tint();
        // Opacities multiply: tint 0.5, visibility 1 and group 0.5 give 0.25. The graphic's own
        // colour is not part of this product, so its alpha is tested separately.
        const float alphaMul = tint.a * g->visibility() * v.group.alpha;
        if (alphaMul <= 0.0f || g->color.a <= 0.0f) return;
        const glm::vec4 mul(tint.r, tint.g, tint.b, alphaMul);
        UIDrawContext ctx;
        ctx.rect = v.rect->rect_;
        ctx.localToOutput = worldToOut * g->gameObject()->localToWorld();
        ctx.screenSpace = screen;
        ctx.pixelsPerUnit = ppu;
        parts.clear();
        g->PopulateMesh(ctx, parts);
        base.material = g->materialForRendering();
        for (UIMeshPart& part : parts) {
            if (part.vertices.empty()) continue;
            vertices.clear();
            for (const Vertex& src : part.vertices) {
                // Vertices go into the list already in output space, with z dropped; depth comes
                // from the base item.
                glm::vec4 p = ctx.localToOutput * glm::vec4(src.position, 0.0f, 1.0f);
                vertices.push_back({glm::vec2(p), src.uv, src.color * mul});
            }
            base.texture = part.texture;
            list.AddTriangles(base, vertices);
        }
    });
    // Clearing releases the textures held by the static parts but keeps the allocated memory for
    // the next call.
    parts.clear();
    vertices.clear();
    base.texture.reset();
}

// --- pointer hits --------------------------------------------------------------------------------

bool Canvas::OutputToLocal(const glm::mat4& m, glm::vec2 output, glm::vec2& local) {
    // Inverts the 2D part of the matrix by Cramer's rule. With scale 2 and offset (10, 20), output
    // (14, 26) gives d = (4, 6), det = 4 and local (2, 3).
    const glm::vec2 c0(m[0][0], m[0][1]), c1(m[1][0], m[1][1]), t(m[3][0], m[3][1]);
    const float det = c0.x * c1.y - c1.x * c0.y;
    // A matrix flattened to a line or point has no inverse, so the graphic cannot be hit and
    // `local` is left unset.
    if (std::abs(det) < 1e-12f) return false;
    const glm::vec2 d = output - t;
    local = {(d.x * c1.y - c1.x * d.y) / det, (c0.x * d.y - d.x * c0.y) / det};
    return true;
}

int Canvas::priority() const {
    return isScreenSpace() ? 200 : 100;
}

Graphic* Canvas::RaycastTree(glm::vec2 screen) {
    glm::vec2 target = screen;
    // For a world canvas worldToOutput is the identity, so the pointer is brought into world space
    // instead; that needs a main camera.
    if (!isScreenSpace()) {
        Camera* cam = Camera::main();
        if (!cam) return nullptr;
        target = glm::vec2(cam->ScreenToWorldPoint(screen));
    }
    const glm::mat4 worldToOut = worldToOutput();
    Graphic* hit = nullptr;
    Walk([&](const Visit& v) {
        Graphic* g = v.graphic;
        if (!g->raycastTarget || !v.group.blocksRaycasts) return;
        glm::vec2 local;
        if (OutputToLocal(worldToOut * g->gameObject()->localToWorld(), target, local) &&
            g->HitTest(local, v.rect->rect_))
            hit = g;
    });
    return hit;
}

GameObject* Canvas::Raycast(glm::vec2 screen) {
    // Every enabled canvas is a raycaster, but only the leader answers, and it does so for all
    // canvases of its space.
    if (!Drawn(this) || !IsLeader()) return nullptr;
    auto roots = SortRootsInDrawOrder(isScreenSpace());
    // Reverse draw order, so the frontmost canvas with a hit wins.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (Graphic* g = (*it)->RaycastTree(screen)) return g->gameObject();
    return nullptr;
}

// --- lifecycle -----------------------------------------------------------------------------------

void Canvas::Awake() {
    Drawable::Awake();
    Registry().push_back(this);
    // Walk visits graphics only on objects with a RectTransform, and RefreshRoot needs one to hold
    // the canvas size.
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    // The flag prevents a second registration; with no engine it stays false, so a later enable
    // can still register.
    if (Engine* e = Engine::Current(); e && !registered_) {
        e->pointer().AddRaycaster(this);
        registered_ = true;
    }
}

void Canvas::OnDisable() {
    if (Engine* e = Engine::Current(); e && registered_) e->pointer().RemoveRaycaster(this);
    registered_ = false;
}

void Canvas::OnDestroy() {
    // Harmless after an earlier disable, because registered_ is already false by then.
    OnDisable();
    // Must happen before the object goes away, or the registry would keep a dangling pointer.
    std::erase(Registry(), this);
    Drawable::OnDestroy();
}

// --- templates -----------------------------------------------------------------------------------

void Canvas::Bind(FieldBinder<Canvas>& b) {
    b.Field("renderMode", &Canvas::renderMode);
    b.Field("referenceResolution", &Canvas::referenceResolution);
    b.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    b.Field("expand", &Canvas::expand);
    b.Field("overrideSorting", &Canvas::overrideSorting);
    b.Field("sortingLayerName", &Canvas::sortingLayerName);
    b.Field("sortingOrder", &Canvas::sortingOrder);
}

LANTERN_COMPONENT(Canvas)

}  // namespace lantern
