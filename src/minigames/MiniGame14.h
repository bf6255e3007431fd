// Puzzle 14, the fade before the radio scene: a scripted scene without buttons. A full-view
// picture fades out over 3 s and hands over to puzzle 15. While a chapter change is pending (the
// chapter panel is up) it does nothing.
#pragma once

#include "minigames/MiniGame14Facts.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

class Image;
template <class T>
class FieldBinder;

class MiniGame14 : public Component {
public:
    // The picture, opaque at start.
    Ref<Image> image;

    static constexpr float kFadeSeconds = 3.0f;
    static constexpr int kNext = facts::minigame14::opens;

    static void Bind(FieldBinder<MiniGame14>& b);

    void Start() override;
};

}  // namespace lantern
