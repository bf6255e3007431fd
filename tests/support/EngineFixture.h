// A headless engine for tests: null render and audio, simulated 60 Hz clock, input helpers, and
// the build folder's cache of rasterised pictures.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/storage/CacheDirectory.h"

namespace lantern::test {

class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        Log::SetStderr(false);
        // Every test program runs each test in a process of its own, and drawing the pictures of
        // a game scene into pixels (a map background at 1920 x 1080 is tens of megabytes) took
        // most of such a test's start. Cached pixels are keyed by the picture's bytes and size,
        // so they are the pixels the test would have drawn itself.
        CacheDirectory::Set(LANTERN_TEST_CACHE_DIR);
        Engine::Options options;
        options.headless = true;
        options.assetsDir = LANTERN_SOURCE_DIR "/assets";
        engine = std::make_unique<Engine>(options);
        engine->scenes().RegisterBuilder("Test", [](Scene&) {});
        engine->scenes().LoadSceneNow("Test");
    }
    void TearDown() override {
        engine.reset();
        CacheDirectory::Set("");
        Log::SetStderr(true);
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Step(kFrame);
    }
    void Seconds(float s) { engine->StepSeconds(s, kFrame); }

    // Pointer helpers in screen pixels (origin bottom left).
    void Tap(glm::vec2 screen) {
        engine->input().PointerMove(screen);
        engine->input().PointerDown(screen);
        Frame();
        engine->input().PointerUp(screen);
        Frame();
    }
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 5) {
        engine->input().PointerDown(from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            engine->input().PointerMove(from + (to - from) * (float(i) / steps));
            Frame();
        }
        engine->input().PointerUp(to);
        Frame();
    }
    void PressKey(Key k) {
        engine->input().KeyDown(k);
        Frame();
        engine->input().KeyUp(k);
        Frame();
    }

    std::unique_ptr<Engine> engine;
    LogCapture log;
};

}  // namespace lantern::test
