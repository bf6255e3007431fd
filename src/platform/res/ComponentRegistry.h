// Components by class name, for object templates and scene files: each class registers once (a
// factory and the list of its bindable fields) and templates then create it by name and fill its
// fields from JSON.
//
//   class MiniGame1 : public Component {
//   public:
//       Ref<GameObject> exitBtn;
//       std::vector<Ref<GameObject>> buttons;
//       int answer = 0;
//       static void Bind(FieldBinder<MiniGame1>& b) {
//           b.Field("exitBtn", &MiniGame1::exitBtn);
//           b.Field("buttons", &MiniGame1::buttons);
//           b.Field("answer", &MiniGame1::answer);
//       }
//   };
//   LANTERN_COMPONENT(MiniGame1)   // in the .cpp, at namespace scope
//
// A header that defines Bind inline includes this file (it is light: json_fwd only); otherwise
// declare `template <class T> class FieldBinder;` there and define Bind in the .cpp.
// A class without a static Bind registers with no fields. Classes you cannot edit register with
// an outside bind function: LANTERN_COMPONENT_BIND(SpriteRenderer, [](FieldBinder<SpriteRenderer>&
// b) {...}). A subclass pulls in its base's fields with b.Inherit<Base>() (Base needs a static
// Bind, it need not be registered). The registered name is the class name without its namespace;
// LANTERN_COMPONENT_NAMED gives another one.
//
// Field types (JSON form -> value):
//   bool (true/false), any integer type and enums (whole numbers), float/double (numbers),
//   std::string (text), glm::vec2/vec3/vec4 ([x, y(, z(, w))] or {"x":..,"y":..}; a vec3 may omit
//   z), Color ("RRGGBB", "RRGGBBAA", "RGB", with or without "#", or [r, g, b(, a)] of 0..1, or
//   {"r":..}), SpritePtr ("Atlas/Name"), std::shared_ptr<Texture> ("Atlas/Name": that sprite's
//   texture), MaterialPtr ({"shader": "Name", "lit": false, "floats": {"_A": 1}, "vectors": {"_B":
//   [x,y,z,w]},
//                 "textures": {"_WaveTex": "Atlas/Name"}, "offset": [x,y], "scale": [x,y]}, or just
//                 "ShaderName"; equal materials within one instantiation are one shared material),
//   Ref<GameObject> (a path of names inside the template, relative to its root: "Panel/ExitBtn";
//                 "" or "." is the root), Ref<T> of any Component type (the first T on that
//                 object),
//   std::vector<> of any of these (a JSON array; an element that fails stays default and keeps its
//   index). null leaves a reference, sprite or material empty.
// Other types: give an overload `bool ReadField(const nlohmann::json&, YourType&, BindContext&)` in
// the type's namespace or in lantern, or bind the field with Custom().
// Complex JSON (animator controllers, ...): b.Custom("controller", fn) with fn(T&, const json&,
// BindContext&) for one key, or b.Extra(fn) with fn(T&, const json& wholeComponentObject,
// BindContext&), called after the fields; a class with an Extra hook owns the keys no field claims
// (they are not reported as unknown).
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace lantern {

class BindContext;
class Scene;
class Texture;

using FieldSetter = std::function<void(Component&, const nlohmann::json&, BindContext&)>;

// One registered class: how to make it and how to fill it.
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<Component>()> create;
    std::function<bool(const Component&)>
        isInstance;  // the object is this class or derives from it
    std::vector<std::pair<std::string, FieldSetter>> fields;
    std::vector<FieldSetter> extras;  // whole-object hooks, after the fields

    const FieldSetter* FindField(std::string_view field) const;
};

// State shared by every binding of one instantiation (one template tree or one scene file).
struct BindSession {
    std::unordered_map<std::string, MaterialPtr> materials;  // equal material JSON -> one material
    int faults = 0;
};

