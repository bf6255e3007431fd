// The drifting fog layer.
#include "world/MapFog.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"

namespace lantern {

void MapFog::Bind(FieldBinder<MapFog>& b) {
    b.Field("fog", &MapFog::fog);
}

void MapFog::FixedUpdate() {}

LANTERN_COMPONENT(MapFog);

}  // namespace lantern
