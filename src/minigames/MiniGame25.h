// Puzzle 25, the seven tilting pieces: the jointed wooden carp lantern on the kitchen beam, to be
// posed like the carp painted on the stage curtain. Each tap on a segment counts, and every tap
// poses all seven from their counts: two segments tilt between two angles, four swing through
// three, the tail flips. The segments answer only while 刘婶 has asked for it (switch 477); posed
// right, and with the head table seen (switch 1200), the carp gives the whole fish (item 34).
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "platform/input/PointerEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame25 : public Component, public IPointerClickHandler {
public:
    static constexpr int kPieces = 7;
    static constexpr int kTail = 6;
    static constexpr float kTilt = 15.0f;
    static constexpr float kPoseSeconds = 0.15f;
    static constexpr std::array<int, kPieces> kStartCounts{0, 0, 0, 0, 3, 3, 0};

    struct Pose {
        float angle = 0.0f;  // z rotation in degrees
        float scaleX = 1.0f;
    };

    // The seven segments, children 0 to 6.
    Ref<GameObject> buttom;
    // The painted carp: child 1 shown (and tappable) at first, child 0 once the curtain changed.
    Ref<GameObject> fish;
    Ref<GameObject> exitBtn;
    Ref<GameObject> skipBtn;

    // Taps on each segment; segments 4 and 5 start as if tapped three times.
    std::array<int, kPieces> clickCount = kStartCounts;

    // The pose of segment `piece` after `count` taps.
    static Pose PoseOf(int piece, int count);
    // The counts pose the carp as the curtain shows it.
    static bool IsSolved(const std::array<int, kPieces>& counts);

    static void Bind(FieldBinder<MiniGame25>& b);

    void Start() override;
    void OnPointerClick(const PointerEventData& e) override;

    // A tap on segment `piece`.
    void Tap(int piece);
    bool IsComplete() const { return isComplete_; }

private:
    int PieceUnder(GameObject* hit) const;
    void ShowPose(int piece, Pose pose);
    void Check();
    void Complete();
    void Skip();

    bool isComplete_ = false;
};

}  // namespace lantern
