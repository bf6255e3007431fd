// The map builder: start-up of the game scene, building a map from its record, the walking limits
// and the current map's part in saving and loading.
#include "world/SetMapData.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/ResManager.h"
#include "core/GameManager.h"
#include "events/EventManager.h"
#include "minigames/MiniGamePanel.h"
#include "panels/PagePanel.h"
#include "panels/UIManager.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/res/Prefab.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/KeyValueStore.h"
#include "state/DataManager.h"
#include "world/LightManager.h"
#include "world/MapDepth.h"
#include "world/MapItem.h"
#include "world/PlayerController.h"

namespace lantern {

namespace {

constexpr float kDefaultPlayerLightRadius = 3.27f;
// Distance of the walking bounds from the picture's edges, per unit of player scale.
constexpr float kEdgeMargin = 1.7f;

// Gives nullptr when there is no game manager, as does Data below, so the result has to be checked
// at each use.
ResManager* Res() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->resManager.get() : nullptr;
}

DataManager* Data() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->dataManager.get() : nullptr;
}

}  // namespace

void SetMapData::OnSingletonAwake() {
    actions::Map::Offer(this, this);
    // Two stages, because Restore does two separate things: it takes over the map's index at
    // CurrentMap and requests the map change at MapEntry.
    if (DataManager* data = Data()) {
        data->AddParticipant(SaveStage::CurrentMap, this);
        data->AddParticipant(SaveStage::MapEntry, this);
        data->AddSwitchListener(this, [this] { MapItem::RefreshAll(gameObject()); });
    }
}

void SetMapData::Start() {
    KeyValueStore& prefs = KeyValueStore::Get();
    if (prefs.GetInt("Charter") != 0) {
        // A chapter change is pending: the panel comes back over the resumed game (nothing saved).
        UIManager* hud = UIManager::Instance();
        ResManager::LoadPrefabs("UI/NextChapterPanel")
            .Instantiate(hud ? hud->gameObject() : nullptr);
        Log::Write("下一章");
    }
    if (DataManager* data = Data()) {
        bool resumed = prefs.GetInt("SaveGame") != 0 && data->LoadGame(0);
        if (!resumed) {
            // Nothing to resume (or the automatic save cannot be read): a new game with its
            // opening scene, which goes to the first map when it ends.
            data->InitGame();
            if (EventManager* events = EventManager::Current()) events->ShowMiniGamePanel(6);
        }
    }
    cameraWidth = MeasureCameraWidth();
    // Remembered so that Update leaves the camera alone until the size really changes.
    fittedScreen_ = Engine::Get().screenSize();
}

void SetMapData::Update() {
    const glm::ivec2 screen = Engine::Get().screenSize();
    // A size of zero is skipped without being remembered, so a window that comes back at its old
    // size needs no new fit.
    if (screen == fittedScreen_ || screen.x <= 0 || screen.y <= 0) return;
    fittedScreen_ = screen;
    if (UIManager* hud = UIManager::Instance()) hud->UIAdaptation();
    // Back to the full screen before measuring, since FitCamera may have narrowed the view to a
    // part of it for the present map.
    if (Camera* camera = Camera::main()) camera->rect = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    cameraWidth = MeasureCameraWidth();
    FitCamera(backgroundMap ? backgroundMap->boundsSize().x : 0.0f);
}

void SetMapData::FitCamera(float w) {
    // The camera's centre may go as far as half the map less half the view: a map 30 wide with
    // cameraWidth 20 gives -5 and 5. Both are set before the camera is looked up, so they hold
    // without one too.
    cameraLeftMoveLimit = cameraWidth / 2.0f - w / 2.0f;
    cameraRightMoveLimit = w / 2.0f - cameraWidth / 2.0f;
    Camera* camera = Camera::main();
    if (!camera) return;
    camera->rect = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    // Read after the rect was reset, so this is the width of the view on the full screen.
    const float view = camera->viewSize().x;
    if (w <= 0.0f || view <= w) return;
    // A map 12 wide in a view of 16 gives a part of 0.75, starting at 0.125 of the screen's width.
    const float part = w / view;
    camera->rect = glm::vec4((1.0f - part) / 2.0f, 0.0f, part, 1.0f);
    // The limits from above would be crossed here: 12 against a cameraWidth of 17 gives 2.5 on the
    // left and -2.5 on the right. With both at 0, PosCheck holds the camera on the map's middle.
    cameraLeftMoveLimit = cameraRightMoveLimit = 0.0f;
}