// Where a value is being read and what references resolve against; reports faults as one log line
// each: "<source>: <node>: <Component>.<field>: <message>".
class BindContext {
public:
    // References resolve below `root` (a template instance).
    BindContext(GameObject* root, std::string source,
                std::shared_ptr<BindSession> session = nullptr);
    // References resolve from the roots of `scene` ("Root/Child"), for scene files.
    BindContext(Scene* scene, std::string source, std::shared_ptr<BindSession> session = nullptr);

    GameObject* root() const { return root_; }
    Scene* scene() const { return scene_; }
    // The object whose component (or node) is being filled.
    GameObject* self() const { return self_; }
    const std::string& source() const { return source_; }

    // The object at a path of names. "" and "." are the root; "." segments are skipped. Null, with
    // a fault logged, when nothing is there.
    GameObject* FindObject(std::string_view path);
    // Same, quietly.
    GameObject* TryFindObject(std::string_view path) const;

    void Fault(std::string_view message);
    int faults() const { return session_->faults; }
    BindSession& session() { return *session_; }

    // Reads any supported field type (see the top of this file); false (after a fault) on a
    // mismatch.
    template <class T>
    bool Read(const nlohmann::json& j, T& out);

    // Location, set by the loader.
    void SetNode(GameObject* self, std::string node) {
        self_ = self;
        node_ = std::move(node);
        component_.clear();
        field_.clear();
    }
    void SetComponent(std::string component) { component_ = std::move(component); }
    void SetField(std::string field) { field_ = std::move(field); }
    // Appends "[i]" to the field name while alive (vector elements).
    class IndexScope {
    public:
        IndexScope(BindContext& ctx, std::size_t i) : ctx_(ctx), saved_(ctx.field_) {
            ctx.field_ += "[" + std::to_string(i) + "]";
        }
        ~IndexScope() { ctx_.field_ = saved_; }

    private:
        BindContext& ctx_;
        std::string saved_;
    };

private:
    GameObject* root_ = nullptr;
    Scene* scene_ = nullptr;
    GameObject* self_ = nullptr;
    std::string source_;
    std::string node_;
    std::string component_;
    std::string field_;
    std::shared_ptr<BindSession> session_;
};

// --- Field readers. Each returns false (after logging a fault) when the JSON does not fit. ---

bool ReadField(const nlohmann::json& j, bool& out, BindContext& ctx);
bool ReadField(const nlohmann::json& j, std::string& out, BindContext& ctx);
bool ReadField(const nlohmann::json& j, glm::vec2& out, BindContext& ctx);
bool ReadField(const nlohmann::json& j, glm::vec3& out, BindContext& ctx);
bool ReadField(const nlohmann::json& j, glm::vec4& out, BindContext& ctx);
bool ReadField(const nlohmann::json& j, Color& out, BindContext& ctx);
bool ReadField(const nlohmann::json& j, SpritePtr& out, BindContext& ctx);
bool ReadField(const nlohmann::json& j, std::shared_ptr<Texture>& out, BindContext& ctx);
bool ReadField(const nlohmann::json& j, MaterialPtr& out, BindContext& ctx);
bool ReadField(const nlohmann::json& j, Ref<GameObject>& out, BindContext& ctx);

namespace detail {
bool ReadInteger(const nlohmann::json& j, long long& out, BindContext& ctx);
bool ReadNumber(const nlohmann::json& j, double& out, BindContext& ctx);
// The target object of a reference: true with `out` set, or true with `out` null for a JSON null;
// false (after a fault) when the path does not resolve or is not text.
bool ResolveReference(const nlohmann::json& j, GameObject*& out, BindContext& ctx);
// Elements of a JSON array; -1 (after a fault) when `j` is not an array.
long ArraySize(const nlohmann::json& j, BindContext& ctx);
const nlohmann::json& ArrayElement(const nlohmann::json& j, std::size_t i);
std::string TypeLabel(std::type_index type);
}  // namespace detail

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) bool ReadField(const nlohmann::json& j,
                                                                           T& out,
                                                                           BindContext& ctx) {
    long long v = 0;
    if (!detail::ReadInteger(j, v, ctx)) return false;
    out = static_cast<T>(v);
    return true;
}

