// One frame of the game scene: the real world templates (map, player, lights, enemy, HUD) on a map
// of 40 objects that all twinkle, pulse their light and play an animation, while an automatic
// sequence runs (a long timed wait keeps it going). BM_WorldFrame steps the engine with the null
// renderer (update work only); BM_WorldFrameSubmitted also builds and submits the frame to the
// OpenGL renderer on an offscreen context, with Mesa's rasterising waited for outside the timing.
//
//   build/world_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "content/ResManager.h"
#include "core/GameManager.h"
#include "events/EventManager.h"
#include "panels/GuidePanel.h"
#include "platform/app/Engine.h"
#include "platform/app/Window.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/res/Prefab.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "world/SetMapData.h"

namespace lantern {
namespace {

constexpr int kObjects = 40;
constexpr float kFrame = 1.0f / 60.0f;

struct GameWorld {
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    KeyValueStore prefs{""};  // memory only: a new game every run
    GlRenderer* renderer = nullptr;

    bool Build(bool withGl) {
        Log::SetStderr(false);
        setenv("LP_NUM_THREADS", "4", 0);
        if (withGl) {
            Window::Options wo;
            wo.headless = true;
            std::string error;
            window = Window::Create(wo, error);
            if (!window) return false;
        }
        Engine::Options eo;
        eo.headless = !withGl;
        eo.assetsDir = LANTERN_SOURCE_DIR "/assets";
        engine = std::make_unique<Engine>(eo);
        if (withGl) {
            auto r = std::make_unique<GlRenderer>(false);
            if (!r->ok()) return false;
            renderer = r.get();
            engine->SetRenderer(std::move(r));
        }
        engine->SetScreenSize(1280, 720);
        KeyValueStore::SetCurrent(&prefs);
        engine->scenes().RegisterBuilder("Bench", [](Scene&) {});
        engine->scenes().LoadSceneNow("Bench");

        GameObject* core = GameObject::Create("GameManager");
        auto* gm = core->AddComponent<GameManager>();
        gm->StopAllCoroutines();  // the records below replace the shipped tables
        auto* events = core->AddComponent<EventManager>();
        gm->eventManager = Ref<EventManager>(events);
        ResManager& res = *gm->resManager;
        res.mapList.clear();
        res.mapEventList.clear();
        res.dialogList.clear();
        res.dialogGroupList.clear();
        res.autoEventList.clear();
        res.itemList.clear();
        res.pageList.clear();
        res.tipsList.clear();
        res.miniGameTipsList.clear();
        res.progress = 1.0f;

        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();

        MapData map;
        map.index = 1;
        map.mapImageIndex = 1;
        map.playerPos = {glm::vec2(-8.0f, -1.0f), glm::vec2(8.0f, -1.0f)};
        map.playerScale = glm::vec2(1.0f);
        map.autoEvent = {1};
        for (int i = 0; i < kObjects; ++i) {
            MapEventData e;
            e.index = 100 + i;
            e.imageIndex = 1;
            e.pos = glm::vec2(-11.0f + 0.55f * i, (i % 3) - 1.0f);
            e.btnIconIndex = i % 4 == 0 ? 1 : 0;
            e.animIndex = 1 + i % 2;
            e.lightState = {LightData{1 + i % 2, 1.0f, "FFD8A0"}};
            e.startLightTwinkle = LightTwinkle{0, 1.5f, 2, 0.1f};
            e.lightRadiusGradient = LightRamp{1.5f, 2.5f, 1.0f};
            e.lightIntensityGradient = LightWave{0.2f, 1.0f, 0.5f, 2.0f};
            map.normalEvent.push_back(e.index);
            res.mapEventList.push_back(e);
        }
        res.mapList.push_back(map);
        AutoEventData wait;
        wait.index = 1;
        wait.waitTime = 1.0e6f;
        res.autoEventList.push_back(wait);

        for (const char* path : {"Audio/AudioManager", "World/Lights", "World/Player",
                                 "World/Enemy", "UI/HUD", "World/Map"})
            if (!Prefab::Instantiate(path)) return false;
        engine->Step(kFrame);  // wakes everything; the map builder starts a new game
        if (GuidePanel* guide = GuidePanel::Instance()) guide->Guide(false);
        SetMapData::Instance()->SetData({{1, glm::vec2(0.0f, -1.0f)}});
        for (int i = 0; i < 30; ++i) engine->Step(kFrame);
        if (renderer) renderer->Finish();
        return events->isRunAutoEvent;
    }
};

void BM_WorldFrame(benchmark::State& state) {
    GameWorld world;
    if (!world.Build(false)) {
        state.SkipWithError("the world did not build");
        return;
    }
    for (auto _ : state) world.engine->Step(kFrame);
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond);

void BM_WorldFrameSubmitted(benchmark::State& state) {
    GameWorld world;
    if (!world.Build(true)) {
        state.SkipWithError("no GL context or the world did not build");
        return;
    }
    for (auto _ : state) {
        world.engine->Step(kFrame);
        state.PauseTiming();
        world.renderer->Finish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = world.renderer->drawCalls();
    state.counters["point_lights"] = world.renderer->stats().pointLights;
}
BENCHMARK(BM_WorldFrameSubmitted)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lantern

BENCHMARK_MAIN();