float SetMapData::MeasureCameraWidth() const {
    Camera* camera = Camera::main();
    glm::ivec2 screen = Engine::Get().screenSize();
    // The fallback of 1 also keeps a screen height of zero out of the division below.
    if (!camera || screen.y <= 0) return 1.0f;
    float h = backgroundMap ? backgroundMap->boundsSize().y : 0.0f;
    // The point sits h pixels above the bottom edge, so twice its distance below the view's centre
    // is just under the view's height.
    float y = camera->ScreenToWorldPoint(glm::vec2(0.0f, h)).y - camera->gameObject()->position().y;
    // y is negative for a point below the centre, hence the absolute value. With y -5 on a screen
    // of 1920 by 1080 the result is 10 * 1.78 + 1, about 18.8.
    return std::abs(2.0f * y * float(screen.x) / float(screen.y)) + 1.0f;
}

void SetMapData::SetData(const OrderedMap<int, glm::vec2>& tempDic) {
    EventManager* events = EventManager::Current();
    ResManager* res = Res();
    // Reading front() below needs at least one entry; GetNextMapData gives none when its data is
    // missing.
    if (tempDic.empty()) return;
    const auto& [mapIndex, playerPos] = tempDic.front();
    int position = res ? ResManager::PositionOf(res->mapList, mapIndex) : -1;

    if (position < 0) {
        // No such map: stay on the one shown, but end the map change so the story goes on.
        Log::Line("地图", mapIndex, "不存在，留在当前地图");
        if (PagePanel* page = PagePanel::Current()) page->gameObject()->SetActive(false);
        if (MiniGamePanel* host = MiniGamePanel::Current()) host->CloseAndDiscard();
        if (PlayerController* player = PlayerController::Instance()) player->PlayerSide();
        return;
    }

    // A position of 0 or more implies that the resource manager exists, so `res` needs no further
    // check from here on.
    listIndex = position;
    const MapData& map = res->mapList[position];
    // The new picture must be in place before its bounds are read below, as the camera limits and
    // walking bounds come from them.
    if (SpriteRenderer* background = backgroundMap.get())
        background->sprite = ResManager::GetSprite("Map", std::to_string(map.mapImageIndex));
    // Must be set before the building steps, which find their record through CurrentMap.
    currentMapIndex = mapIndex;

    PlayerController* player = PlayerController::Instance();
    if (player) {
        GameObject* root = player->gameObject();
        root->SetPosition(glm::vec3(playerPos, 0.0f));
        // z stays 1 so the player's transform keeps an inverse.
        root->SetLocalScale(glm::vec3(map.playerScale.x, map.playerScale.y, 1.0f));
    }

    float w = backgroundMap ? backgroundMap->boundsSize().x : 0.0f;
    FitCamera(w);
    // With a picture 20 wide and scale 1 the bounds are -8.3 and 8.3; scale 2 narrows them to -6.6
    // and 6.6.
    mapLeftmost = kEdgeMargin * map.playerScale.x - w / 2.0f;
    mapRightmost = w / 2.0f - kEdgeMargin * map.playerScale.x;

    if (LightManager* lights = LightManager::Instance()) {
        lights->SetMapLightColor(
            LightManager::ParseContentColor(map.mapLightColor, Color::White()));
        lights->SetPlayerLightColor(
            LightManager::ParseContentColor(map.playerLightColor, Color::Black()));
        // A radius of 0 in the record selects the default.
        if (Light2D* light = lights->PlayerLight())
            light->pointLightOuterRadius = map.playerLightOuterRadius != 0.0f
                                               ? map.playerLightOuterRadius
                                               : kDefaultPlayerLightRadius;
    }

    // Has to be the first of the building steps: it removes all children, and would take the
    // strips and the fog with them if they were made earlier.
    ItemEventList();
    TouchAutoEventList();
    FogAppears();
    if (SpriteRenderer* background = backgroundMap.get())
        MapDepth::Build(gameObject(), map.mapImageIndex, *background);

    if (PagePanel* page = PagePanel::Current()) page->gameObject()->SetActive(false);
    if (MiniGamePanel* host = MiniGamePanel::Current()) host->CloseAndDiscard();
    if (player) player->PlayerSide();
    // Comes last, so the map's automatic event starts with the map built, the panels closed and
    // the player in side view.
    if (events) events->RunAutoEvent(map.autoEvent);
}

