// The world as drawn: the map's picture under a dim map light, brightened around the player's
// lantern by the player's light.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace lantern::test
