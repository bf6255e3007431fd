// Puzzle 11, the wheel with the moon and the sun: the moon piece (item 20) and the sun piece
// (item 18) fill the wheel's two sockets (switches 328 and 329); with both in, the wheel spins up
// and down over 600 frames, changes its look and a dialog follows (switch 2018). The poster beside
// it can be read only after both pieces are in; closing its close-up turns switch 332 on. Leaves
// through the host; the exit does nothing while a dialog or the spin runs.
#pragma once

#include "events/EventManager.h"
#include "minigames/PuzzleKit.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame11 : public Component {
public:
    static constexpr int kSpinFrames = 600;

    // The wheel; its own sprite is its second look, transparent at start. Child 0 is its first look
    // and the click target that hints at the empty sockets; that child's children 0 and 1 are
    // drawn with it.
    Ref<GameObject> gossip;
    // The sockets; their sprites are transparent until filled.
    Ref<GameObject> moon;
    Ref<GameObject> sun;
    // Part of the picture only.
    Ref<GameObject> knife;
    Ref<GameObject> poster;
    // The poster's close-up, hidden at start.
    Ref<GameObject> posterPage;
    Ref<GameObject> exitBtn;

    // Degrees per frame of the spin, and its frame counter.
    int rotateSpeed = 0;
    int i = 0;

    static void Bind(FieldBinder<MiniGame11>& b);

    void Start() override;
    void OnDestroy() override;

private:
    bool Busy() const;
    bool BothPlaced() const;
    void SetUpSocket(const Ref<GameObject>& socket, int placedSwitch, int item);
    void TrySpin();
    Task Spin();

    Lease runEvent_;
    bool spinning_ = false;
};

}  // namespace lantern
