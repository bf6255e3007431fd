// An engine with the real GL renderer on a hidden offscreen window of Width x Height pixels, an
// empty scene and a main camera of the given orthographic size at the origin. The window is made
// once per test suite; the suite skips when no GL context can be made.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/app/Window.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace lantern::test {

template <int Width, int Height>
class GlSceneFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = Width, kHeight = Height;

    static void SetUpTestSuite() {
        Window::Options o;
        o.headless = true;
        o.width = kWidth;
        o.height = kHeight;
        std::string error;
        window_ = Window::Create(o, error).release();
        if (!window_) skipReason_ = "no GL context: " + error;
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }

    // Builds the engine and camera; derived fixtures add their own objects after calling it.
    void SetUpScene(float orthographicSize) {
        if (!window_) GTEST_SKIP() << skipReason_;
        Log::SetStderr(false);
        Engine::Options options;
        options.headless = true;
        options.width = kWidth;
        options.height = kHeight;
        options.assetsDir = LANTERN_SOURCE_DIR "/assets";
        engine = std::make_unique<Engine>(options);
        auto r = std::make_unique<GlRenderer>(false);
        ASSERT_TRUE(r->ok());
        renderer = r.get();
        engine->SetRenderer(std::move(r));
        engine->scenes().RegisterBuilder("Test", [](Scene&) {});
        engine->scenes().LoadSceneNow("Test");
        SpriteAtlas::ClearCache();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->SetLocalPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = orthographicSize;
        camera->backgroundColor = Color::Black();
    }
    void TearDown() override {
        engine.reset();
        Log::SetStderr(true);
    }

    // Steps one frame and reads back what it drew.
    void StepAndRead() {
        engine->Step(1.0f / 60.0f);
        frame = renderer->ReadFrame(frameW, frameH);
    }
    // The RGBA pixel at (px, py) from the bottom left, or -1s outside the frame.
    glm::ivec4 RawPixel(int px, int py) const {
        if (px < 0 || py < 0 || px >= frameW || py >= frameH) return glm::ivec4(-1);
        const std::uint8_t* p = &frame[(std::size_t(frameH - 1 - py) * frameW + px) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    static inline Window* window_ = nullptr;
    static inline std::string skipReason_;
    std::unique_ptr<Engine> engine;
    GlRenderer* renderer = nullptr;
    Camera* camera = nullptr;
    std::vector<std::uint8_t> frame;
    int frameW = 0, frameH = 0;
    LogCapture log;
};

}  // namespace lantern::test
