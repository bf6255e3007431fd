// Water on a screen image: the same ripple as WaveTexture, bound to the image's own material
// ("_WaveTex", the shader "Sprite-Water") and laid over the image's rectangle.
#pragma once

#include "platform/render/WaveTexture.h"

namespace lantern {

class WaterWave : public WaveTexture {
protected:
    Material* WaterMaterial() override;
    bool WaterRect(glm::vec4& rect) const override;
};

}  // namespace lantern
