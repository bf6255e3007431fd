// Template instantiation: build the tree, bind the fields, then wake the active part.
#include "platform/res/Prefab.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/res/PrefabLoader.h"
#include "platform/res/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace lantern {

using nlohmann::json;

namespace {

// Turns template JSON into a live object tree in two passes. BuildTemplate and BuildNode recurse
// through a file and the templates it nests, creating objects and components and queueing a job
// for each component entry they accept. BindAll then runs the queue, so a reference can reach an
// object built after the one that holds it. InstantiateWith puts both passes between HoldAwake and
// ReleaseAwake and wakes the tree last. The jobs of one file share a FileScope, whose root is
// filled in only once that file's tree is built.
constexpr const char* kRoot = "Prefabs/";

bool IsComment(const std::string& key) {
    return key.rfind("//", 0) == 0;
}

std::string LastSegment(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "", ".", "./A//B/" -> "", "", "A/B".
std::string CleanPath(const std::string& path) {
    std::string out;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Only empty and "." parts are dropped; ".." passes through like an ordinary name.
        if (!part.empty() && part != ".") {
            if (!out.empty()) out += '/';
            out += part;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return out;
}

}  // namespace

// A "name" or "prefab" that is not a string falls through to the next choice. BuildNode appends
// this label to `where` and names a plain object after the last segment, so "Panel/GameObject"
// gives an unnamed child of Panel the name "GameObject".
std::string PrefabLoader::NodeLabel(const json& node) {
    if (node.is_object()) {
        if (auto n = node.find("name"); n != node.end() && n->is_string())
            return n->get<std::string>();
        if (auto p = node.find("prefab"); p != node.end() && p->is_string())
            return LastSegment(Prefab::ResolvePath(p->get<std::string>()));
    }
    return "GameObject";
}

namespace {

enum class NodeKind { Plain, Nested, Override };

bool KnownKey(const std::string& key, NodeKind kind) {
    static const char* const common[] = {"name",     "active", "tag",        "position",
                                         "rotation", "scale",  "components", "children"};
    for (const char* k : common)
        if (key == k) return true;
    // Only a node with "prefab" may carry these two keys. An override patch is checked as Plain,
    // so it can neither swap the template nor hold overrides of its own.
    if (kind == NodeKind::Nested) return key == "prefab" || key == "overrides";
    return false;
}

// The registered type a component entry names, or null after logging why there is none.
const ComponentType* EntryType(const json& entry, BindContext& ctx) {
    // The order of the tests matters: operator[] on a const json must not be given a key that is
    // absent, so contains() has to come first.
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
        ctx.Fault("a component must be an object with a \"type\"");
        return nullptr;
    }
    const std::string typeName = entry["type"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) ctx.Fault("unknown component type \"" + typeName + "\"");
    return type;
}

}  // namespace

// --- PrefabLoader ---

PrefabLoader::PrefabLoader(Resources& resources)
    : resources_(resources), session_(std::make_shared<BindSession>()) {}

// References start from the scene if the scope has one, else from the file's root. During the
// build pass a template's root is still null, so contexts made then serve for faults and plain
// values; BindAll makes new ones when the root is known. All of them share session_, whose count
// faults() returns.
BindContext PrefabLoader::ContextFor(const FileScope& scope, GameObject* self,
                                     const std::string& where) {
    BindContext ctx = scope.scene ? BindContext(scope.scene, scope.source, session_)
                                  : BindContext(scope.root, scope.source, session_);
    ctx.SetNode(self, where);
    return ctx;
}

void PrefabLoader::Fault(const FileScope& scope, GameObject* self, const std::string& where,
                         const std::string& message) {
    ContextFor(scope, self, where).Fault(message);
}

GameObject* PrefabLoader::BuildTemplate(const std::string& path, GameObject* parent,
                                        const std::shared_ptr<FileScope>& outer,
                                        const std::string& where) {
    // The cycle guard compares resolved paths, so "UI/X" and "Prefabs/UI/X.json" count as the same
    // template.
    const std::string resolved = Prefab::ResolvePath(path);
    // Only templates still being built are on the stack, so using one template twice side by side
    // is allowed. If A nests B and B nests A, the chain reads "Prefabs/A > Prefabs/B > Prefabs/A"
    // and the inner A is not built.
    if (std::find(stack_.begin(), stack_.end(), resolved) != stack_.end()) {
        std::string chain;
        for (const auto& s : stack_) chain += s + " > ";
        chain += resolved;
        if (outer)
            Fault(*outer, parent, where, "template includes itself: " + chain);
        else
            Log::Line("template includes itself: ", chain);
        return nullptr;
    }
    std::string error;
    auto asset = resources_.ReadJson(resolved + ".json", &error);
    if (!asset) {
        std::string message = error == "missing"
                                  ? "template missing: " + resolved
                                  : "template unreadable: " + resolved + " (" + error + ")";
        if (outer)
            Fault(*outer, parent, where, "nested " + message);
        else
            Log::Write(message);
        return nullptr;
    }
    // Jobs hold raw pointers into this tree, so the loader keeps its own share of it until binding
    // is done, even if the cache is cleared meanwhile.
    Keep(asset);
    auto scope = std::make_shared<FileScope>();
    scope->source = resolved;
    stack_.push_back(resolved);
    std::string rootName = LastSegment(resolved);
    if (asset->is_object())
        if (auto it = asset->find("name"); it != asset->end() && it->is_string())
            rootName = it->get<std::string>();
    GameObject* root = BuildNode(*asset, parent, scope, rootName);
    stack_.pop_back();
    // Set after the build, yet in time for binding: the queued jobs share this scope object and
    // read its root only in BindAll. It stays null when the file's top value was no object.
    scope->root = root;
    return root;
}

// Returns null, with a logged fault, if the node is no object or its template cannot be built. The
// steps run in a fixed order: the node's keys, its added components, the overrides, then its
// children. For a nested node the template is complete before the first of these, which is how the
// outer file's values come to win.
GameObject* PrefabLoader::BuildNode(const json& node, GameObject* parent,
                                    const std::shared_ptr<FileScope>& scope,
                                    const std::string& where) {
    if (!node.is_object()) {
        Fault(*scope, parent, where,
              "a node must be an object, got " + std::string(node.type_name()));
        return nullptr;
    }
    GameObject* obj = nullptr;
    const bool nested = node.contains("prefab");
    if (nested) {
        const json& ref = node["prefab"];
        if (!ref.is_string()) {
            Fault(*scope, parent, where, "\"prefab\" must be a template path");
            return nullptr;
        }
        // The nested file gets a scope of its own; the outer scope goes along only to report a
        // failure at this node.
        obj = BuildTemplate(ref.get<std::string>(), parent, scope, where);
        if (!obj) return nullptr;
    } else {
        std::string name = LastSegment(where);
        // `where` can end without a name, for instance when InstantiateJson is given an empty
        // source and the node has no "name".
        if (name.empty()) name = "GameObject";
        obj = GameObject::Create(name, parent);
    }
    ApplyNodeKeys(node, obj, scope, where, nested);
    if (auto it = node.find("components"); it != node.end()) AddComponents(*it, obj, scope, where);
    if (auto it = node.find("overrides"); it != node.end()) {
        if (nested)
            ApplyOverrides(*it, obj, scope, where);
        else
            Fault(*scope, obj, where, "\"overrides\" only apply to a node with \"prefab\"");
    }
    // Children come after the overrides, so override paths are looked up in the nested template
    // before this node's own children join it.
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            Fault(*scope, obj, where, "\"children\" must be an array");
        } else {
            // The result is not needed: a child that fails has logged its fault, and its siblings
            // are still built.
            for (const json& child : *it)
                BuildNode(child, obj, scope, where + "/" + NodeLabel(child));
        }
    }
    return obj;
}

