// Scene-tree operations: creation, activation, reparenting, transforms and destruction requests.
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/Engine.h"
#include "platform/co/Scheduler.h"
#include "platform/core/Log.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/Scene.h"

namespace lantern {

// Builds and edits the tree of objects and keeps three derived things in step with it: the
// active-in-hierarchy flag, the scene pointer and the cached world matrix. An object is held by
// its parent's child list or its scene's root list, so a move to another owner goes through
// DetachFromOwner and a push onto the new list. Transform setters store local values and mark the
// subtree dirty; localToWorld rebuilds the matrix on the next read. Activation and attachment hand
// components to the engine unless waking is held, while Destroy marks objects and queues them
// there.
GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    std::shared_ptr<GameObject> object(new GameObject());
    object->name_ = name;
    GameObject* raw = object.get();
    if (parent) {
        raw->parent_ = parent;
        raw->scene_ = parent->scene_;
        // A child made under an inactive parent starts inactive, so components attached to it are
        // not enabled yet.
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(object));
    } else {
        Scene& scene = Engine::Get().scenes().active();
        raw->scene_ = &scene;
        scene.roots_.push_back(std::move(object));
    }
    return raw;
}

GameObject::~GameObject() = default;

// Marks the whole subtree at once, so Find skips it from now on, but queues just the top object. A
// null, already marked or destroyed object is ignored, so repeated calls queue it once.
void GameObject::Destroy(GameObject* object) {
    if (!object || object->destroyPending_ || object->destroyed_) return;
    object->MarkDestroyPending();
    Engine::Get().DestroyLater(object);
}

void GameObject::Destroy(Component* component) {
    if (!component || component->destroyPending_ || component->destroyed_) return;
    // From here on GetComponent and its relatives pass over the component, though it is still
    // attached.
    component->destroyPending_ = true;
    Engine::Get().DestroyLater(component);
}

void GameObject::MarkDestroyPending() {
    destroyPending_ = true;
    for (auto& child : children_) child->MarkDestroyPending();
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    Component* c = component.get();
    // The owner and the list entry are set before Enable, so code run from there can already use
    // gameObject() and GetComponent.
    c->owner_ = this;
    if (c->typeName_.empty()) ComponentRegistry::Stamp(*c);
    components_.push_back(std::move(component));
    Engine& engine = Engine::Get();
    // While waking is held the component waits for the wake pass that follows the scene build; on
    // an inactive object it waits until UpdateActiveInHierarchy turns the object on.
    if (!engine.awakeHeld() && activeInHierarchy_) engine.Enable(c);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// Recomputes the flag from this object downwards, then tells the engine about the components of
// objects whose flag changed. parentActive is the state above this object, true for a root.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    // Flags of the whole subtree change first, so every hook sees the final state.
    std::vector<GameObject*> changed;
    std::vector<std::pair<GameObject*, bool>> stack{{this, parentActive}};
    while (!stack.empty()) {
        auto [o, above] = stack.back();
        stack.pop_back();
        bool now = above && o->activeSelf_;
        // An unchanged object ends the walk on its branch, because its children depend on it for
        // the state above them. With activeSelf_ false, activating the parent gives true && false,
        // equal to the stored false, so nothing below is visited.
        if (now == o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = now;
        changed.push_back(o);
        // Pushed in reverse so the first child is popped first: parents come before children, and
        // siblings keep their order.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back({it->get(), now});
    }
    Engine& engine = Engine::Get();
    if (engine.awakeHeld()) return;
    for (GameObject* o : changed) {
        // A copy, because a hook may attach components and so reallocate the object's own list
        // during the loop.
        auto components = o->components_;
        for (auto& c : components) {
            if (c->destroyed_) continue;
            if (o->activeInHierarchy_)
                engine.Enable(c.get());
            else
                engine.Disable(c.get(), true);
        }
    }
}

// Takes the object out of the list that owns it and returns the reference that keeps it alive,
// which the caller must store in a new list. scene_ is left unchanged for the caller to update.
std::shared_ptr<GameObject> GameObject::DetachFromOwner() {
    auto self = shared_from_this();
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    std::erase_if(list, [this](const auto& p) { return p.get() == this; });
    parent_ = nullptr;
    return self;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Meeting this object on the way up from the new parent would mean a cycle, so the move is
    // refused before anything has changed.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::Write("SetParent refused: the new parent is inside the object");
            return;
        }
    // Read before detaching, since all three depend on the old chain of parents.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();
    Scene* targetScene = parent ? parent->scene_ : &Engine::Get().scenes().active();
    auto self = DetachFromOwner();
    parent_ = parent;
    if (parent)
        parent->children_.push_back(self);
    else
        targetScene->roots_.push_back(self);
    SetSceneRecursive(targetScene);
    // Needed even when the local values stay as they are, because the cached matrix was built from
    // the old parent.
    MarkWorldDirty();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
        // A zero parent scale gives 0 instead of a division by zero. Otherwise a world scale of 2
        // under a parent scale of 4 becomes a local 0.5.
        auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)});
    }
    // Comes last, so hooks run by it see the new parent, scene and transform.
    UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Line("GetChild: index ", index, " out of range for ", name_);
        return nullptr;
    }
    return children_[index].get();
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// The index counts positions after the object has been taken out, so it is the final position. In
// [A, B, C], moving A to 2 leaves [B, C] and inserts at 2, giving [B, C, A]. Values outside the
// list are clamped to its ends.
void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int current = GetSiblingIndex();
    if (current < 0) return;
    // This extra reference keeps the object alive while the list does not hold it.
    auto self = list[current];
    list.erase(list.begin() + current);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() {
    // Larger than a real list, so the clamp turns it into the end position.
    SetSiblingIndex(1 << 30);
}
void GameObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Follows the first child of each name that is not marked for destruction and does not go back to
// try a later sibling of the same name. Empty parts are skipped, so "A//B" equals "A/B" and an
// empty path returns this object.
GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* node = this;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const GameObject* next = nullptr;
            for (const auto& child : node->children_)
                if (child->name_ == part && !child->destroyPending_) {
                    next = child.get();
                    break;
                }
            if (!next) return nullptr;
            node = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(node);
}

