// Puzzle 30, the constellation and the dream walk: the seven stars of the truck-bed sky lit in the
// order the sky showed them (puzzle 29, switch 931), a wrong star puts them all out. The complete
// constellation reveals a dream in which the small figure is walked left and right past three
// stops (a shaking portrait, two figures in static, a fade to black); the last one wakes him on
// map 81.
#pragma once

#include <array>
#include <vector>

#include "platform/co/Task.h"
#include "platform/input/PointerEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;
class Animator;
class ButtonListener;

class MiniGame30 : public Component, public IPointerClickHandler {
public:
    static constexpr int kStars = 7;
    static constexpr std::array<int, kStars> kOrder{0, 4, 5, 2, 1, 3, 6};
    static constexpr float kStarFadeSeconds = 1.0f;
    static constexpr float kLeftLimit = -37.0f;
    static constexpr float kScrollStart = -27.9f;
    static constexpr float kStop1 = -16.8f;
    static constexpr float kStop2 = 15.0f;
    static constexpr float kStop3 = 32.5f;
    static constexpr float kRevealY = 7.1f;

    Ref<GameObject> mask;
    // Children 0 to 6, the clickable stars, numbered by child order.
    Ref<GameObject> star;
    Ref<GameObject> bg2;
    Ref<GameObject> starlight;
    Ref<GameObject> player;
    Ref<Animator> playerAnim;
    Ref<GameObject> portrait;
    Ref<GameObject> people;
    Ref<GameObject> exitBtn;
    Ref<GameObject> skipBtn;
    // Child 0 walks left, child 1 right, each with a ButtonListener.
    Ref<GameObject> mobilePanel;

    float moveSpeed = 2.0f;

    static void Bind(FieldBinder<MiniGame30>& b);

    void Start() override;
    void Update() override;
    void OnPointerClick(const PointerEventData& e) override;

    // A click on star `k` (its number); refused without the sky seen.
    void ClickStar(int k);

    const std::vector<int>& Accepted() const { return tempList_; }
    bool IsComplete() const { return isComplete_; }
    bool CanMove() const { return canMove_; }
    bool StopReached(int stop) const { return stops_[stop]; }

private:
    int StarUnder(GameObject* hit) const;
    void Accept(int k);
    void Check();
    void PutStarsOut();
    void Skip();
    ButtonListener* WalkButton(int child) const;
    void ReadKeys(ButtonListener* left, ButtonListener* right);
    void Walk();
    void Stops();
    Task IESuccess();
    Task IELastStop();

    std::vector<int> tempList_;
    bool isComplete_ = false;
    bool canMove_ = false;
    bool keyLeft_ = false;
    bool keyRight_ = false;
    std::array<bool, 3> stops_{};
};

}  // namespace lantern
