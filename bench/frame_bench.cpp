// One engine frame step of a busy scene: 1,000 objects with a component each (a trivial Update),
// 200 running tweens, 100 sequences waiting on frame and time waits in a loop, and 50 trigger
// pairs (box colliders, one side with a Rigidbody2D) overlapping every fixed step. Headless: the
// null renderer, no audio. The CPU time per iteration is the time of one frame.
//
//   build/frame_bench                         # all
//   build/frame_bench --benchmark_filter=60Hz  # frames of 1/60 s (a fixed step in 5 of 6 frames)
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/app/Engine.h"
#include "platform/co/Scheduler.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

#if __has_include("platform/physics/BoxCollider2D.h") && \
                  __has_include("platform/physics/Rigidbody2D.h")
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#define LANTERN_BENCH_TRIGGERS 1
#else
#define LANTERN_BENCH_TRIGGERS 0
#endif

namespace lantern {
namespace {

constexpr int kObjects = 1000;
constexpr int kTweens = 200;
constexpr int kSequences = 100;
constexpr int kTriggerPairs = LANTERN_BENCH_TRIGGERS ? 50 : 0;  // the argument of each benchmark

class Ticker : public Component {
public:
    void Update() override { ++ticks; }
    void OnTriggerStay2D(Collider2D&) override { ++stays; }
    long long ticks = 0;
    long long stays = 0;
};

Task FrameLoop(long long* counter) {
    for (;;) {
        co_await NextFrame{};
        ++*counter;
    }
}

Task TimeLoop(long long* counter, float seconds) {
    for (;;) {
        co_await Wait{seconds};
        ++*counter;
        co_await NextFrame{};
    }
}

struct BusyScene {
    std::unique_ptr<Engine> engine;
    long long resumes = 0;

    explicit BusyScene(int triggerPairs) {
        Log::SetStderr(false);
        Engine::Options options;
        options.headless = true;
        options.assetsDir = LANTERN_SOURCE_DIR "/assets";
        engine = std::make_unique<Engine>(options);
        engine->scenes().RegisterBuilder("Bench", [](Scene&) {});
        engine->scenes().LoadSceneNow("Bench");

        for (int i = 0; i < kObjects; ++i) {
            auto* o = GameObject::Create("object" + std::to_string(i));
            o->SetLocalPosition({static_cast<float>(i % 40), static_cast<float>(i / 40), 0.0f});
            auto* ticker = o->AddComponent<Ticker>();
            if (i < kTweens) {
                Tweens::LocalMoveX(o, static_cast<float>(i % 40) + 1.0f,
                                   0.5f + 0.01f * static_cast<float>(i % 50))
                    ->SetEase(i % 2 ? Ease::Linear : Ease::InOutSine)
                    ->SetLoops(-1, LoopType::Yoyo);
            }
            if (i >= kTweens && i < kTweens + kSequences) {
                if (i % 2)
                    ticker->StartCoroutine(FrameLoop(&resumes));
                else
                    ticker->StartCoroutine(
                        TimeLoop(&resumes, 0.05f + 0.001f * static_cast<float>(i % 100)));
            }
        }
#if LANTERN_BENCH_TRIGGERS
        for (int i = 0; i < triggerPairs; ++i) {
            const glm::vec3 at{static_cast<float>(i) * 3.0f, 100.0f, 0.0f};
            auto* body = GameObject::Create("body" + std::to_string(i));
            body->SetLocalPosition(at);
            body->AddComponent<Ticker>();
            body->AddComponent<Rigidbody2D>();
            auto* box = body->AddComponent<BoxCollider2D>();
            box->size = {1.0f, 1.0f};
            box->isTrigger = true;
            auto* other = GameObject::Create("area" + std::to_string(i));
            other->SetLocalPosition(at + glm::vec3(0.25f, 0.25f, 0.0f));
            other->AddComponent<Ticker>();
            other->AddComponent<BoxCollider2D>()->size = {1.0f, 1.0f};
        }
#else
        (void)triggerPairs;
#endif
        engine->StepSeconds(0.5f);  // everything started and settled
    }
};

void RunFrames(benchmark::State& state, float frameDelta) {
    const int pairs = static_cast<int>(state.range(0));
    BusyScene scene(pairs);
    const std::uint64_t frame0 = scene.engine->time().frameCount();
    const long long resumes0 = scene.resumes;
    for (auto _ : state) scene.engine->Step(frameDelta);
    const auto frames = static_cast<double>(scene.engine->time().frameCount() - frame0);
    state.counters["tweens"] = scene.engine->tweens().activeCount();
    state.counters["sequences"] = scene.engine->coroutines().Count();
    state.counters["triggerPairs"] = pairs;
    state.counters["resumes/frame"] =
        frames > 0 ? static_cast<double>(scene.resumes - resumes0) / frames : 0.0;
}

void BM_Frame60Hz(benchmark::State& state) {
    RunFrames(state, 1.0f / 60.0f);
}
// Frames of exactly one fixed step each, so trigger evaluation runs every frame.
void BM_FrameEveryFixedStep(benchmark::State& state) {
    RunFrames(state, 0.02f);
}

// The argument is the number of trigger pairs (0 as well, to see what triggers cost).
BENCHMARK(BM_Frame60Hz)->Arg(kTriggerPairs)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameEveryFixedStep)->Arg(kTriggerPairs)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lantern

BENCHMARK_MAIN();
