// The world as drawn: the map's picture under a dim map light, brightened around the player's
// lantern by the player's light.
#include <gtest/gtest.h>

#include <cmath>

#include "content/ResManager.h"
#include "core/GameManager.h"
#include "events/EventManager.h"
#include "platform/res/Prefab.h"
#include "platform/storage/KeyValueStore.h"
#include "support/GlSceneFixture.h"
#include "world/LightManager.h"
#include "world/PlayerController.h"
#include "world/SetMapData.h"

namespace lantern::test {
namespace {

class WorldRenderTest : public GlSceneFixture<960, 540> {
protected:
    void SetUp() override {
        SetUpScene(5.4f);
        if (IsSkipped()) return;
        KeyValueStore::SetCurrent(&prefs);
        engine->SetScreenSize(kWidth, kHeight);
        GameObject* core = GameObject::Create("GameManager");
        gm = core->AddComponent<GameManager>();
        gm->StopAllCoroutines();
        gm->eventManager = Ref<EventManager>(core->AddComponent<EventManager>());
        gm->resManager->mapList.clear();
        for (const char* path : {"World/Lights", "World/Player", "World/Map"})
            ASSERT_NE(Prefab::Instantiate(path), nullptr) << path;
        engine->Step(1.0f / 60.0f);
    }
    void TearDown() override {
        GlSceneFixture::TearDown();
        KeyValueStore::SetCurrent(nullptr);
    }
    // Brightness (0..765) of the pixel where the world point lands.
    int BrightnessAt(glm::vec2 world) const {
        glm::vec2 screen = camera->WorldToScreenPoint(glm::vec3(world, 0.0f));
        glm::ivec4 p = RawPixel(int(screen.x), int(screen.y));
        return p.r + p.g + p.b;
    }

    KeyValueStore prefs{""};
    GameManager* gm = nullptr;
};

TEST_F(WorldRenderTest, TheLanternLightsTheDarkMapAroundThePlayer) {
    MapData m;
    m.index = 1;
    m.mapImageIndex = 1;
    m.playerScale = glm::vec2(1.0f);
    m.mapLightColor = "202028";
    m.playerLightColor = "FFD9A0";
    gm->resManager->mapList.push_back(m);
    SetMapData::Instance()->SetData({{1, glm::vec2(0.0f, -1.0f)}});
    StepAndRead();

    // The panelling beside the player against the same panelling far from it.
    int near = BrightnessAt({-1.2f, -1.5f});
    int far = BrightnessAt({-8.0f, -1.5f});
    EXPECT_GT(near, far + 30) << "near " << near << ", far " << far;
    EXPECT_GT(BrightnessAt({0.0f, -1.0f}), 0) << "the player is drawn";
}

// At 4:3 and 16:9 the picture fills the screen to both sides; at 21:9, wider than the map, the
// map is drawn in the screen's middle just as wide as it is, with the bars beside it left black,
// and it stays there as the player walks to either end.
TEST_F(WorldRenderTest, TheMapFillsItsPartOfScreensOfEveryShape) {
    MapData m;
    m.index = 1;
    m.mapImageIndex = 1;
    m.playerScale = glm::vec2(1.0f);
    gm->resManager->mapList.push_back(m);
    SetMapData* map = SetMapData::Instance();
    map->SetData({{1, glm::vec2(0.0f, -1.0f)}});
    const float w = map->backgroundMap->boundsSize().x;
    PlayerController* player = PlayerController::Instance();
    struct Case {
        const char* name;
        int width, height;
    };
    const Case cases[] = {{"16:9", 960, 540}, {"4:3", 720, 540}, {"21:9", 1260, 540}};
    for (const Case& c : cases) {
        engine->SetScreenSize(c.width, c.height);
        for (float x : {map->mapLeftmost, map->mapRightmost}) {
            player->gameObject()->SetPosition(glm::vec3(x, -1.0f, 0.0f));
            engine->Step(1.0f / 60.0f);
            StepAndRead();
            ASSERT_EQ(frameW, c.width) << c.name;
            const glm::vec4 r = camera->pixelRect();
            const int first = int(std::lround(r.x)), last = int(std::lround(r.x + r.z)) - 1;
            auto bright = [&](int px) {
                glm::ivec4 p = RawPixel(px, c.height / 2);
                return p.r + p.g + p.b;
            };
            EXPECT_GT(bright(first), 20) << c.name << ": the picture at the left of the view";
            EXPECT_GT(bright(last), 20) << c.name << ": the picture at the right of the view";
            if (c.width * 10.8f / c.height > w) {
                EXPECT_NEAR(r.z, c.width * w / (c.width * 10.8f / c.height), 1.0f) << c.name;
                EXPECT_EQ(bright(first - 2), 0) << c.name << ": the bar beside the map";
                EXPECT_EQ(bright(last + 2), 0) << c.name;
            } else {
                EXPECT_EQ(first, 0) << c.name;
                EXPECT_EQ(last, c.width - 1) << c.name;
            }
        }
    }
}

}  // namespace
}  // namespace lantern::test
