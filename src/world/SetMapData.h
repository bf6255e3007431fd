// The map builder: the singleton whose children are the objects of the current map. Builds a map
// from its record whenever the player goes to another map (SetData, called by the map change at
// full black), answers the player's walking limits, and on the game scene's start either resumes
// save slot 0 or starts a new game with the opening puzzle.
#pragma once

#include <glm/glm.hpp>

#include "content/ContentRecords.h"
#include "content/OrderedMap.h"
#include "core/Singleton.h"
#include "events/EventActions.h"
#include "platform/scene/Ref.h"
#include "state/SaveParticipant.h"

namespace lantern {

class SpriteRenderer;
class MapItem;
template <class T>
class FieldBinder;

// It is the event engine's map.
class SetMapData : public Singleton<SetMapData>, public SaveParticipant, public actions::Map {
public:
    // The map's background picture; its bounds give the map's size in world units.
    Ref<SpriteRenderer> backgroundMap;
    float mapLeftmost = 0.0f;
    float mapRightmost = 0.0f;
    float cameraLeftMoveLimit = 0.0f;
    float cameraRightMoveLimit = 0.0f;
    // Width of the camera's view in world units, plus 1; computed at start-up and again whenever
    // the window changes its size.
    float cameraWidth = 0.0f;
    // Position of the current map's record in ResManager::mapList.
    int listIndex = 0;
    // `index` of the current map.
    int currentMapIndex = 0;

    // Builds the map of the first entry's key with the player at its value.
    void SetData(const OrderedMap<int, glm::vec2>& tempDic);

    GameObject* MapRoot() override { return gameObject(); }
    int MapListIndex() const override { return listIndex; }
    void Build(const OrderedMap<int, glm::vec2>& next) override { SetData(next); }
    // The x the player may not pass to the left / right this frame.
    float LeftLimit();
    float RightLimit();

    // The building steps of SetData.
    void ItemEventList();
    void TouchAutoEventList();
    MapItem* CreateItem(int eventIndex, bool isActive);
    void FogAppears();

    // The current map's record, or none.
    const MapData* CurrentMap() const;

    void Save(SaveStage stage, GameData& data) override;
    void Restore(SaveStage stage, const GameData& data) override;
    void NewGame(SaveStage stage) override;

    static void Bind(FieldBinder<SetMapData>& b);

    void Start() override;
    // A window given another size fits the camera again before it follows the player.
    void Update() override;

    // The camera bounds of a map of width `w`. On a screen wider than the map the view is drawn
    // into a centred part of the screen just as wide as the map, with the camera resting on its
    // middle, so nothing past the map's edges is shown.
    void FitCamera(float w);

protected:
    void OnSingletonAwake() override;

private:
    // |2 y W / H| + 1 for the world y of the screen point (0, background height).
    float MeasureCameraWidth() const;
    // The limit of `limit` (x -> switch list) when its switches are on, else `bound`.
    static float LimitOf(const OrderedMap<float, SwitchList>& limit, float bound);

    glm::ivec2 fittedScreen_{0};
};

}  // namespace lantern
