// Scene files: assets/Scenes/<Name>.json is {"roots": [node, ...]} with the node format of object
// templates (Prefab.h); references in a scene file are paths from a root's name
// ("Canvas/Menu/Start"). assets/Scenes/build.json lists the scenes by build number: ["Logo",
// "StartScene", "GameScene"]. Install() gives the scene manager the file loader (scenes registered
// by code still win) and the build list.
#pragma once

#include <string>
#include <vector>

namespace lantern {

class Engine;
class Resources;
class Scene;

class SceneFile {
public:
    // Called by the engine at start-up.
    static void Install(Engine& engine);
    // "Scenes/<name>.json" exists.
    static bool Exists(Resources& resources, const std::string& name);
    // Fills `scene` (the active scene, being loaded) from its file; false if there is no such file
    // or it does not parse (logged). Faults inside the file are logged and skipped.
    static bool Load(Scene& scene, const std::string& name);
    // The names in Scenes/build.json; empty (quietly) when there is no such file.
    static std::vector<std::string> ReadBuildList(Resources& resources);
};

}  // namespace lantern
