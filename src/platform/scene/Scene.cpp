// Scene loading: immediate, deferred to the end of the frame, or in the background.
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace lantern {

// Finds objects by path and replaces the active scene's contents by name. LoadScene and
// LoadSceneAsync only queue a request; EndOfFrame later picks one that is due and passes it to
// LoadSceneNow, which destroys the old roots and calls Build. Build fills the scene from a
// registered builder or else the file loader, and wakes the components afterwards. The persistent
// scene is left out of all this, so its roots outlive a load.
GameObject* Scene::Find(const std::string& path) const {
    std::size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name() != head || root->IsDestroyPending()) continue;
        if (slash == std::string::npos) return root.get();
        // When the rest of the path is not under this root, the search goes on to later roots of
        // the same name.
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>()), persistent_(std::make_unique<Scene>()) {
    active_->name_ = "";
    persistent_->name_ = "DontDestroyOnLoad";
}

SceneManager::~SceneManager() = default;

// Registering a name again replaces its builder, so names stay unique in the list.
void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
    for (auto& [n, b] : builders_)
        if (n == name) {
            b = std::move(builder);
            return;
        }
    builders_.emplace_back(name, std::move(builder));
}

std::string SceneManager::NameOf(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) return {};
    return buildList_[buildIndex];
}

void SceneManager::LoadScene(const std::string& name) {
    // Nobody waits on this operation, but EndOfFrame writes to it for every request, so it must
    // exist.
    pending_.push_back({name, std::make_shared<AsyncOperation>(), 0});
}

void SceneManager::LoadScene(int buildIndex) {
    std::string name = NameOf(buildIndex);
    if (name.empty()) {
        Log::Line("no scene with build number ", buildIndex);
        return;
    }
    LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    pending_.push_back({name, op, 0});
    // Background loads take at least one frame before they may activate.
    pending_.back().framesWaited = -1;
    return op;
}

bool SceneManager::Build(Scene& scene, const std::string& name) {
    // The whole scene is built before any of its components wakes, so references between objects
    // are in place when Awake runs.
    Engine& engine = Engine::Get();
    engine.HoldAwake();
    bool built = false;
    for (auto& [n, builder] : builders_)
        if (n == name) {
            builder(scene);
            built = true;
            break;
        }
    // Asked only when no builder matched, which gives scenes made by code precedence over files.
    if (!built && fileLoader_) built = fileLoader_(scene, name);
    engine.ReleaseAwake();
    if (!built) {
        Log::Line("scene not found: ", name);
        return false;
    }
    // A copy, because components that wake may create or move root objects and so change the list.
    auto roots = scene.roots_;
    for (auto& root : roots) engine.WakeTree(root.get());
    return true;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    // The old scene stays unless the new one can be built.
    bool known = std::any_of(builders_.begin(), builders_.end(),
                             [&](const auto& b) { return b.first == name; }) ||
                 (fileExists_ && fileExists_(name));
    if (!known) {
        Log::Line("scene not found: ", name);
        return false;
    }
    Engine& engine = Engine::Get();
    // Copied so that changes to the root list during destruction cannot disturb the loop.
    auto roots = active_->roots_;
    for (auto& root : roots) engine.DestroyNow(root.get());
    active_->roots_.clear();
    // Name and number are set before Build, so waking components already read the new ones. With a
    // build list of Logo, StartScene, GameScene, loading GameScene gives 2; an unlisted scene
    // gives -1.
    active_->name_ = name;
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    active_->buildIndex_ = it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
    return Build(*active_, name);
}

void SceneManager::EndOfFrame() {
    // One load per frame; a later request waits its turn.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        if (p.framesWaited < 0) {
            p.framesWaited = 0;
            p.op->progress = 0.9f;
            continue;
        }
        // A held load stays queued without blocking the requests behind it.
        if (!p.op->allowSceneActivation) {
            p.op->progress = 0.9f;
            continue;
        }
        // Copied and erased before loading, because hooks run by the load may queue further
        // scenes, and a growing vector would leave p dangling.
        Pending done = p;
        pending_.erase(pending_.begin() + i);
        LoadSceneNow(done.name);
        done.op->progress = 1.0f;
        done.op->isDone = true;
        return;
    }
}

}  // namespace lantern
