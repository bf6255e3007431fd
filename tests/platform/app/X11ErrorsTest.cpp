// A window the X server loses: the errors that name a window or drawable gone are taken as the
// window destroyed (others are left to Xlib's own answer), a broken connection is too, and the
// program loop then ends the run as a close of the window does.
#include <gtest/gtest.h>

#include "platform/app/App.h"
#include "platform/app/X11Errors.h"
#include "support/EngineFixture.h"

namespace lantern::test {
namespace {

class X11ErrorsTest : public EngineFixture {
protected:
    void TearDown() override {
        x11::ResetForTests();
        EngineFixture::TearDown();
    }
};

TEST_F(X11ErrorsTest, OnlyAWindowOrDrawableGoneCountsAsTheWindowLost) {
    struct Case {
        unsigned char code;
        bool lost;
    };
    // BadRequest, BadValue, BadWindow, BadPixmap, BadAtom, BadDrawable, BadMatch, BadAccess.
    const Case cases[] = {{1, false}, {2, false}, {3, true},  {4, false},
                          {5, false}, {9, true},  {8, false}, {10, false}};
    for (const Case& c : cases) {
        x11::ResetForTests();
        EXPECT_EQ(x11::HandleError(c.code), c.lost) << int(c.code);
        EXPECT_EQ(x11::WindowLost(), c.lost) << int(c.code);
    }
    x11::ResetForTests();
    x11::HandleConnectionLost();
    EXPECT_TRUE(x11::WindowLost());
}

TEST_F(X11ErrorsTest, ALostWindowEndsTheRunLikeAClose) {
    App::Options o;
    o.headless = true;
    App app(*engine, o);
    if (!app.renderer()) GTEST_SKIP() << "no GL context";
    app.Frame(1.0f / 60.0f);
    EXPECT_FALSE(engine->quitRequested());
    const auto frames = engine->time().frameCount();
    x11::HandleError(3);
    x11::HandleError(3);
    EXPECT_EQ(app.Run(), 0) << "a clean end";
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(engine->time().frameCount(), frames) << "nothing more is drawn";
    EXPECT_EQ(log.Count("the window was destroyed from outside: closing the game"), 1);
}

}  // namespace
}  // namespace lantern::test
