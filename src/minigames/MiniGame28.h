// Puzzle 28, 徐's radio: two knobs move the tuning needle left and right while they are held, and
// the radio plays static or one of two broadcasts by where the needle stands. Let go with the
// needle in the narrow window of the broadcast that names the truck yard while carrying the
// crystal (item 49, from puzzle 27) and the picture tears in noise for half a second; a second
// later the story goes to the truck yard (map 78). The exit is dead from then on; no skip.
#pragma once

#include <random>

#include "platform/input/PointerEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame28 : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    static constexpr float kLeftLimit = -1.15f;
    static constexpr float kRightLimit = 5.98f;
    static constexpr float kStep = 0.03f;
    static constexpr float kKnobTurn = 1.5f;
    // The dial's windows, open intervals of the needle's local x.
    static constexpr double kFirstBroadcast[2] = {-0.48, 0.81};
    static constexpr double kSecondBroadcast[2] = {1.87, 2.91};
    static constexpr float kTuned[2] = {4.4f, 4.62f};
    static constexpr float kNoiseSeconds = 0.5f;
    static constexpr float kNoiseRefresh = 0.05f;
    static constexpr float kSwitchSeconds = 1.5f;

    // The radio; its own material carries "_NoiseStrength", "_NoiseSeed" and "_Segment".
    Ref<GameObject> bg;
    Ref<GameObject> needle;
    Ref<GameObject> btn1;
    Ref<GameObject> btn2;
    Ref<GameObject> exitBtn;

    // The object pressed at the last pointer-down, cleared at pointer-up.
    Ref<GameObject> tempGo;
    float tempTime = 0.0f;
    float durationTime = 0.0f;
    bool isSwitchMap = false;

    static void Bind(FieldBinder<MiniGame28>& b);
    // The music the needle's place plays while a press is held.
    static const char* MusicAt(float x);
    static bool Tuned(float x);

    void Start() override;
    void FixedUpdate() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

private:
    void Transition(float step);
    void Turn(GameObject* knob, float degrees, float dx, float limit);
    void ShowControls(bool shown);

    std::minstd_rand random_{std::random_device{}()};
};

}  // namespace lantern