// An object counts as its own child here; a null ancestor gives false.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = this; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

void GameObject::MarkWorldDirty() {
    if (worldDirty_) {
        // Children may still be clean if they were read after this object was last dirtied.
        for (auto& child : children_)
            if (!child->worldDirty_) child->MarkWorldDirty();
        return;
    }
    worldDirty_ = true;
    for (auto& child : children_) child->MarkWorldDirty();
}

const glm::mat4& GameObject::localToWorld() const {
    if (worldDirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                          glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
        // A dirty parent is rebuilt first by the recursion. The local matrix applies scale, then
        // rotation, then translation.
        world_ = parent_ ? parent_->localToWorld() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

void GameObject::SetLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    MarkWorldDirty();
}
void GameObject::SetLocalRotation(glm::quat q) {
    // Normalized because the conversion to a matrix expects a unit quaternion.
    localRotation_ = glm::normalize(q);
    MarkWorldDirty();
}
void GameObject::SetLocalScale(glm::vec3 s) {
    localScale_ = s;
    MarkWorldDirty();
}

namespace {
// Angle about z in degrees, brought from atan2's -180 to 180 into the positive range: a turn of
// -90 reads back as 270.
float EulerZOf(glm::quat q) {
    float deg = glm::degrees(
        std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)));
    return deg < 0.0f ? deg + 360.0f : deg;
}
glm::quat FromEulerZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
}
}  // namespace

float GameObject::localEulerZ() const {
    return EulerZOf(localRotation_);
}
void GameObject::SetLocalEulerZ(float degrees) {
    SetLocalRotation(FromEulerZ(degrees));
}

glm::vec3 GameObject::position() const {
    return glm::vec3(localToWorld()[3]);
}

void GameObject::SetPosition(glm::vec3 p) {
    if (parent_)
        SetLocalPosition(glm::vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(p, 1.0f)));
    else
        SetLocalPosition(p);
}

glm::quat GameObject::rotation() const {
    // Composed from the quaternions rather than taken from the matrix, so scale does not enter
    // into it.
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void GameObject::SetRotation(glm::quat q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

float GameObject::eulerZ() const {
    return EulerZOf(rotation());
}
void GameObject::SetEulerZ(float degrees) {
    SetRotation(FromEulerZ(degrees));
}

// Multiplies the scales of the chain component by component and ignores rotations between them, so
// it can differ from the matrix when a rotated child sits under an unevenly scaled parent.
glm::vec3 GameObject::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 GameObject::TransformPoint(glm::vec3 local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 GameObject::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1.0f));
}

void GameObject::DontDestroyOnLoad() {
    if (parent_) {
        Log::Line("DontDestroyOnLoad only works for root objects: ", name_);
        return;
    }
    Scene& keep = Engine::Get().scenes().persistent();
    if (scene_ == &keep) return;
    // LoadSceneNow destroys the active scene's roots, so moving this root to the persistent list
    // is what lets it survive.
    auto self = DetachFromOwner();
    keep.roots_.push_back(self);
    SetSceneRecursive(&keep);
}

}  // namespace lantern
