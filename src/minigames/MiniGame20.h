// Puzzle 20, the rusted combination lock: rust holds the lock shut until the penetrating oil (item
// 39) frees it; then a tap on the lock opens the close-up of its three wheels, each turned a digit
// on by a tap. The wheels at 3, 4, 5 open the lock, but only once the light board is solved
// (switch 707): a school bag and a photo fade in, and taking the photo (item 38) gives up item 37.
// The exit first closes an open close-up, and does nothing while the rust or the opening fades.
#pragma once

#include <array>
#include <vector>

#include "events/Lease.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame20 : public Component {
public:
    static constexpr int kWheels = 3;
    static constexpr float kRustSeconds = 1.5f;
    static constexpr float kOpenSeconds = 1.0f;

    Ref<GameObject> background;
    // The rust over the lock; a tap on it is the way to the lock.
    Ref<GameObject> rust;
    // The close-up of the combination, hidden at start; children 0 to 2 are the wheels, left to
    // right, each showing one picture of `numberSprites`.
    Ref<GameObject> lockHead;
    // The digit pictures, index = digit.
    std::vector<SpritePtr> numberSprites;
    // Hidden until the lock opens. The photo lies in it (its child), so it shows with the bag.
    Ref<GameObject> bag;
    Ref<GameObject> photo;
    Ref<GameObject> exitBtn;

    // The digit each wheel must show, wheel by wheel.
    static constexpr std::array<int, kWheels> password{3, 4, 5};

    static void Bind(FieldBinder<MiniGame20>& b);

    void Start() override;
    void OnDestroy() override;

    // The digit wheel i shows, -1 when its picture is none of `numberSprites`.
    int Shown(int i) const;
    void TurnWheel(int i);

private:
    bool Blocked() const;
    void Exit();
    void ClickRust();
    void Check();
    void ClickPhoto();

    Lease autoPlot_;
};

}  // namespace lantern