template <class T>
requires std::is_floating_point_v<T>
bool ReadField(const nlohmann::json& j, T& out, BindContext& ctx) {
    double v = 0;
    if (!detail::ReadNumber(j, v, ctx)) return false;
    out = static_cast<T>(v);
    return true;
}

template <class E>
requires std::is_enum_v<E>
bool ReadField(const nlohmann::json& j, E& out, BindContext& ctx) {
    long long v = 0;
    if (!detail::ReadInteger(j, v, ctx)) return false;
    out = static_cast<E>(v);
    return true;
}

template <class T>
requires std::is_base_of_v<Component, T>
bool ReadField(const nlohmann::json& j, Ref<T>& out, BindContext& ctx) {
    out.Reset();
    GameObject* target = nullptr;
    if (!detail::ResolveReference(j, target, ctx)) return false;
    if (!target) return true;  // null: left empty
    T* c = target->GetComponent<T>();
    if (!c) {
        ctx.Fault("no " + detail::TypeLabel(typeid(T)) + " on the object at that path");
        return false;
    }
    out = Ref<T>(c);
    return true;
}

template <class T>
bool ReadField(const nlohmann::json& j, std::vector<T>& out, BindContext& ctx) {
    long n = detail::ArraySize(j, ctx);
    if (n < 0) return false;
    std::vector<T> values(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < values.size(); ++i) {
        BindContext::IndexScope scope(ctx, i);
        ReadField(detail::ArrayElement(j, i), values[i], ctx);
    }
    out = std::move(values);
    return true;
}

template <class T>
bool BindContext::Read(const nlohmann::json& j, T& out) {
    return ReadField(j, out, *this);
}

// --- Binding declarations of one class. ---

template <class T>
class FieldBinder {
public:
    explicit FieldBinder(ComponentType& type) : type_(type) {}

    // A data member (of T or of a base of T).
    template <class M, class C>
    FieldBinder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the class or a base");
        type_.fields.emplace_back(
            std::move(name), [member](Component& c, const nlohmann::json& j, BindContext& ctx) {
                if (T* self = dynamic_cast<T*>(&c)) {
                    M value{};
                    if (ReadField(j, value, ctx)) static_cast<C&>(*self).*member = std::move(value);
                }
            });
        return *this;
    }

    // A value of type V handed to a setter: setter(T&, V).
    template <class V, class Setter>
    FieldBinder& Property(std::string name, Setter setter) {
        type_.fields.emplace_back(
            std::move(name), [setter](Component& c, const nlohmann::json& j, BindContext& ctx) {
                if (T* self = dynamic_cast<T*>(&c)) {
                    V value{};
                    if (ReadField(j, value, ctx)) setter(*self, std::move(value));
                }
            });
        return *this;
    }

    // A key the class reads itself: fn(T&, const nlohmann::json& value, BindContext&).
    template <class Fn>
    FieldBinder& Custom(std::string name, Fn fn) {
        type_.fields.emplace_back(std::move(name),
                                  [fn](Component& c, const nlohmann::json& j, BindContext& ctx) {
                                      if (T* self = dynamic_cast<T*>(&c)) fn(*self, j, ctx);
                                  });
        return *this;
    }

    // The whole component object, after the fields: fn(T&, const nlohmann::json& object,
    // BindContext&).
    template <class Fn>
    FieldBinder& Extra(Fn fn) {
        type_.extras.push_back([fn](Component& c, const nlohmann::json& j, BindContext& ctx) {
            if (T* self = dynamic_cast<T*>(&c)) fn(*self, j, ctx);
        });
        return *this;
    }

    // The fields a base class declares in its own static Bind(FieldBinder<Base>&).
    template <class Base>
    FieldBinder& Inherit() {
        static_assert(std::is_base_of_v<Base, T>);
        FieldBinder<Base> base(type_);
        Base::Bind(base);
        return *this;
    }

