// The depth of a map: beside its background picture `Map/<n>` the Map atlas may hold a far layer
// `Map/<n>-far`, drawn behind it and passing slower as the camera follows the player, and a near
// layer `Map/<n>-near`, drawn over the world and passing faster. Both are scenery: drawn, never
// used. The far layer hangs from the background's top edge and needs only be as tall as the sky or
// the windows it shows through; the near layer stands on its bottom edge. Both are centred on the
// map as it is; a map without them is its background alone.
#pragma once

#include <string>

namespace lantern {

class GameObject;
class SpriteRenderer;

class MapDepth {
public:
    static constexpr float kFarFactor = 0.55f;
    static constexpr float kNearFactor = 1.3f;
    // Drawing orders around the background (-1000), the player (200) and the creature (210),
    // under the fog (300).
    static constexpr int kFarOrder = -1100;
    static constexpr int kNearOrder = 250;

    static std::string FarName(int imageIndex) { return std::to_string(imageIndex) + "-far"; }
    static std::string NearName(int imageIndex) { return std::to_string(imageIndex) + "-near"; }

    // The y of a layer's centre: hung from the top of the background or stood on its bottom.
    static float LayerY(const SpriteRenderer& background, float layerHeight, bool hung);

    // Adds the layers of background picture `imageIndex` the atlas holds under `mapRoot`.
    static void Build(GameObject* mapRoot, int imageIndex, const SpriteRenderer& background);
};

}  // namespace lantern
