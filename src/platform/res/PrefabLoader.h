// The builder behind object templates and scene files: creates the objects and components of one
// instantiation, then binds every field once the whole tree exists. Used by Prefab and SceneFile;
// not for game code.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/res/ComponentRegistry.h"

namespace lantern {

class GameObject;
class Resources;
class Scene;

class PrefabLoader {
public:
    explicit PrefabLoader(Resources& resources);

    // Where references of a file resolve: below its instance root, or from a scene's roots.
    struct FileScope {
        std::string source;  // "Prefabs/UI/X", "Scenes/Name"
        GameObject* root = nullptr;
        Scene* scene = nullptr;
    };

    // Instantiates a template file under `parent`. `outer`/`where` name the node that asked for it
    // (null for a top-level instantiation, whose failure is logged as a missing template).
    GameObject* BuildTemplate(const std::string& path, GameObject* parent,
                              const std::shared_ptr<FileScope>& outer, const std::string& where);
    // Builds one node (and its subtree) under `parent`; `where` is its path for log lines.
    GameObject* BuildNode(const nlohmann::json& node, GameObject* parent,
                          const std::shared_ptr<FileScope>& scope, const std::string& where);
    // Binds every component's fields, in build order (overrides after the fields they override).
    void BindAll();

    int faults() const { return session_->faults; }
    // The name a node will have, for log lines: its "name", else its template's file name.
    static std::string NodeLabel(const nlohmann::json& node);
    // Keeps a JSON tree alive while jobs point into it.
    void Keep(std::shared_ptr<const nlohmann::json> json) { keep_.push_back(std::move(json)); }

private:
    struct Job {
        std::weak_ptr<Component> component;
        const ComponentType* type;
        const nlohmann::json* fields;
        std::shared_ptr<FileScope> scope;
        std::string where;
        GameObject* self;
    };

    BindContext ContextFor(const FileScope& scope, GameObject* self, const std::string& where);
    void ApplyNodeKeys(const nlohmann::json& node, GameObject* obj,
                       const std::shared_ptr<FileScope>& scope, const std::string& where,
                       bool isTemplateNode);
    void AddComponents(const nlohmann::json& list, GameObject* obj,
                       const std::shared_ptr<FileScope>& scope, const std::string& where);
    void ApplyOverrides(const nlohmann::json& overrides, GameObject* instance,
                        const std::shared_ptr<FileScope>& scope, const std::string& where);
    void Fault(const FileScope& scope, GameObject* self, const std::string& where,
               const std::string& message);

    Resources& resources_;
    std::vector<std::string> stack_;  // templates being built, outermost first (cycle guard)
    std::vector<Job> jobs_;
    std::vector<std::shared_ptr<const nlohmann::json>> keep_;
    std::shared_ptr<BindSession> session_;
};

}  // namespace lantern
