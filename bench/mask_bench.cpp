// CPU cost of drawing a full-screen cover through a sprite mask: the cover's quad cut into the
// triangles outside (or inside) the mask's ellipse, as puzzle 18's black cover is every frame while
// its circle opens, compared with the same cover unmasked. Headless, no GL: Submit only.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace lantern {
namespace {

void Cover(benchmark::State& state, SpriteMaskInteraction interaction, float holeRadius) {
    Log::SetStderr(false);
    Engine::Options options;
    options.headless = true;
    options.assetsDir = LANTERN_SOURCE_DIR "/assets";
    auto engine = std::make_unique<Engine>(options);
    engine->scenes().RegisterBuilder("Bench", [](lantern::Scene&) {});
    engine->scenes().LoadSceneNow("Bench");
    Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    SpriteRenderer* cover = GameObject::Create("Cover")->AddComponent<SpriteRenderer>();
    cover->sprite = SpriteAtlas::Get("Test", "WhiteSquare");
    const float side = cover->sprite->size().x;
    cover->gameObject()->SetLocalScale({22.0f / side, 14.0f / side, 1.0f});
    cover->maskInteraction = interaction;
    GameObject* hole = GameObject::Create("Hole");
    hole->AddComponent<SpriteMask>()->sprite = cover->sprite;
    hole->SetLocalScale({2 * holeRadius / side, 2 * holeRadius / side, 1.0f});
    DrawList list;
    for (auto _ : state) {
        list.Clear();
        cover->Submit(list, *camera);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["triangles"] = double(list.vertices().size() / 3);
}

void BM_CoverUnmasked(benchmark::State& state) {
    Cover(state, SpriteMaskInteraction::None, 1.0f);
}
void BM_CoverOutsideASmallCircle(benchmark::State& state) {
    Cover(state, SpriteMaskInteraction::VisibleOutsideMask, 0.12f);
}
void BM_CoverOutsideAHalfOpenCircle(benchmark::State& state) {
    Cover(state, SpriteMaskInteraction::VisibleOutsideMask, 6.0f);
}
void BM_CoverInsideACircle(benchmark::State& state) {
    Cover(state, SpriteMaskInteraction::VisibleInsideMask, 3.0f);
}
BENCHMARK(BM_CoverUnmasked);
BENCHMARK(BM_CoverOutsideASmallCircle);
BENCHMARK(BM_CoverOutsideAHalfOpenCircle);
BENCHMARK(BM_CoverInsideACircle);

}  // namespace
}  // namespace lantern

BENCHMARK_MAIN();
