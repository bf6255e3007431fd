// Node of the scene tree: name, tag, active flag, transform and components. Objects are owned by
// their parent (or their scene, for roots) and reached elsewhere through Ref handles.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

// Declares the tree node that ties together ownership, activation, transform and components.
// Ownership runs downwards through shared pointers in children_ and components_, while parent_ and
// scene_ are plain back pointers. Local transform values are the stored truth and world values are
// derived from them on demand. The component templates at the end search the lists by dynamic
// type, and both AddComponent forms meet in Attach, where the engine takes over.
class Scene;

// Instances must be held by a shared_ptr, because detaching and Ref both call shared_from_this.
// The private constructor leaves Create as the way for outside code to make one.
class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    // Creates an object under `parent`, or as a root of the active scene.
    static GameObject* Create(const std::string& name = "GameObject", GameObject* parent = nullptr);
    // Destroys the object and its subtree at the end of the frame.
    static void Destroy(GameObject* object);
    // Queues one component for destruction; its object and the other components stay.
    static void Destroy(Component* component);

    ~GameObject();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }
    bool IsDestroyPending() const { return destroyPending_; }
    Scene* scene() const { return scene_; }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    // With worldPositionStays the local values are recomputed to keep the world position, rotation
    // and scale; without it they are kept and the object moves along with its new parent. A null
    // parent makes it a root of the active scene.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    // A live reference, so adding, moving or removing children while looping over it invalidates
    // the iterators.
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Finds a descendant by a path of names separated by '/', e.g. "Panel/ExitBtn".
    GameObject* Find(const std::string& path) const;
    bool IsChildOf(const GameObject* ancestor) const;

    // Transform. Rotation angles are degrees.
    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p);
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat q);
    float localEulerZ() const;
    void SetLocalEulerZ(float degrees);
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s);

    glm::vec3 position() const;
    void SetPosition(glm::vec3 p);
    glm::quat rotation() const;
    void SetRotation(glm::quat q);
    float eulerZ() const;
    void SetEulerZ(float degrees);
    glm::vec3 lossyScale() const;
    const glm::mat4& localToWorld() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        // The arguments go to the constructor of T, which runs before the component has an owner,
        // so gameObject() is still null there.
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        // On an active object Attach calls the engine's Enable before returning, so anything the
        // caller sets through the returned pointer comes after that.
        Attach(std::move(component));
        return raw;
    }
    // For a component made elsewhere, whose type is known only at run time. The pointer must not
    // be null, since Attach dereferences it.
    Component* AddComponent(std::shared_ptr<Component> component) {
        Component* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        // The cast also matches classes derived from T, and the first match in order of attachment
        // wins. The component's enabled flag plays no part.
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // Stops at an inactive object, which also leaves out its subtree, as nothing below it can
        // be active.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Appends in depth-first order, parents before children, and does not clear out first.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        // The search begins with this object itself and does not look at active flags.
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Keeps this root object (and its subtree) alive across scene loads.
    void DontDestroyOnLoad();

private:
    friend class Engine;
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    friend class PrefabLoader;

    GameObject() = default;
    void Attach(std::shared_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);
    void MarkWorldDirty();
    void SetSceneRecursive(Scene* scene);
    void MarkDestroyPending();
    std::shared_ptr<GameObject> DetachFromOwner();

    std::string name_;
    std::string tag_;
    // The object's own switch, kept while a parent is inactive so that it takes effect again
    // later.
    bool activeSelf_ = true;
    // True when this object and all its ancestors have activeSelf_ set; UpdateActiveInHierarchy
    // maintains it.
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    // Set as soon as destruction is requested, while destroyed_ is what makes a Ref read empty.
    bool destroyPending_ = false;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;

    glm::vec3 localPosition_{0.0f};
    // The identity rotation, with w given first.
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    // A cache that const readers refresh, hence mutable; valid only while worldDirty_ is false.
    mutable glm::mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
};

}  // namespace lantern
