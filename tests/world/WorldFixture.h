// The game scene's world for tests: a game manager with its event engine, the camera, the map,
// the player, the lights, the enemy and (optionally) the HUD, all from their real templates. The
// records are written by each test into the content lists.
#pragma once

#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "content/ContentFixture.h"
#include "content/ResManager.h"
#include "core/GameManager.h"
#include "events/EventManager.h"
#include "minigames/MiniGamePanel.h"
#include "panels/GuidePanel.h"
#include "panels/UIManager.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/Prefab.h"
#include "state/DataManager.h"
#include "world/ButtonListener.h"
#include "world/EnemyController.h"
#include "world/LightManager.h"
#include "world/MapItem.h"
#include "world/PlayerController.h"
#include "world/SetMapData.h"

namespace lantern::test {

class WorldFixture : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        engine->SetScreenSize(1920, 1080);
        GameObject* core = GameObject::Create("GameManager");
        gm = core->AddComponent<GameManager>();
        // The records come from the test, not from the shipped tables.
        gm->StopAllCoroutines();
        events = core->AddComponent<EventManager>();
        gm->eventManager = Ref<EventManager>(events);
        ResManager& r = res();
        r.mapList.clear();
        r.mapEventList.clear();
        r.dialogList.clear();
        r.dialogGroupList.clear();
        r.autoEventList.clear();
        r.itemList.clear();
        r.pageList.clear();
        r.tipsList.clear();
        r.miniGameTipsList.clear();
        r.progress = 1.0f;

        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();
    }

    ResManager& res() { return *gm->resManager; }
    DataManager& data() { return *gm->dataManager; }

    GameObject* Spawn(const std::string& path) {
        GameObject* object = Prefab::Instantiate(path);
        EXPECT_NE(object, nullptr) << path;
        return object;
    }

    // The world objects; the map builder's start-up runs in the first frame (a new game, as the
    // key-value store is empty), after which the tutorial is put out of the way.
    void BuildWorld(bool withHud = true) {
        Spawn("Audio/AudioManager");
        Spawn("World/Lights");
        Spawn("World/Player");
        Spawn("World/Enemy");
        if (withHud) Spawn("UI/HUD");
        Spawn("World/Map");
        map = SetMapData::Instance();
        player = PlayerController::Instance();
        lights = LightManager::Instance();
        enemy = EnemyController::Current();
        ASSERT_NE(map, nullptr);
        ASSERT_NE(player, nullptr);
        ASSERT_NE(lights, nullptr);
        ASSERT_NE(enemy, nullptr);
        Frame();
        // The new game's opening scene would take the player to its own map; the tests build
        // their maps themselves.
        if (MiniGamePanel* host = MiniGamePanel::Current()) host->CloseAndDiscard();
        Frame();
        if (GuidePanel* guide = GuidePanel::Instance()) guide->guideIndex = 6;
    }

    // A map drawn with background picture 1 (its width comes from the picture).
    MapData& AddMap(int index, int leftMap = 0, int rightMap = 0) {
        MapData m;
        m.index = index;
        m.mapImageIndex = 1;
        m.leftMap = leftMap;
        m.rightMap = rightMap;
        m.playerPos = {glm::vec2(-8.0f, -1.0f), glm::vec2(8.0f, -1.0f)};
        m.playerScale = glm::vec2(1.0f);
        res().mapList.push_back(m);
        return res().mapList.back();
    }
    MapEventData& AddMapEvent(int index) {
        MapEventData e;
        e.index = index;
        e.imageIndex = index;
        res().mapEventList.push_back(e);
        return res().mapEventList.back();
    }

    // Builds map `index` with the player at `at`, as the map change does at full black.
    void Enter(int index, glm::vec2 at) {
        map->SetData({{index, at}});
        Frame();
    }

    float PlayerX() const { return player->gameObject()->position().x; }
    void PlacePlayer(float x) {
        glm::vec3 p = player->gameObject()->position();
        player->gameObject()->SetPosition(glm::vec3(x, p.y, 0.0f));
    }
    void Face(bool left) {
        glm::vec3 s = player->player->localScale();
        s.x = left ? std::abs(s.x) : -std::abs(s.x);
        player->player->SetLocalScale(s);
    }
    // Holds a key for `seconds` of game time.
    void Hold(Key key, float seconds) {
        engine->input().KeyDown(key);
        Seconds(seconds);
        engine->input().KeyUp(key);
        Frame();
    }

    // The map objects under the map builder that are not being removed.
    std::vector<MapItem*> Items() const {
        std::vector<MapItem*> items;
        for (const auto& child : map->gameObject()->children())
            if (!child->IsDestroyPending())
                if (MapItem* item = child->GetComponent<MapItem>()) items.push_back(item);
        return items;
    }
    MapItem* Item(const std::string& name) const {
        for (MapItem* item : Items())
            if (item->gameObject()->name() == name) return item;
        return nullptr;
    }

    GameManager* gm = nullptr;
    EventManager* events = nullptr;
    Camera* camera = nullptr;
    SetMapData* map = nullptr;
    PlayerController* player = nullptr;
    LightManager* lights = nullptr;
    EnemyController* enemy = nullptr;
};

}  // namespace lantern::test
