// Puzzle 24, the mirrored sliding tiles: the carved door of the inner chamber, sixteen panels in
// rows of four with two of them missing. Tapping a panel next to a gap slides it into the nearer
// gap and, at once, its mirror partner (the panel of the mirrored column of its row of four) into
// the other gap. The door answers only while the player holds the mirror-key (item 31). Every
// numbered panel in its place fills the gaps, lights the room behind with two candles and, after
// a dialog, the exit button leads into the chamber (map 42).
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "events/Lease.h"
#include "platform/input/PointerEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame24 : public Component, public IPointerClickHandler {
public:
    static constexpr int kTiles = 16;
    static constexpr int kGapA = 13;
    static constexpr int kGapB = 14;
    // A panel this far (local units) from both gaps or farther does not move.
    static constexpr float kReach = 3.0f;
    static constexpr float kSlideSeconds = 0.2f;

    // The panels in rows of four; children 13 and 14 are the gaps (no collider, faded out). Each
    // sprite's name is the panel's number: it belongs on the place where child number - 1 starts.
    Ref<GameObject> box;
    // The lit room, shown on success.
    Ref<GameObject> bg2;
    // The candles; child 0 of each carries a point light.
    Ref<GameObject> candle1;
    Ref<GameObject> candle2;
    Ref<GameObject> skipBtn;
    Ref<GameObject> exitBtn;

    // The local position of every child of `box` at start-up: the board's places.
    std::vector<glm::vec3> posList;
    bool canSkip = false;

    // The panel that moves with `tile`: the one of the mirrored column of its row of four.
    static int MirrorPartner(int tile) { return tile + 3 - 2 * (tile % 4); }

    static void Bind(FieldBinder<MiniGame24>& b);

    void Start() override;
    void OnDestroy() override;
    void OnPointerClick(const PointerEventData& e) override;

    // Slides `tile` into the nearer gap and its partner into the other; false when it is not next
    // to a gap (or a slide still runs).
    bool Move(int tile);
    // The child of `box` standing exactly on place `place`, or null.
    GameObject* StandingOn(int place) const;
    bool IsMoving() const { return isMove_; }
    bool IsComplete() const { return isComplete_; }

private:
    bool HasBoard() const;
    int TileAt(glm::vec2 world) const;
    void Check();
    void PutInPlaces();
    void Skip();
    void Succeed();
    Task IESuccess();
    void Flicker(GameObject* candle);
    void Leave();

    Lease runEvent_;
    bool isMove_ = false;
    bool isComplete_ = false;
};

}  // namespace lantern