private:
    ComponentType& type_;
};

class ComponentRegistry {
public:
    // A registration of lower priority gives way to a normal one whatever the order they run in
    // (the engine's own stand-in registrations are Fallback).
    enum class Priority { Fallback, Normal };

    template <class T>
    static bool Register(std::string_view name, Priority priority = Priority::Normal) {
        return Register<T>(
            name,
            [](FieldBinder<T>& b) {
                if constexpr (requires(FieldBinder<T> & x) { T::Bind(x); }) T::Bind(b);
            },
            priority);
    }

    template <class T, class BindFn>
    static bool Register(std::string_view name, BindFn bind, Priority priority = Priority::Normal) {
        static_assert(std::is_base_of_v<Component, T>, "only components register");
        static_assert(std::is_default_constructible_v<T>,
                      "registered components need a default constructor");
        auto type = std::make_shared<ComponentType>();
        type->name = StripNamespace(name);
        type->type = typeid(T);
        type->create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
        type->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        FieldBinder<T> binder(*type);
        bind(binder);
        Add(std::move(type), priority);
        return true;
    }

    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    template <class T>
    static const ComponentType* Find() {
        return Find(std::type_index(typeid(T)));
    }
    static std::vector<std::string> Names();

    // A new component of a registered class with its typeName() set; null for an unknown name.
    static std::shared_ptr<Component> Create(std::string_view name);
    static std::shared_ptr<Component> Create(const ComponentType& type);
    // Adds a registered component to `object` by name (it wakes as AddComponent's would).
    static Component* Add(GameObject& object, std::string_view name);
    // Records the registered class name of a component made by code (AddComponent<T>).
    static void Stamp(Component& component);
    // For loaders: sets the enabled flag of a component that has not woken yet without running any
    // hook (it wakes later with the tree); an awake component goes through SetEnabled.
    static void SetEnabledBeforeWake(Component& component, bool enabled);

    // Fills the fields of `component` from a JSON object {"field": value, ...} ("type" and
    // "enabled" are skipped; keys starting with "//" are comments). Unknown fields and values that
    // do not fit are logged and skipped. Returns the number of faults.
    static int Bind(Component& component, const nlohmann::json& object, BindContext& ctx);
    // Same, with the class given (the one the JSON named; the object may be of a subclass).
    static int Bind(Component& component, const ComponentType* type, const nlohmann::json& object,
                    BindContext& ctx);
    static int Bind(Component& component, const nlohmann::json& object, GameObject* root,
                    const std::string& source = "json");

private:
    static std::string StripNamespace(std::string_view name);
    static void Add(std::shared_ptr<ComponentType> type, Priority priority);
};

}  // namespace lantern

#define LANTERN_DETAIL_CAT2(a, b) a##b
#define LANTERN_DETAIL_CAT(a, b) LANTERN_DETAIL_CAT2(a, b)
// Registers a component class under its name (without namespace); uses Type::Bind if it has one.
// At namespace scope in a .cpp; the trailing semicolon is optional.
#define LANTERN_COMPONENT(Type)                                                             \
    [[maybe_unused]] static const bool LANTERN_DETAIL_CAT(lanternComponent_, __COUNTER__) = \
        ::lantern::ComponentRegistry::Register<Type>(#Type);
// Same, under another name.
#define LANTERN_COMPONENT_NAMED(Type, Name)                                                 \
    [[maybe_unused]] static const bool LANTERN_DETAIL_CAT(lanternComponent_, __COUNTER__) = \
        ::lantern::ComponentRegistry::Register<Type>(Name);
// Same, with the fields listed by a bind function (or lambda) taking FieldBinder<Type>&.
#define LANTERN_COMPONENT_BIND(Type, ...)                                                   \
    [[maybe_unused]] static const bool LANTERN_DETAIL_CAT(lanternComponent_, __COUNTER__) = \
        ::lantern::ComponentRegistry::Register<Type>(#Type, __VA_ARGS__);