// Applies the keys that act on the object itself. A value ReadField refuses leaves the object as
// it was, so a nested root keeps what its own file gave it. Keys come in nlohmann::json's sorted
// order, not the file's, so no key may depend on another being applied first.
void PrefabLoader::ApplyNodeKeys(const json& node, GameObject* obj,
                                 const std::shared_ptr<FileScope>& scope, const std::string& where,
                                 bool isTemplateNode) {
    BindContext ctx = ContextFor(*scope, obj, where);
    const NodeKind kind = isTemplateNode ? NodeKind::Nested : NodeKind::Plain;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        if (IsComment(key)) continue;
        ctx.SetField(key);
        // Known keys without a branch below, such as "components", "children" and "prefab", pass
        // silently here because the callers handle them.
        if (!KnownKey(key, kind)) {
            ctx.Fault("unknown key");
        } else if (key == "name") {
            std::string name;
            if (ReadField(v, name, ctx)) obj->SetName(name);
        } else if (key == "active") {
            bool active = true;
            if (ReadField(v, active, ctx)) obj->SetActive(active);
        } else if (key == "tag") {
            std::string tag;
            if (ReadField(v, tag, ctx)) obj->SetTag(tag);
        } else if (key == "position") {
            glm::vec3 p(0.0f);
            if (ReadField(v, p, ctx)) obj->SetLocalPosition(p);
        } else if (key == "rotation") {
            float z = 0.0f;
            if (ReadField(v, z, ctx)) obj->SetLocalEulerZ(z);
        } else if (key == "scale") {
            glm::vec3 s(1.0f);
            if (v.is_number()) {
                float n = v.get<float>();
                obj->SetLocalScale({n, n, n});
            } else if (ReadField(v, s, ctx)) {
                // Two numbers leave depth unscaled: [2, 3] becomes (2, 3, 1), whereas the single
                // number 2 above becomes (2, 2, 2).
                if (v.is_array() && v.size() == 2) s.z = 1.0f;
                obj->SetLocalScale(s);
            }
        }
    }
}

