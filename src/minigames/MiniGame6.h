// Puzzle 6, the opening of every new game: a scripted scene without buttons. The title, a
// candle-lit room with a small bell, the dream's dialogs, two written lines revealed on black, the
// lantern's shade coming down, then the player's eyes opening on his room; it ends on map 1 with
// switch 1 on. Every dialog step waits for the dialog to end, however long the player takes.
#pragma once

#include "events/EventManager.h"
#include "minigames/MiniGame6Facts.h"
#include "minigames/PuzzleKit.h"
#include "platform/co/Task.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

class Image;
class Light2D;
template <class T>
class FieldBinder;

class MiniGame6 : public Component {
public:
    // The title picture, transparent at start.
    Ref<GameObject> text1;
    // Full-screen black cover (an image), transparent at start.
    Ref<Image> mask;
    // Black cover over the room.
    Ref<GameObject> mask2;
    // Children 0 and 1: images of the two written lines, revealed by filling.
    Ref<GameObject> text2;
    Ref<GameObject> smallBell;
    // Child 0 the steady lamp, child 1 the flickering one.
    Ref<GameObject> topLight;
    Ref<Light2D> fireLight1;
    Ref<Light2D> fireLight2;
    // Children 0 and 1: the two kneeling figures, hidden at start.
    Ref<GameObject> people;
    // Children 0 to 2, each with the glow of an incense stick.
    Ref<GameObject> jossSticks;
    // The view from inside the lantern, hidden at start; its child 0 is the shade that comes down.
    Ref<GameObject> bg2;
    // The room on waking, hidden at start.
    Ref<GameObject> bg3;
    // Upper and lower eyelids: local y 0 closed, 5 and -5 open.
    Ref<GameObject> eye1;
    Ref<GameObject> eye2;

    static constexpr int kFirstMap = facts::minigame6::arrival::map;
    static constexpr float kArrivalX = facts::minigame6::arrival::x;
    static constexpr float kArrivalY = facts::minigame6::arrival::y;
    static constexpr int kStartedSwitch = facts::minigame6::switches::started;

    static void Bind(FieldBinder<MiniGame6>& b);

    void Start() override;
    void OnDestroy() override;

private:
    Task IEPlot();
    Task IELampFlicker();
    Task Eyelids(bool openFirst);
    void BellSwing();
    Image* Line(int i) const;

    Lease runEvent_;
};

}  // namespace lantern
