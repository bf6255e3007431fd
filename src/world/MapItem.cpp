// Map objects and trigger strips.
#include "world/MapItem.h"

#include "platform/res/ComponentRegistry.h"

namespace lantern {

void MapItem::SetMapItemState(const MapEventData& tempMapEventData) {
    mapEventData = tempMapEventData;
}
void MapItem::SetTouchAutoEventState(const std::vector<float>&) {}
void MapItem::MapItemActiveChange() {}
void MapItem::UseItem() {}
void MapItem::PageEvent() {}
void MapItem::StartLightTwinkle() {}
void MapItem::LightRadiusGradient() {}
void MapItem::LightIntensityGradient() {}
void MapItem::CreateLight() {}
void MapItem::CreateAnim() {}
void MapItem::isScenery() {}

SpriteRenderer* MapItem::sprite() const {
    return nullptr;
}

void MapItem::Bind(FieldBinder<MapItem>& b) {
    b.Field("lights", &MapItem::lights);
    b.Field("anims", &MapItem::anims);
    b.Field("commonMaterial", &MapItem::commonMaterial);
}

void MapItem::Update() {}
void MapItem::OnEnable() {}
void MapItem::OnDestroy() {}
void MapItem::OnTriggerEnter2D(Collider2D&) {}
void MapItem::OnTriggerStay2D(Collider2D&) {}
void MapItem::OnTriggerExit2D(Collider2D&) {}

Task MapItem::IELightTwinkle(std::vector<float>) {
    co_return;
}

LANTERN_COMPONENT(MapItem);

}  // namespace lantern