void PrefabLoader::AddComponents(const json& list, GameObject* obj,
                                 const std::shared_ptr<FileScope>& scope,
                                 const std::string& where) {
    if (!list.is_array()) {
        Fault(*scope, obj, where, "\"components\" must be an array");
        return;
    }
    for (const json& entry : list) {
        BindContext ctx = ContextFor(*scope, obj, where);
        const ComponentType* type = EntryType(entry, ctx);
        if (!type) continue;
        auto component = ComponentRegistry::Create(*type);
        // "enabled" is set at once rather than with the queued fields, so the component already
        // has its state when it joins the object.
        if (auto e = entry.find("enabled"); e != entry.end()) {
            ctx.SetComponent(type->name);
            ctx.SetField("enabled");
            bool enabled = true;
            if (ReadField(*e, enabled, ctx))
                ComponentRegistry::SetEnabledBeforeWake(*component, enabled);
        }
        obj->AddComponent(component);
        // The job points at the entry instead of copying it, so the JSON must live until BindAll.
        // Files are held by Keep; a node passed to InstantiateJson belongs to the caller and has
        // to last only for that call.
        jobs_.push_back({component, type, &entry, scope, where, obj});
    }
}

// Patches objects the nested template has already built. The jobs queued here land behind that
// template's own, so for a field set by both the override is bound last and wins. One bad entry is
// logged and skipped without stopping the rest.
void PrefabLoader::ApplyOverrides(const json& overrides, GameObject* instance,
                                  const std::shared_ptr<FileScope>& scope,
                                  const std::string& where) {
    if (!overrides.is_object()) {
        Fault(*scope, instance, where, "\"overrides\" must be an object of paths");
        return;
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        if (IsComment(it.key())) continue;
        const std::string path = CleanPath(it.key());
        // With `where` "Panel/Effect", the key "./Label/" cleans to "Label" and is reported as
        // "Panel/Effect/Label"; "" and "." both clean to "" and keep "Panel/Effect".
        const std::string targetWhere = path.empty() ? where : where + "/" + path;
        GameObject* target = instance->Find(path);
        if (!target) {
            Fault(*scope, instance, where, "override target not found: \"" + it.key() + "\"");
            continue;
        }
        const json& patch = it.value();
        if (!patch.is_object()) {
            Fault(*scope, target, targetWhere, "an override must be an object");
            continue;
        }
        ApplyNodeKeys(patch, target, scope, targetWhere, false);
        if (auto comps = patch.find("components"); comps != patch.end()) {
            if (!comps->is_array()) {
                Fault(*scope, target, targetWhere, "\"components\" must be an array");
            } else {
                for (const json& entry : *comps) {
                    BindContext ctx = ContextFor(*scope, target, targetWhere);
                    const ComponentType* type = EntryType(entry, ctx);
                    if (!type) continue;
                    std::shared_ptr<Component> found;
                    // An override never creates a component. The first live match is taken, so two
                    // entries of one type patch the same component, and the later entry wins where
                    // they overlap.
                    for (const auto& c : target->components())
                        if (!c->IsDestroyed() && type->isInstance(*c)) {
                            found = c;
                            break;
                        }
                    if (!found) {
                        ctx.Fault("override: no " + type->name + " on this object");
                        continue;
                    }
                    if (auto e = entry.find("enabled"); e != entry.end()) {
                        ctx.SetComponent(type->name);
                        ctx.SetField("enabled");
                        bool enabled = true;
                        if (ReadField(*e, enabled, ctx))
                            ComponentRegistry::SetEnabledBeforeWake(*found, enabled);
                    }
                    // The scope is that of the file holding the override, so references written
                    // here start from the outer root, not from the nested copy.
                    jobs_.push_back({found, type, &entry, scope, targetWhere, target});
                }
            }
        }
        if (auto children = patch.find("children"); children != patch.end()) {
            if (!children->is_array()) {
                Fault(*scope, target, targetWhere, "\"children\" must be an array");
            } else {
                for (const json& child : *children)
                    BuildNode(child, target, scope, targetWhere + "/" + NodeLabel(child));
            }
        }
    }
}

