// CPU cost of building and submitting one 1280 x 720 frame: 300 sprites, 8 point lights and a
// global light, and 300 characters of UI text. Reports the draw calls too. Rasterising (Mesa's own
// threads) is waited for outside the timed part.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>

#include "platform/app/Engine.h"
#include "platform/app/Window.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light2D.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace lantern {
namespace {

// Builds the fixed scene that the three benchmarks share, each with an instance of its own. Build
// goes from window to engine to renderer, since the renderer needs the window's GL context, then
// fills the scene and runs one frame. Only after it returns true may the renderer be used; on
// false the benchmark reports an error and skips.
struct Scene300 {
    // Declared before the engine so that it is destroyed after it: the engine owns the renderer,
    // which should go while the GL context still exists.
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    // Not owned. It points into the engine, which takes the renderer over in Build, and is valid
    // as long as the engine is.
    GlRenderer* renderer = nullptr;

    bool Build() {
        Log::SetStderr(false);
        // Rasterising runs on Mesa's own threads, so the timed thread only builds and submits.
        setenv("LP_NUM_THREADS", "4", 0);
        Window::Options wo;
        wo.headless = true;
        std::string error;
        window = Window::Create(wo, error);
        if (!window) return false;
        Engine::Options eo;
        eo.assetsDir = LANTERN_SOURCE_DIR "/assets";
        engine = std::make_unique<Engine>(eo);
        auto r = std::make_unique<GlRenderer>(false);
        if (!r->ok()) return false;
        // Taken before the move, which leaves r empty.
        renderer = r.get();
        engine->SetRenderer(std::move(r));
        engine->scenes().RegisterBuilder("Bench", [](lantern::Scene&) {});
        engine->scenes().LoadSceneNow("Bench");

        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->orthographicSize = 3.6f;
        auto* g = GameObject::Create("Global")->AddComponent<Light2D>();
        g->lightType = Light2D::Type::Global;
        g->intensity = 0.3f;
        // The fixed seed puts the sprites in the same places on every run, so item and batch
        // counts can be compared.
        std::mt19937 rng(42);
        std::uniform_real_distribution<float> x(-6.2f, 6.2f), y(-3.4f, 3.4f), s(0.2f, 0.8f);
        const char* names[] = {"WhiteSquare", "Disc", "Corner"};
        for (int i = 0; i < 300; ++i) {
            GameObject* o = GameObject::Create("Sprite");
            o->SetLocalPosition({x(rng), y(rng), 0});
            float k = s(rng);
            o->SetLocalScale({k, k, 1});
            auto* r = o->AddComponent<SpriteRenderer>();
            // Neighbouring sprites differ in picture and in sorting order. As 3 and 7 share no
            // factor, all 21 combinations occur, which gives sorting and batching real work.
            r->sprite = SpriteAtlas::Get("Test", names[i % 3]);
            r->sortingOrder = i % 7;
            r->color = Color(1, 1, 1, 0.9f);
        }
        for (int i = 0; i < 8; ++i) {
            GameObject* o = GameObject::Create("Light");
            // The lights run from x = -5.5 to 5.7 in steps of 1.6, alternating between y = -1.5
            // and 1.5, so they spread over the picture instead of piling up.
            o->SetLocalPosition({-5.5f + i * 1.6f, (i % 2) ? 1.5f : -1.5f, 0});
            auto* l = o->AddComponent<Light2D>();
            l->pointLightOuterRadius = 2.0f;
            l->color = Color(1.0f, 0.8f, 0.5f);
        }
        // 300 characters of Chinese text on the screen canvas, wrapped into lines.
        auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        auto* rect =
            GameObject::Create("Text", canvas->gameObject())->AddComponent<RectTransform>();
        rect->SetSizeDelta({1800, 900});
        auto* text = rect->gameObject()->AddComponent<Text>();
        text->fontSize = 40;
        const std::string phrase = "夜深人静灯火阑珊风吹帘动月影西斜";  // 16 characters
        for (int i = 0; i < 300 / 16; ++i) text->text += phrase;
        text->text += "夜深人静灯火阑珊风吹帘动";  // 18 x 16 + 12 = 300
        engine->Step(1.0f / 60.0f);                // wakes everything and uploads the textures
        // Waits for the work of this first frame, so that it does not fall into the first timed
        // one.
        renderer->Finish();
        return true;
    }
};

void BM_RenderFrame(benchmark::State& state) {
    Scene300 scene;
    if (!scene.Build()) {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state) {
        scene.renderer->Render(*scene.engine);
        // Waiting here, off the clock, keeps the rasterising of one frame from running into the
        // next timed Render.
        state.PauseTiming();
        scene.renderer->Finish();
        state.ResumeTiming();
    }
    // Read after the loop, so these are the figures of the last frame and not sums over all of
    // them.
    state.counters["draw_calls"] = scene.renderer->drawCalls();
    state.counters["items"] = scene.renderer->stats().items;
    state.counters["batches"] = scene.renderer->stats().batches;
    state.counters["point_lights"] = scene.renderer->stats().pointLights;
    state.counters["texture_uploads"] = scene.renderer->stats().textureUploads;
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// Only gathering, sorting and batching the items (no GL calls).
void BM_BuildFrame(benchmark::State& state) {
    Scene300 scene;
    if (!scene.Build()) {
        state.SkipWithError("no GL context");
        return;
    }
    // No Finish is needed between iterations, as nothing is handed to GL. Build still needs a
    // context, because it creates the renderer and draws a first frame.
    for (auto _ : state) scene.renderer->BuildFrame();
    state.counters["items"] = scene.renderer->stats().items;
    state.counters["batches"] = scene.renderer->stats().batches;
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMillisecond);

// The whole frame including Mesa's software rasterising, for comparison.
void BM_RenderFrameRasterised(benchmark::State& state) {
    Scene300 scene;
    if (!scene.Build()) {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state) {
        scene.renderer->Render(*scene.engine);
        // Inside the timed part here, unlike in BM_RenderFrame, so each iteration lasts until the
        // picture is complete.
        scene.renderer->Finish();
    }
    state.counters["draw_calls"] = scene.renderer->drawCalls();
}
// Real time, because the rasterising runs on other threads and the CPU time of the benchmark's
// thread would leave it out.
BENCHMARK(BM_RenderFrameRasterised)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lantern

BENCHMARK_MAIN();
