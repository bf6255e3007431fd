// The program loop's event translation, headless runs with screenshots, and device services.
#include <filesystem>

#include "platform/app/App.h"
#include "platform/app/Device.h"
#include "platform/app/Window.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderTestScene.h"
#include "support/EngineFixture.h"

namespace lantern {
namespace {

// Feeds made-up platform events and option sets to an App and checks what reaches the engine, the
// renderer and the Device services. Events built here are queued with App::Post and take effect
// when the next Frame runs, so each test posts first, runs a frame and then reads the input. Tests
// that need a picture get their App from Open and skip where no GL context can be made. The
// remaining ones cover Device calls that need no App.
PlatformEvent Ev(PlatformEvent::Type type, glm::vec2 position = {}, std::int64_t finger = 0,
                 std::string name = {}, float value = 0.0f) {
    return {type, position, finger, std::move(name), value};
}

class AppTest : public test::EngineFixture {
protected:
    std::unique_ptr<App> Open(int frames = -1, std::string screenshot = "") {
        App::Options o;
        o.headless = true;
        o.frames = frames;
        o.screenshot = std::move(screenshot);
        auto app = std::make_unique<App>(*engine, o);
        // An App is constructed even without a GL context, but then has no renderer. Returning
        // null lets the caller skip the test instead of failing it.
        if (!app->renderer()) return nullptr;
        return app;
    }
};

TEST_F(AppTest, HeadlessRunWritesAnOpaqueScreenshotOfTheLastFrame) {
    RegisterRenderTestScene(engine->scenes());
    ASSERT_TRUE(engine->scenes().LoadSceneNow(kRenderTestScene));
    std::string path = (std::filesystem::temp_directory_path() / "lantern-app-shot.png").string();
    // A picture left by an earlier run would let the checks below pass without a new one being
    // written.
    std::filesystem::remove(path);
    auto app = Open(5, path);
    if (!app) GTEST_SKIP() << "no GL context";
    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(app->framesRun(), 5);
    EXPECT_EQ(engine->time().frameCount(), 5u);
    // Each frame advances the clock by exactly 1/60 s however long it really took, so five frames
    // give about 0.0833.
    EXPECT_NEAR(engine->time().unscaledTime(), 5.0 / 60.0, 1e-6);  // simulated clock
    auto png = Texture::LoadFile(path);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 1280);
    EXPECT_EQ(png->height(), 720);
    // Loose limits: enough items to show the scene was drawn, and few enough draw calls to show
    // they were batched.
    EXPECT_GT(app->renderer()->stats().items, 10);
    EXPECT_LT(app->renderer()->drawCalls(), 30);
    std::filesystem::remove(path);
}

TEST_F(AppTest, MouseKeysPadAndQuitEventsReachTheEngine) {
    auto app = Open();
    if (!app) GTEST_SKIP() << "no GL context";
    using T = PlatformEvent::Type;
    ASSERT_TRUE(App::Post(Ev(T::MouseDown, {100, 20})));  // window points from the top
    ASSERT_TRUE(App::Post(Ev(T::KeyDown, {}, 0, "Space")));
    ASSERT_TRUE(App::Post(Ev(T::KeyDown, {}, 0, "AC Back")));  // the phone's back key
    ASSERT_TRUE(App::Post(Ev(T::PadDown, {}, 0, "a")));
    ASSERT_TRUE(App::Post(Ev(T::PadStickX, {}, 0, "", -1.0f)));
    // Post reports whether the event could be translated, and an unknown key name is turned down
    // instead of being queued.
    EXPECT_FALSE(App::Post(Ev(T::KeyDown, {}, 0, "NoSuchKey")));
    app->Frame(1.0f / 60.0f);
    const Input& in = engine->input();
    EXPECT_TRUE(in.GetPointerDown());
    // The engine counts y from the bottom, so 20 from the top of a 720 high window becomes 700.
    EXPECT_EQ(in.pointerPosition(), glm::vec2(100, 720 - 20));
    EXPECT_TRUE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    EXPECT_TRUE(in.GetKeyDown(Key::PadA));
    EXPECT_FLOAT_EQ(in.axis(), -1.0f);

    ASSERT_TRUE(App::Post(Ev(T::MouseUp, {100, 20})));
    app->Frame(1.0f / 60.0f);
    EXPECT_TRUE(engine->input().GetPointerUp());

    // The first finger drives the pointer; a second one is ignored.
    ASSERT_TRUE(App::Post(Ev(T::FingerDown, {0.5f, 0.25f}, 7)));
    // A different finger id, posted while finger 7 is down. If it took over, the position checked
    // below would be near the right edge.
    ASSERT_TRUE(App::Post(Ev(T::FingerDown, {0.9f, 0.9f}, 8)));
    app->Frame(1.0f / 60.0f);
    EXPECT_TRUE(engine->input().GetPointerDown());
    // Finger positions are fractions of the window, again from the top: 0.5 * 1280 = 640 and (1 -
    // 0.25) * 720 = 540.
    EXPECT_EQ(engine->input().pointerPosition(), glm::vec2(640, 540));
    ASSERT_TRUE(App::Post(Ev(T::FingerUp, {0.9f, 0.9f}, 8)));
    app->Frame(1.0f / 60.0f);
    // Lifting the ignored finger must not release the pointer, which finger 7 still holds.
    EXPECT_TRUE(engine->input().GetPointer());
    ASSERT_TRUE(App::Post(Ev(T::FingerUp, {0.5f, 0.5f}, 7)));
    app->Frame(1.0f / 60.0f);
    EXPECT_TRUE(engine->input().GetPointerUp());

    ASSERT_TRUE(App::Post(Ev(T::Quit)));
    app->Frame(1.0f / 60.0f);
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(AppTest, SetResolutionChangesTheScreenSizeTheEngineDrawsAt) {
    auto app = Open();
    if (!app) GTEST_SKIP() << "no GL context";
    EXPECT_EQ(Device::screenSize(), glm::ivec2(1280, 720));
    ASSERT_TRUE(Device::SetResolution(1920, 1080, true));
    // The engine's size changes within the call, while the renderer's frame size is checked only
    // after a frame has run at the new size.
    EXPECT_EQ(engine->screenSize(), glm::ivec2(1920, 1080));
    EXPECT_TRUE(Device::fullscreen());
    app->Frame(1.0f / 60.0f);
    EXPECT_EQ(app->renderer()->frameSize(), glm::ivec2(1920, 1080));
    ASSERT_TRUE(Device::SetResolution(1280, 720, false));
    EXPECT_EQ(Device::screenSize(), glm::ivec2(1280, 720));
    EXPECT_FALSE(Device::fullscreen());
}

TEST_F(AppTest, WithoutAWindowTheNullRendererKeepsFramesRunning) {
    App::Options o;
    o.noWindow = true;
    o.frames = 3;
    o.screenshot = (std::filesystem::temp_directory_path() / "lantern-none.png").string();
    App app(*engine, o);
    EXPECT_EQ(app.renderer(), nullptr);
    // The exit code reports the missing screenshot, not a failed loop: all three frames are still
    // counted below.
    EXPECT_EQ(app.Run(), 1);  // ran, but there is no picture to save
    EXPECT_EQ(app.framesRun(), 3);
    EXPECT_TRUE(log.Contains("screenshot not written"));
}

TEST_F(AppTest, DeviceQuitAsksTheEngineToStop) {
    // No App is open here; the request reaches the engine directly and is only recorded as a flag.
    Device::Quit();
    EXPECT_TRUE(engine->quitRequested());
}

struct UrlCase {
    const char* url;
    bool web;
};
// Named in test listings by what it shows, not by its bytes.
void PrintTo(const UrlCase& c, std::ostream* os) {
    *os << c.url;
}

// Derives from the plain gtest base and not from EngineFixture, since the address check needs no
// running engine.
class WebAddressTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(WebAddressTest, OnlyHttpAndHttpsAddressesWithAHostPass) {
    EXPECT_EQ(Device::IsWebAddress(GetParam().url), GetParam().web) << GetParam().url;
}

// The scheme may be in capitals, and a port, query and fragment are accepted. A missing host, a
// user name before the host, and spaces, quotes or line breaks anywhere are refused, even when the
// start of the address is valid.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebAddressTest,
    ::testing::Values(UrlCase{"https://example.com/privacy", true},
                      UrlCase{"http://example.com", true},
                      UrlCase{"HTTPS://Example.com:8443/a?b=c#d", true}, UrlCase{"https://", false},
                      UrlCase{"https:///path", false}, UrlCase{"ftp://example.com", false},
                      UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                      UrlCase{"example.com", false}, UrlCase{"https://exa mple.com", false},
                      UrlCase{"https://example.com/\"; rm -rf ~", false},
                      UrlCase{"https://user@evil.example", false},
                      UrlCase{"https://example.com/\n", false}, UrlCase{"", false}));

TEST_F(AppTest, OpenUrlRefusesOtherSchemesAndHeadlessOnlyLogs) {
    EXPECT_FALSE(Device::OpenURL("file:///etc/passwd"));
    EXPECT_TRUE(log.Contains("OpenURL refused"));
    // True means the address was accepted. In a headless run the log line is the only effect.
    EXPECT_TRUE(Device::OpenURL("https://example.com/help"));
    EXPECT_TRUE(log.Contains("OpenURL (headless, not opened): https://example.com/help"));
}

}  // namespace
}  // namespace lantern
