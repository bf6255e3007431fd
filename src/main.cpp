// Entry point: reads the command line, sets up the engine and runs the frame loop.
#include <cstdio>
#include <string>
#include <vector>

#include "core/CommandLine.h"
#include "platform/app/App.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"
#include "platform/render/RenderTestScene.h"
#include "platform/scene/Scene.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/KeyValueStore.h"
#include "services/BuildSettings.h"

int main(int argc, char** argv) {
    using namespace lantern;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = CommandLine::Parse(args, error);
    if (!cl) {
        std::fprintf(stderr, "lantern: %s\n%s\n", error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (cl->help) {
        std::printf("%s\n", CommandLine::Usage());
        return 0;
    }
    if (!cl->logFile.empty() && !Log::OpenFile(cl->logFile)) {
        std::fprintf(stderr, "lantern: cannot write the log file %s\n", cl->logFile.c_str());
        return 1;
    }
    if (!DataDirectory::Init(cl->dataDir)) {
        std::fprintf(stderr, "lantern: cannot create the data directory %s\n",
                     DataDirectory::Resolve(cl->dataDir).c_str());
        return 1;
    }
    // Declared before the engine so the save made while quitting can still write to it.
    KeyValueStore prefs(DataDirectory::Path() + "/prefs.json");
    KeyValueStore::SetCurrent(&prefs);
    Engine::Options options;
    options.headless = cl->headless;
    if (!cl->assetsDir.empty()) options.assetsDir = cl->assetsDir;
    // Read before the game manager starts: the ad and analytics managers take their identifiers
    // from it.
    const BuildSettings& build = BuildSettings::Load(options.assetsDir);
    options.width = build.window.width;
    options.height = build.window.height;
    Engine engine(options);
    engine.SetAudio(AudioBackend::CreateDefault(cl->headless));
    RegisterRenderTestScene(engine.scenes());

    App::Options appOptions;
    appOptions.headless = cl->headless;
    appOptions.fullscreen = cl->fullscreen.value_or(build.window.fullscreen);
    appOptions.frames = cl->frames;
    appOptions.screenshot = cl->screenshot;
    App app(engine, appOptions);
    if (!cl->scene.empty()) {
        if (!engine.scenes().LoadSceneNow(cl->scene)) return 1;
    } else if (!engine.scenes().buildList().empty()) {
        engine.scenes().LoadSceneNow(engine.scenes().buildList().front());
    } else {
        // Until the game's own scenes are in the build list, show the engine's test picture.
        Log::Write("no scenes in the build list: showing the engine test scene");
        engine.scenes().LoadSceneNow("RenderTest");
    }
    const int rc = app.Run();
    engine.NotifyQuit();
    return rc;
}
