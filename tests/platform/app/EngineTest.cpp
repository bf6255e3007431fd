// The engine's end: what it still holds (objects, sequences, queued actions) is torn down while it
// is current, so the clean-ups of those parts may still reach it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/app/Engine.h"
#include "platform/co/Scheduler.h"
#include "platform/core/Log.h"

namespace lantern::test {
namespace {

// Notes, when destroyed, whether an engine was current then.
struct SeesEngine {
    std::shared_ptr<bool> sawEngine;
    explicit SeesEngine(std::shared_ptr<bool> flag) : sawEngine(std::move(flag)) {}
    SeesEngine(SeesEngine&& other) noexcept = default;
    ~SeesEngine() {
        if (sawEngine) *sawEngine = Engine::Current() != nullptr;
    }
};

Task Waits(SeesEngine /*guard*/) {
    co_await NextFrame{};
}

// Its clean-up starts another sequence, which the engine's end must stop as well.
struct StartsAnother {
    std::shared_ptr<bool> sawEngine;
    explicit StartsAnother(std::shared_ptr<bool> flag) : sawEngine(std::move(flag)) {}
    StartsAnother(StartsAnother&& other) noexcept = default;
    ~StartsAnother() {
        if (sawEngine && Engine::Current())
            Engine::Current()->coroutines().Start(nullptr, Waits(SeesEngine(sawEngine)));
    }
};

Task WaitsAndStartsAnother(StartsAnother /*cleanup*/) {
    co_await NextFrame{};
}

class EngineEnd : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        engine = std::make_unique<Engine>(Engine::Options{});
    }
    void TearDown() override { Log::SetStderr(true); }
    std::unique_ptr<Engine> engine;
};

TEST_F(EngineEnd, QueuedActionsAreDroppedWhileTheEngineIsCurrent) {
    auto sawEngine = std::make_shared<bool>(false);
    auto guard = std::make_shared<SeesEngine>(sawEngine);
    engine->mainThread().Enqueue([guard] {});
    guard.reset();
    engine.reset();
    EXPECT_TRUE(*sawEngine);
}

TEST_F(EngineEnd, SequencesStartedByTheCleanUpOfStoppedOnesEndWhileTheEngineIsCurrent) {
    auto sawEngine = std::make_shared<bool>(false);
    engine->coroutines().Start(nullptr, WaitsAndStartsAnother(StartsAnother(sawEngine)));
    ASSERT_EQ(engine->coroutines().Count(), 1);
    engine.reset();
    EXPECT_TRUE(*sawEngine) << "the sequence the clean-up started was stopped before the end";
}

}  // namespace
}  // namespace lantern::test
