// The map builder.
#include "world/SetMapData.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"

namespace lantern {

void SetMapData::SetData(const OrderedMap<int, glm::vec2>&) {}

float SetMapData::LeftLimit() {
    return mapLeftmost;
}

float SetMapData::RightLimit() {
    return mapRightmost;
}

void SetMapData::ItemEventList() {}
void SetMapData::TouchAutoEventList() {}

MapItem* SetMapData::CreateItem(int, bool) {
    return nullptr;
}

void SetMapData::FogAppears() {}

const MapData* SetMapData::CurrentMap() const {
    return nullptr;
}

void SetMapData::Save(SaveStage, GameData&) {}
void SetMapData::Restore(SaveStage, const GameData&) {}
void SetMapData::NewGame(SaveStage) {}

void SetMapData::Bind(FieldBinder<SetMapData>& b) {
    b.Field("backgroundMap", &SetMapData::backgroundMap);
}

void SetMapData::Start() {}
void SetMapData::OnSingletonAwake() {}

LANTERN_COMPONENT(SetMapData);

}  // namespace lantern
