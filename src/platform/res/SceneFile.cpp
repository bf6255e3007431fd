// Scene files and the build list.
#include "platform/res/SceneFile.h"

#include <nlohmann/json.hpp>

#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/res/PrefabLoader.h"
#include "platform/res/Resources.h"
#include "platform/scene/Scene.h"

namespace lantern {

using nlohmann::json;

// Connects scene files to the engine's scene manager and builds a scene's roots from JSON. Install
// registers one function that loads a scene by name and one that tests for its file, and passes on
// the build list, which is read once at that point. Load uses the same PrefabLoader as templates,
// but with a scope that names the scene instead of a root object. The registered file test keeps a
// pointer to the engine's Resources, which must outlive it.
void SceneFile::Install(Engine& engine) {
    engine.scenes().SetFileLoader(
        [](Scene& scene, const std::string& name) { return Load(scene, name); });
    Resources* resources = &engine.resources();
    engine.scenes().SetFileExists(
        [resources](const std::string& name) { return Exists(*resources, name); });
    engine.scenes().SetBuildList(ReadBuildList(engine.resources()));
}

bool SceneFile::Exists(Resources& resources, const std::string& name) {
    return resources.Exists("Scenes/" + name + ".json");
}

bool SceneFile::Load(Scene& scene, const std::string& name) {
    Engine* engine = Engine::Current();
    if (!engine) return false;
    const std::string file = "Scenes/" + name + ".json";
    std::string error;
    auto doc = engine->resources().ReadJson(file, &error);
    if (!doc) {
        if (error != "missing") Log::Line("scene file unreadable: ", file, " (", error, ")");
        return false;
    }
    if (!doc->is_object() || !doc->contains("roots") || !(*doc)["roots"].is_array()) {
        Log::Line("scene file ", file, ": expected {\"roots\": [...]}");
        return false;
    }
    // BuildNode with a null parent makes roots in the active scene, so another scene would not
    // receive them.
    if (&scene != &engine->scenes().active()) {
        Log::Line("scene file ", file, ": can only be loaded into the active scene");
        return false;
    }
    PrefabLoader loader(engine->resources());
    loader.Keep(doc);
    auto scope = std::make_shared<PrefabLoader::FileScope>();
    scope->source = "Scenes/" + name;
    scope->scene = &scene;
    // The scene manager wakes the roots once the whole scene is built; hold here too, for callers
    // that load a scene file by hand.
    engine->HoldAwake();
    for (const json& root : (*doc)["roots"])
        loader.BuildNode(root, nullptr, scope, PrefabLoader::NodeLabel(root));
    // Binding waits for the last root, so a reference in the first one can reach it.
    loader.BindAll();
    engine->ReleaseAwake();
    // True even if single nodes or fields were skipped with a logged fault.
    return true;
}

std::vector<std::string> SceneFile::ReadBuildList(Resources& resources) {
    std::vector<std::string> names;
    std::string error;
    auto doc = resources.ReadJson("Scenes/build.json", &error);
    if (!doc) {
        if (error != "missing") Log::Line("Scenes/build.json unreadable (", error, ")");
        return names;
    }
    if (!doc->is_array()) {
        Log::Write("Scenes/build.json: expected a list of scene names");
        return names;
    }
    for (const json& entry : *doc) {
        // ["Title", 3] yields the one name "Title" and a log line for 3.
        if (entry.is_string())
            names.push_back(entry.get<std::string>());
        else
            Log::Line("Scenes/build.json: not a scene name: ", entry.dump());
    }
    return names;
}

}  // namespace lantern
