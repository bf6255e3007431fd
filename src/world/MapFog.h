// The drifting fog layer some maps carry: its repeating picture scrolls sideways a little every
// fixed step. Created from the template "Prefabs/MapObject/MapFog" under the map builder.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

class SpriteRenderer;
template <class T>
class FieldBinder;

class MapFog : public Component {
public:
    // The fog picture; its material's texture offset scrolls.
    Ref<SpriteRenderer> fog;

    static void Bind(FieldBinder<MapFog>& b);

    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace lantern
