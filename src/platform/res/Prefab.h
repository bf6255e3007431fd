// Object templates (prefabs): JSON files under assets/Prefabs/ describing a tree of objects with
// their components and fields, instantiated by resource path.
//
// Path rule: "Prefabs/UI/DialogPanel" and "UI/DialogPanel" name the same file,
// assets/Prefabs/UI/DialogPanel.json: a path that does not start with "Prefabs/" gets it in front
// (so the short names game code passes, such as "UI/NextChapterPanel", and full paths both work); a
// trailing ".json" is dropped.
//
// A node:
//   {"name": "Panel", "active": true, "tag": "", "position": [x, y, z], "rotation": zDegrees,
//    "scale": [x, y, z] (or [x, y], or one number),
//    "components": [{"type": "SpriteRenderer", "enabled": true, "sprite": "Atlas/Name", ...}],
//    "children": [node, ...]}
// A node may instantiate another template; its own keys then apply over the nested root:
//   {"prefab": "UI/ClickEffect", "name": "Effect", "active": false, "position": [...],
//    "components": [...added to the nested root...], "children": [...added under it...],
//    "overrides": {"Label": {"active": true, "components": [{"type": "Text", "text": "Hi"}]},
//                  ".": {"scale": 2}}}
// `overrides` keys are paths inside the nested template ("" or "." its root); their values take the
// node keys above; each component entry is bound over the first component of that type on the
// target. The root node's name defaults to the file's name. Keys starting with "//" are comments.
//
// Reference paths are relative to the root of the file they are written in: a nested template's
// own fields resolve inside its copy, the outer file's overrides and added components resolve from
// the outer root (and reach into the nested copy by its node name: "Effect/Label").
//
// Building: the whole tree is built and every field bound before any component wakes; then the
// active part wakes parent first, in child order; inactive nodes wake when first activated.
// Faults (unknown component type or field, a value of the wrong JSON type, a reference that does
// not resolve, a nested template that is missing or includes itself) are logged, one line each, and
// skipped. Parsed files are cached by the engine's Resources.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace lantern {

class GameObject;

class Prefab {
public:
    // "UI/X", "Prefabs/UI/X" or "Prefabs/UI/X.json" -> "Prefabs/UI/X".
    static std::string ResolvePath(const std::string& path);
    // The parsed template, or null if there is none (quiet; a file that does not parse is logged).
    static std::shared_ptr<const nlohmann::json> Load(const std::string& path);
    static bool Exists(const std::string& path) { return Load(path) != nullptr; }
    // The new root object under `parent` (or as a root of the active scene), or null with one log
    // line naming the missing template.
    static GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);
    // Builds a node given as JSON, as if it were a template file called `source`.
    static GameObject* InstantiateJson(const nlohmann::json& node, GameObject* parent = nullptr,
                                       const std::string& source = "json");
};

}  // namespace lantern
