// Scenes: named sets of root objects, loaded by name or build number, replaced wholesale on a load
// (objects marked to survive move to a scene of their own), optionally loaded in the background
// with activation held back until allowed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lantern {

class GameObject;

class Scene {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    // Finds a root by name, or a descendant by a path "Root/Child/...".
    GameObject* Find(const std::string& path) const;

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Engine;
    std::string name_;
    int buildIndex_ = -1;
    std::vector<std::shared_ptr<GameObject>> roots_;
};

// Progress of a background load: 0 to 0.9 while loading, held at 0.9 while activation is not
// allowed, then 1 with isDone once the scene has replaced the old one.
struct AsyncOperation {
    float progress = 0.0f;
    bool allowSceneActivation = true;
    bool isDone = false;
};

class SceneManager {
public:
    // Fills a freshly created scene with its objects.
    using Builder = std::function<void(Scene& scene)>;

    SceneManager();
    ~SceneManager();

    void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    // Scenes built by code (tests, the gallery); others come from the file loader.
    void RegisterBuilder(const std::string& name, Builder builder);
    // Loads scene files (set by the template loader): given the scene name, fills the scene and
    // returns false if the scene does not exist.
    void SetFileLoader(std::function<bool(Scene&, const std::string&)> loader) {
        fileLoader_ = std::move(loader);
    }
    // Tells whether the file loader has a scene of that name, so a load of an unknown scene keeps
    // the current one.
    void SetFileExists(std::function<bool(const std::string&)> exists) {
        fileExists_ = std::move(exists);
    }

    Scene& active() { return *active_; }
    Scene& persistent() { return *persistent_; }

    // Replaces the active scene at the end of the current frame.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    // Loads a scene right away (start-up and tests); the old scene's objects are destroyed first.
    bool LoadSceneNow(const std::string& name);

    // Engine hook, after deferred destruction: advances background loads and performs due loads.
    void EndOfFrame();
    std::string NameOf(int buildIndex) const;

private:
    struct Pending {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        int framesWaited = 0;
    };
    bool Build(Scene& scene, const std::string& name);

    std::vector<std::string> buildList_;
    std::vector<std::pair<std::string, Builder>> builders_;
    std::function<bool(Scene&, const std::string&)> fileLoader_;
    std::function<bool(const std::string&)> fileExists_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<Pending> pending_;
};

}  // namespace lantern
