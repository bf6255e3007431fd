// Puzzle 17, the stove and kettle: the player takes the kettle off the stove (item 25), puts coal
// in (item 23), lights it (item 24) and puts the kettle back once it is filled (item 26); each step
// is a switch (523 to 526). The filled kettle starts the long scene of the boiling kettle: the
// window fogs three times and is wiped, the light flickers, the kettle whistles and a figure shows
// in the glass; the scene leaves the puzzle through the host by itself. The exit button is hidden
// for the whole of it; there is no skip.
#pragma once

#include <glm/glm.hpp>

#include "events/Lease.h"
#include "platform/co/Task.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame17 : public Component {
public:
    // The stove; a tap on it is the puzzle's main action.
    Ref<GameObject> background;
    Ref<GameObject> paper;
    // Child 0 is the lid, which rattles while the water boils.
    Ref<GameObject> kettle;
    Ref<GameObject> coal;
    Ref<GameObject> hotCoal;
    Ref<GameObject> smoke;
    // The fogged glass of the window; child 0 is the wiping mark.
    Ref<GameObject> fog;
    Ref<GameObject> pointLight;
    Ref<GameObject> twinkle;
    Ref<GameObject> twinkle2;
    Ref<GameObject> twinkle3;
    Ref<GameObject> twinkle4;
    Ref<GameObject> twinkle5;
    Ref<GameObject> twinkle6;
    Ref<GameObject> background2;
    Ref<GameObject> hand1;
    Ref<GameObject> hand2;
    Ref<GameObject> hand3;
    // Child 0 blinks while the last dialog runs.
    Ref<GameObject> grandpa;
    Ref<GameObject> exitBtn;

    // How far the scene has got (0 before it starts), for whoever watches it.
    int step = 0;
    // The wiping mark's local position before its first wipe; each wipe puts it back there.
    glm::vec3 wipePos{0.0f};

    static void Bind(FieldBinder<MiniGame17>& b);

    void Start() override;
    void OnDestroy() override;

private:
    void UseOnStove();
    Task IEGameComplete();

    // The scene's own tweens hold the story's run flag from their start to the end of their last
    // tween, as a dialog does, so one wait for quiet covers both.
    void Wipe(bool withSound);
    void FogIn();
    void HandShake();
    Task Flicker();
    // A line of the scene: waits until no dialog or tween of the scene holds the run flag, plays
    // the group and waits for it to end.
    Task Say(int group);
    Task Flash(GameObject* object, float seconds);

    // Starts a looping sound and keeps its player, to stop it if the puzzle goes first.
    void PlayLoop(Ref<GameObject>& player, const char* name);

    Lease tweens_;
    Ref<GameObject> boiling_;
    Ref<GameObject> whistle_;
};

}  // namespace lantern