void PrefabLoader::BindAll() {
    // Build order: a template's own fields first, then the overrides of the file that nests it.
    for (std::size_t i = 0; i < jobs_.size(); ++i) {
        // Working on a copy and looping by index stays valid should jobs_ grow during a Bind,
        // which could move its elements.
        Job job = jobs_[i];
        // The job does not own its component: one that has gone or been destroyed since it was
        // queued is skipped, and lock() keeps a live one in existence while it is bound.
        auto component = job.component.lock();
        if (!component || component->IsDestroyed()) continue;
        BindContext ctx = ContextFor(*job.scope, job.self, job.where);
        ComponentRegistry::Bind(*component, job.type, *job.fields, ctx);
    }
    jobs_.clear();
}

// --- Prefab ---

std::string Prefab::ResolvePath(const std::string& path) {
    // "/UI/X.json" becomes "UI/X.json", then "UI/X", then "Prefabs/UI/X". Leading slashes must go
    // first, or "/Prefabs/X" would fail the prefix test and get the folder twice.
    std::string p = path;
    while (!p.empty() && p.front() == '/') p.erase(p.begin());
    if (p.size() > 5 && p.compare(p.size() - 5, 5, ".json") == 0) p.resize(p.size() - 5);
    if (p.rfind(kRoot, 0) != 0) p = kRoot + p;
    return p;
}

std::shared_ptr<const json> Prefab::Load(const std::string& path) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    const std::string resolved = ResolvePath(path);
    std::string error;
    auto asset = engine->resources().ReadJson(resolved + ".json", &error);
    // A missing file is not logged because Exists is built on Load and asks just that question.
    if (!asset && error != "missing")
        Log::Line("template unreadable: ", resolved, " (", error, ")");
    return asset;
}

namespace {

// The frame shared by Instantiate and InstantiateJson. Each call has a loader of its own, so the
// cycle stack and the job queue start empty.
template <class BuildFn>
GameObject* InstantiateWith(BuildFn build) {
    Engine* engine = Engine::Current();
    if (!engine) {
        Log::Write("templates need an engine");
        return nullptr;
    }
    PrefabLoader loader(engine->resources());
    engine->HoldAwake();
    GameObject* root = build(loader);
    if (root) loader.BindAll();
    // Reached with a null root too, so that the hold taken above is given back when the build
    // fails.
    engine->ReleaseAwake();
    // While an outer load still holds awakening, that load wakes the tree instead.
    if (root) engine->WakeTree(root);
    return root;
}

}  // namespace

// The null outer scope marks a top-level call, whose failures go straight to the log because there
// is no asking node to name.
GameObject* Prefab::Instantiate(const std::string& path, GameObject* parent) {
    return InstantiateWith(
        [&](PrefabLoader& loader) { return loader.BuildTemplate(path, parent, nullptr, ""); });
}

// `source` is not looked up as a file: it labels faults and, by its last segment, names a root
// without a "name". It is not put on the cycle stack either, which begins with the first template
// the node nests.
GameObject* Prefab::InstantiateJson(const json& node, GameObject* parent,
                                    const std::string& source) {
    return InstantiateWith([&](PrefabLoader& loader) {
        auto scope = std::make_shared<PrefabLoader::FileScope>();
        scope->source = source;
        std::string rootName = LastSegment(source);
        if (node.is_object())
            if (auto it = node.find("name"); it != node.end() && it->is_string())
                rootName = it->get<std::string>();
        GameObject* root = loader.BuildNode(node, parent, scope, rootName);
        scope->root = root;
        return root;
    });
}

}  // namespace lantern