// Only the first entry counts. An entry at -2 with a bound of -8.3 gives -2 while its switches are
// on and -8.3 while they are off or there is no data manager.
float SetMapData::LimitOf(const OrderedMap<float, SwitchList>& limit, float bound) {
    if (limit.empty()) return bound;
    const auto& [x, switches] = limit.front();
    DataManager* data = Data();
    return data && data->GetSwitchByList(switches) ? x : bound;
}

float SetMapData::LeftLimit() {
    const MapData* map = CurrentMap();
    return map ? LimitOf(map->mapLeftLimit, mapLeftmost) : mapLeftmost;
}

float SetMapData::RightLimit() {
    const MapData* map = CurrentMap();
    return map ? LimitOf(map->mapRightLimit, mapRightmost) : mapRightmost;
}

void SetMapData::ItemEventList() {
    // Removal takes effect at the end of the frame; until then the old children still count for
    // the drawing order of the new ones.
    for (const auto& child : gameObject()->children()) GameObject::Destroy(child.get());
    const MapData* map = CurrentMap();
    ResManager* res = Res();
    DataManager* data = Data();
    if (!map || !res) return;
    // Numbers without a record are skipped. An item whose switches are off is still created, only
    // inactive; without a data manager its switches count as on.
    for (int number : map->normalEvent) {
        const MapEventData* record = res->GetMapEventData(number);
        if (!record) continue;
        CreateItem(number, data ? data->GetSwitchByList(record->requireSwitch) : true);
    }
}

void SetMapData::TouchAutoEventList() {
    const MapData* map = CurrentMap();
    if (!map) return;
    PrefabAsset prefab = ResManager::LoadPrefabs("MapObject/MapItem");
    for (const TriggerStrip& strip : map->touchAutoEvent) {
        // A strip without an automatic event would have nothing to start, so no object is made for
        // it.
        if (strip.autoEvent.empty()) continue;
        GameObject* object = prefab.Instantiate(gameObject());
        MapItem* item = object ? object->GetComponent<MapItem>() : nullptr;
        if (item) item->SetTouchAutoEventState(strip);
    }
}

MapItem* SetMapData::CreateItem(int eventIndex, bool isActive) {
    GameObject* object = ResManager::LoadPrefabs("MapObject/MapItem").Instantiate(gameObject());
    MapItem* item = object ? object->GetComponent<MapItem>() : nullptr;
    if (!item) return nullptr;
    ResManager* res = Res();
    const MapEventData* record = res ? res->GetMapEventData(eventIndex) : nullptr;
    if (!record) return item;
    object->SetActive(isActive);
    // The new object is already among the children, so each later item gets a higher order and is
    // drawn over the earlier ones. With three old children awaiting removal the first new item
    // gets 4.
    if (SpriteRenderer* sprite = item->sprite()) sprite->sortingOrder = gameObject()->childCount();
    item->SetMapItemState(*record);
    return item;
}

void SetMapData::FogAppears() {
    const MapData* map = CurrentMap();
    // The fog becomes a child like the items, so the next map's ItemEventList removes it.
    if (map && map->hasFog) Prefab::Instantiate("Prefabs/MapObject/MapFog", gameObject());
}

const MapData* SetMapData::CurrentMap() const {
    ResManager* res = Res();
    if (!res) return nullptr;
    // listIndex is a shortcut, used only if the record there carries the current index. After
    // Restore or NewGame only currentMapIndex has changed, and the search by index below takes
    // over.
    if (listIndex >= 0 && listIndex < static_cast<int>(res->mapList.size()) &&
        res->mapList[listIndex].index == currentMapIndex)
        return &res->mapList[listIndex];
    return res->GetMapData(currentMapIndex);
}

void SetMapData::Save(SaveStage stage, GameData& data) {
    if (stage == SaveStage::CurrentMap) data.currentMapIndex = currentMapIndex;
}

void SetMapData::Restore(SaveStage stage, const GameData& data) {
    if (stage == SaveStage::CurrentMap) {
        currentMapIndex = data.currentMapIndex;
    } else if (stage == SaveStage::MapEntry) {
        // A loaded map is entered by the ordinary map change, at the position PlayerController
        // saved.
        if (EventManager* events = EventManager::Current())
            events->SwitchMap({{data.currentMapIndex, data.playerPos}});
    }
}

void SetMapData::NewGame(SaveStage stage) {
    // Only the index is set here; building is left to a later map change.
    if (stage == SaveStage::CurrentMap) currentMapIndex = 1;
}

void SetMapData::Bind(FieldBinder<SetMapData>& b) {
    b.Field("backgroundMap", &SetMapData::backgroundMap);
}

LANTERN_COMPONENT(SetMapData);

}  // namespace lantern
