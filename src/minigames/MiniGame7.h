// Puzzle 7, the caught scene at the end of chapter 1's first night: a scripted scene without
// buttons. The screen goes black over the creature that caught the player (whose body is hidden
// behind the black after one second), a phone rings in the dark, the eyes open on his room, the
// white lantern fills the view, and the morning begins on map 20 with switch 160 on.
#pragma once

#include "minigames/MiniGame7Facts.h"
#include "platform/co/Task.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

class Image;
template <class T>
class FieldBinder;

class MiniGame7 : public Component {
public:
    // The room seen on waking (the "Page" picture "1").
    Ref<GameObject> background;
    // Upper and lower eyelids: local y 0 closed, 5 and -5 open.
    Ref<GameObject> eye1;
    Ref<GameObject> eye2;
    // The vision that fills the view, then fades.
    Ref<Image> image;

    static constexpr int kMorningMap = facts::minigame7::arrival::map;
    static constexpr float kArrivalX = facts::minigame7::arrival::x;
    static constexpr float kArrivalY = facts::minigame7::arrival::y;
    static constexpr int kMorningSwitch = facts::minigame7::switches::morning;

    static void Bind(FieldBinder<MiniGame7>& b);

    void Start() override;
    void OnDestroy() override;

private:
    Task IEPlot();
    void ShowHostBackdrop(bool shown);
};

}  // namespace lantern
