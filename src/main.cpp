// Entry point: reads the command line, sets up the engine and runs the frame loop.
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "BuildInfo.h"
#include "audio/AudioManager.h"
#include "dev/CommandLine.h"
#include "dev/DeveloperStart.h"
#include "dev/EndState.h"
#include "dev/Monkey.h"
#include "dev/ScriptRunner.h"
#include "panels/UIManager.h"
#include "platform/app/App.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/FileText.h"
#include "platform/core/Log.h"
#include "platform/render/RenderTestScene.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/storage/AssetsDirectory.h"
#include "platform/storage/CacheDirectory.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/KeyValueStore.h"
#include "scenes/PlayerSettings.h"
#include "scenes/ScreenModeKey.h"
#include "services/BuildSettings.h"
#include "state/DataManager.h"

namespace {

using namespace lantern;

// The developer start options; false (with the reason) when --map is malformed.
bool SetDeveloperStart(const CommandLine& cl, std::string& error) {
    DeveloperStart::Options& options = DeveloperStart::options();
    if (!cl.map.empty() && !DeveloperStart::ParseMap(cl.map, options, error)) return false;
    options.switches = cl.switches;
    options.items = cl.items;
    options.puzzle = cl.puzzle;
    options.skipTutorial = cl.skipTutorial;
    DeveloperStart::pending = options.any();
    return true;
}

// The commands of the script file and the files it includes; false (with the reason) when one
// cannot be read or parsed.
bool ReadScript(const std::string& path, std::vector<ScriptCommand>& commands, std::string& error) {
    auto loaded = ScriptRunner::Load(path, ReadFileText, error);
    if (!loaded) return false;
    commands = std::move(*loaded);
    return true;
}

// The volume the player chose last time (the screen mode is chosen when the window opens).
void RestoreVolume() {
    if (auto volume = PlayerSettings::Volume())
        if (AudioManager* audio = AudioManager::Instance()) audio->SetVolumeBySlider(*volume);
}

}  // namespace

int main(int argc, char** argv) {
    const auto processStart = std::chrono::steady_clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = CommandLine::Parse(args, error);
    if (!cl || !SetDeveloperStart(*cl, error)) {
        std::fprintf(stderr, "lantern: %s\n%s\n", error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (cl->help) {
        std::printf("%s", CommandLine::Help().c_str());
        return 0;
    }
    if (cl->version) {
        std::printf("lantern %s (commit %s)\n", buildinfo::kVersion, buildinfo::kCommit);
        return 0;
    }
    std::vector<ScriptCommand> script;
    if (!cl->script.empty() && !ReadScript(cl->script, script, error)) {
        std::fprintf(stderr, "lantern: %s\n", error.c_str());
        return 2;
    }
    UIManager::debugControls = cl->debug;
    if (!cl->logFile.empty() && !Log::OpenFile(cl->logFile)) {
        std::fprintf(stderr, "lantern: cannot write the log file %s\n", cl->logFile.c_str());
        return 1;
    }
    if (!DataDirectory::Init(cl->dataDir)) {
        std::fprintf(stderr, "lantern: cannot create the data directory %s\n",
                     DataDirectory::Resolve(cl->dataDir).c_str());
        return 1;
    }
    // A run with a data folder of its own (tests, scripted runs) keeps its pictures beside it.
    CacheDirectory::Init(cl->dataDir.empty() ? "" : DataDirectory::Path() + "/cache");
    // Declared before the engine so the save made while quitting can still write to it.
    KeyValueStore prefs(DataDirectory::Path() + "/prefs.json");
    KeyValueStore::SetCurrent(&prefs);
    DataManager::ReconcileSaves(prefs);
    Engine::Options options;
    options.headless = cl->headless;
    options.assetsDir = AssetsDirectory::Find(cl->assetsDir, buildinfo::kAssetsFromProgram,
                                              buildinfo::kInstalledAssets);
    // Read before the game manager starts: the ad and analytics managers take their identifiers
    // from it.
    const BuildSettings& build = BuildSettings::Load(options.assetsDir);
    options.width = build.window.width;
    options.height = build.window.height;
    if (cl->width > 0) {
        options.width = cl->width;
        options.height = cl->height;
    }
    Engine engine(options);
    engine.SetAudio(AudioBackend::CreateDefault(cl->headless));
    RegisterRenderTestScene(engine.scenes());

    App::Options appOptions;
    appOptions.headless = cl->headless;
    appOptions.noWindow = cl->renderer == "null";
    // A scripted run keeps the steady pace its timing was written for.
    appOptions.restWhenStill = !cl->headless && cl->script.empty();
    // The command line wins over the player's last choice, which wins over the build's default;
    // headless runs keep the build's picture size.
    bool fullscreen = build.window.fullscreen;
    if (!cl->headless) fullscreen = PlayerSettings::FullScreen().value_or(fullscreen);
    appOptions.fullscreen = cl->fullscreen.value_or(fullscreen);
    appOptions.frames = cl->frames;
    appOptions.screenshot = cl->screenshot;
    appOptions.statsFile = cl->statsFile;
    appOptions.processStart = processStart;
    App app(engine, appOptions);
    if (!cl->scene.empty()) {
        if (!engine.scenes().LoadSceneNow(cl->scene)) return 1;
    } else if (!engine.scenes().buildList().empty()) {
        engine.scenes().LoadSceneNow(engine.scenes().buildList().front());
    } else {
        // An assets folder without a build list still opens a window: the engine's test picture.
        Log::Write("no scenes in the build list: showing the engine test scene");
        engine.scenes().LoadSceneNow("RenderTest");
    }
    RestoreVolume();
    if (GameObject* keys = GameObject::Create("ScreenModeKey")) {
        keys->DontDestroyOnLoad();
        keys->AddComponent<ScreenModeKey>();
    }

    Ref<ScriptRunner> runner;
    if (!cl->script.empty()) {
        GameObject* holder = GameObject::Create("ScriptRunner");
        holder->DontDestroyOnLoad();
        runner = Ref<ScriptRunner>(holder->AddComponent<ScriptRunner>());
        runner->quitWhenDone = true;
        runner->Play(std::move(script), cl->script);
    }
    Ref<Monkey> monkey;
    if (cl->monkeySeconds > 0.0f) {
        GameObject* holder = GameObject::Create("Monkey");
        holder->DontDestroyOnLoad();
        monkey = Ref<Monkey>(holder->AddComponent<Monkey>());
        monkey->quitWhenDone = true;
        monkey->Play(cl->monkeySeconds, cl->monkeySeeded ? cl->monkeySeed : std::random_device{}());
    }
    int rc = app.Run();
    if (monkey && (monkey->failed() || !monkey->finished())) rc = Monkey::kFailed;
    if (runner) {
        if (!runner->failed() && !runner->finished())
            Log::Line("script ", runner->currentPlace(), ": the run ended before the script did");
        if (!runner->finished() || runner->failed()) rc = ScriptRunner::kFailed;
    }
    if (!cl->endState.empty() && !EndState::Write(cl->endState)) {
        Log::Line("end state not written: ", cl->endState);
        if (rc == 0) rc = 1;
    }
    engine.NotifyQuit();
    return rc;
}
