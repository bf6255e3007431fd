// The logo scene as laid out in its scene file: the title picture and the studio picture fade in,
// hold and fade out on a fixed timeline of 11.5 s, and then the start menu opens.
#include <gtest/gtest.h>

#include "content/ContentFixture.h"
#include "core/GameManager.h"
#include "dev/DeveloperStart.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "scenes/LogoScene.h"

namespace lantern::test {
namespace {

// Loads the real logo scene, moves simulated time forward and reads the opacity of its two
// pictures until the active scene changes to the start menu. An empty builder stands in for that
// menu, since the tests only look at the scene's name. The last test needs no timeline: it calls
// the static opacity functions on bare objects.
class LogoSceneTest : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        engine->scenes().RegisterBuilder("StartScene", [](Scene&) {});
        ASSERT_TRUE(engine->scenes().LoadSceneNow("Logo"));
        GameObject* canvas = engine->scenes().active().Find("LogoCanvas");
        ASSERT_NE(canvas, nullptr);
        logo = canvas->GetComponent<LogoScene>();
        ASSERT_NE(logo, nullptr);
        ASSERT_NE(logo->mask.get(), nullptr);
        // The pictures are found by their place under the mask, so reordering its children in the
        // scene file changes what these pointers mean.
        title = logo->mask->GetChild(1);
        studio = logo->mask->GetChild(2);
        ASSERT_NE(title, nullptr);
        ASSERT_NE(studio, nullptr);
    }
    std::string SceneName() { return engine->scenes().active().name(); }

    LogoScene* logo = nullptr;
    GameObject* title = nullptr;
    GameObject* studio = nullptr;
};

TEST_F(LogoSceneTest, TheFirstSceneHoldsTheManagersThatLiveOn) {
    EXPECT_EQ(engine->scenes().NameOf(0), "Logo");
    EXPECT_NE(GameManager::Instance(), nullptr);
    // Belonging to the persistent scene rather than to Logo is what keeps the manager alive when
    // the next scene loads.
    EXPECT_EQ(GameManager::Instance()->gameObject()->scene(), &engine->scenes().persistent());
}

TEST_F(LogoSceneTest, ThePicturesFollowTheTimelineAndTheStartMenuOpensAfterIt) {
    EXPECT_FLOAT_EQ(LogoScene::AlphaOf(title), 0.0f) << "transparent at the start";
    EXPECT_FLOAT_EQ(LogoScene::AlphaOf(studio), 0.0f);
    struct Point {
        float at;  // seconds since the scene opened
        float title;
        float studio;
    };
    // Linear fades: half way through each fade the picture is half opaque.
    const Point timeline[] = {
        {0.75f, 0.5f, 0.0f}, {1.6f, 1.0f, 0.0f},  {2.9f, 1.0f, 0.0f},
        {3.75f, 0.5f, 0.0f}, {4.6f, 0.0f, 0.05f}, {5.25f, 0.0f, 0.5f},
        {6.1f, 0.0f, 1.0f},  {9.9f, 0.0f, 1.0f},  {10.75f, 0.0f, 0.5f},
    };
    float now = 0.0f;
    // A fade lasts 1.5 s. The title fades in from 0 to 1.5 and out from 3.0 to 4.5; the studio
    // picture follows from 4.5 to 6.0 and from 10.0 to 11.5. At 4.6 the exact value is 0.1 / 1.5,
    // about 0.07, which is within the tolerance of 0.05.
    for (const Point& p : timeline) {
        // The table holds absolute times, so only the difference is run: 0.75 s first, then 0.85 s
        // to reach 1.6.
        Seconds(p.at - now);
        now = p.at;
        EXPECT_NEAR(LogoScene::AlphaOf(title), p.title, 0.05f) << "title at " << p.at;
        EXPECT_NEAR(LogoScene::AlphaOf(studio), p.studio, 0.05f) << "studio at " << p.at;
        EXPECT_EQ(SceneName(), "Logo") << p.at;
    }
    // The two steps, to 11.4 s and then 11.6 s, bracket the change of scene at 11.5 s.
    Seconds(11.4f - now);
    EXPECT_EQ(SceneName(), "Logo");
    Seconds(0.2f);
    EXPECT_EQ(SceneName(), "StartScene");
}

TEST_F(LogoSceneTest, ADeveloperStartPassesTheLogoAtOnce) {
    DeveloperStart::options().map = 30;
    DeveloperStart::pending = true;
    Frame(2);
    // The name is copied before the static request is cleared; this fixture has no teardown that
    // would clear it for later tests.
    const std::string scene = SceneName();
    DeveloperStart::options() = {};
    DeveloperStart::pending = false;
    EXPECT_EQ(scene, "StartScene") << "the logo asks the developer start through its hook";
}

TEST_F(LogoSceneTest, APictureFadesThroughItsGroupElseItsImageElseItsSprite) {
    GameObject* grouped = GameObject::Create("Grouped");
    auto* group = grouped->AddComponent<CanvasGroup>();
    auto* groupedImage = grouped->AddComponent<Image>();
    GameObject* image = GameObject::Create("Image");
    auto* imageGraphic = image->AddComponent<Image>();
    GameObject* sprite = GameObject::Create("Sprite");
    auto* renderer = sprite->AddComponent<SpriteRenderer>();
    // The first object has both a group and an image, and only the group may change: fading both
    // would multiply to 0.4 * 0.4 = 0.16.
    for (GameObject* picture : {grouped, image, sprite}) LogoScene::SetAlphaOf(picture, 0.4f);
    EXPECT_FLOAT_EQ(group->alpha, 0.4f);
    EXPECT_FLOAT_EQ(groupedImage->color.a, 1.0f) << "the group fades everything below it";
    EXPECT_FLOAT_EQ(imageGraphic->color.a, 0.4f);
    EXPECT_FLOAT_EQ(renderer->color.a, 0.4f);
    EXPECT_FLOAT_EQ(LogoScene::AlphaOf(sprite), 0.4f);
}

}  // namespace
}  // namespace lantern::test
