// Puzzle 26, the turntable of ten pieces (see MiniGame26.h).
#include "minigames/MiniGame26.h"
#include "minigames/MiniGame26Facts.h"

#include <limits>
#include <string>

#include "audio/AudioManager.h"
#include "events/EventManager.h"
#include "minigames/PuzzleKit.h"
#include "platform/input/DragRotation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace lantern {

using namespace facts::minigame26;

namespace {
constexpr glm::vec2 kArrival{arrival::x, arrival::y};

// An object without a renderer counts as empty too, so a caller that finds a place not empty knows
// there is a picture to move.
bool Empty(GameObject* o) {
    SpriteRenderer* r = puzzle::Renderer(o);
    return !r || !r->sprite;
}

// Moves a tag from one place to another: the picture, and the rotation it hangs at in the world.
void MoveTag(GameObject* from, GameObject* to) {
    SpriteRenderer* source = puzzle::Renderer(from);
    SpriteRenderer* target = puzzle::Renderer(to);
    if (!source || !target) return;
    target->sprite = source->sprite;
    source->sprite = nullptr;
    to->SetRotation(from->rotation());
}
}  // namespace

void MiniGame26::Bind(FieldBinder<MiniGame26>& b) {
    b.Field("turntable", &MiniGame26::turntable);
    b.Field("hole", &MiniGame26::hole);
    b.Field("photo", &MiniGame26::photo);
    b.Field("sprites", &MiniGame26::sprites);
    b.Field("skipBtn", &MiniGame26::skipBtn);
    b.Field("exitBtn", &MiniGame26::exitBtn);
}

GameObject* MiniGame26::Slot(int k) const {
    return turntable && k >= 0 && k < kSlots && k < turntable->childCount() ? turntable->GetChild(k)
                                                                            : nullptr;
}

GameObject* MiniGame26::Hole(int k) const {
    return hole && k >= 0 && k < kHoles && k < hole->childCount() ? hole->GetChild(k) : nullptr;
}

// Climbs from the hit object to the direct child of group that contains it. A hit outside the
// group, or on a child at or past count, gives -1.
int MiniGame26::ChildIndexUnder(GameObject* hit, GameObject* group, int count) {
    if (!group) return -1;
    for (GameObject* o = hit; o; o = o->parent())
        if (o->parent() == group) {
            const int k = o->GetSiblingIndex();
            return k < count ? k : -1;
        }
    return -1;
}

void MiniGame26::Start() {
    puzzle::OnClick(exitBtn.get(), [this] {
        // The exit is refused while the table is being turned and during the solved sequence.
        if (!isRun) puzzle::HostExit(*this);
    });
    puzzle::OnClick(skipBtn.get(), [this] { Skip(); });
    if (skipBtn) skipBtn->SetActive(puzzle::Switch(switches::unlocked));
    if (!puzzle::Switch(switches::told)) {
        puzzle::SetSwitch(switches::told, true);
        puzzle::Dialog(groups::told);
    }
    if (skipBtn && skipBtn->childCount() > 0) skipBtn->GetChild(0)->SetActive(false);
    canSkip = true;
    // MoveTag() changes the slots' rotations during play, so the starting angles are kept here for
    // Skip() to restore.
    for (int k = 0; k < kSlots; ++k)
        if (GameObject* s = Slot(k)) slotAngles_[k] = s->localEulerZ();
}

// Returns the slot nearest to the hole in the world, comparing squared distances since only their
// order matters. There is no distance limit, so -1 comes back only without the hole or without any
// slot. The answer means "in front of the hole" only when the table rests on a snapped step.
int MiniGame26::AlignedSlot(int holeIndex) const {
    GameObject* h = Hole(holeIndex);
    if (!h) return -1;
    const glm::vec2 at(h->position());
    int nearest = -1;
    float best = std::numeric_limits<float>::max();
    for (int k = 0; k < kSlots; ++k) {
        GameObject* s = Slot(k);
        if (!s) continue;
        const glm::vec2 d = glm::vec2(s->position()) - at;
        const float distance = glm::dot(d, d);
        if (distance < best) {
            best = distance;
            nearest = k;
        }
    }
    return nearest;
}

void MiniGame26::OnPointerClick(const PointerEventData& e) {
    if (!puzzle::Switch(switches::unlocked)) {
        puzzle::Dialog(groups::locked);
        return;
    }
    // isRun is also set during a drag, so tags change places only while the table is at rest.
    if (isRun) return;
    const int slot = ChildIndexUnder(e.hit.get(), turntable.get(), kSlots);
    const int peg = ChildIndexUnder(e.hit.get(), hole.get(), kHoles);
    if (slot >= 0) {
        for (int h = 0; h < kHoles; ++h) {
            if (AlignedSlot(h) != slot) continue;
            // A tag moves only from a full slot to an empty hole, since MoveTag() would otherwise
            // wipe out the tag already there.
            if (Empty(Slot(slot)) || !Empty(Hole(h))) return;
            MoveTag(Slot(slot), Hole(h));
            break;
        }
    } else if (peg >= 0 && !Empty(Hole(peg))) {
        const int aligned = AlignedSlot(peg);
        if (aligned >= 0 && Empty(Slot(aligned))) MoveTag(Hole(peg), Slot(aligned));
    }
    puzzle::PlaySE("效果音5");
    Check();
}

void MiniGame26::OnBeginDrag(const PointerEventData& e) {
    if (!puzzle::Switch(switches::unlocked)) {
        puzzle::Dialog(groups::locked);
        return;
    }
    // A drag during the solved sequence would end it early and open the exit.
    if (isRun || !turntable) return;
    GameObject* hit = e.hit.get();
    if (hit == turntable.get() || ChildIndexUnder(hit, turntable.get(), kSlots) >= 0) {
        // isRun locks the exit and the taps, while turning_ marks that this drag began on the
        // table. OnDrag() and OnEndDrag() go by turning_ and so ignore drags that began elsewhere.
        isRun = true;
        turning_ = true;
    }
}

void MiniGame26::OnDrag(const PointerEventData& e) {
    if (!turning_ || !turntable) return;
    const glm::vec2 centre = PointerEvents::WorldToScreen(gameObject()->position());
    const glm::vec2 toCentre = centre - e.position;
    // The vector runs from the pointer to the centre, so moving the pointer by delta changes it by
    // minus delta. With the centre at (100, 100), the pointer at (100, 0) and a delta of (10, 0),
    // it swings from (0, 100) to (-10, 100), about 5.7 degrees.
    turntable->SetLocalEulerZ(turntable->localEulerZ() +
                              DragRotation::TurnBetween(toCentre, toCentre - e.delta));
}

void MiniGame26::OnEndDrag(const PointerEventData&) {
    if (!turning_) return;
    turning_ = false;
    if (turntable)
        turntable->SetLocalEulerZ(
            DragRotation::SnapToStep(turntable->localEulerZ(), kSnapDegrees, kSnapDegrees / 2));
    // Gives back the lock taken when the drag began, unless the puzzle is already complete. The
    // check comes after the snap because IsSolved() reads the angle at which the table rests.
    isRun = complete_;
    Check();
}

// The order is read as a ring starting at the slot that holds "1", so it does not matter which
// slot that is. With ten slots and "1" in slot 7, answer[3] is compared with slot (7 + 3) % 10 =
// 0. That first slot must also stand within the permitted world angles, both ends included. The
// plain comparison needs a range that does not cross zero.
bool MiniGame26::IsSolved() const {
    int first = -1;
    for (int k = 0; k < kSlots && first < 0; ++k)
        if (GameObject* s = Slot(k); s && puzzle::SpriteName(s) == "1") first = k;
    if (first < 0) return false;
    for (int i = 0; i < kSlots; ++i)
        if (puzzle::SpriteName(Slot((first + i) % kSlots)) != std::to_string(answer[i]))
            return false;
    const float angle = DragRotation::Wrap360(Slot(first)->eulerZ());
    return angle >= kLowestAngle && angle <= kHighestAngle;
}

void MiniGame26::Check() {
    if (!complete_ && IsSolved()) Complete();
}

// Reached from Check() and from Skip(). Both flags are set before the photo starts to fade in, so
// taps, drags and the exit stay locked until Leave(), which runs after the closing dialog.
void MiniGame26::Complete() {
    if (complete_) return;
    complete_ = true;
    isRun = true;
    if (skipBtn) skipBtn->SetActive(false);
    puzzle::PlaySE("魔王魂7");
    puzzle::Fade(photo.get(), 1.0f, kPhotoSeconds)->OnComplete(puzzle::WhileAlive(this, [this] {
        puzzle::Dialog(groups::solved, puzzle::WhileAlive(this, [this] { Leave(); }));
    }));
}

void MiniGame26::Leave() {
    puzzle::LostItem(items::negative, true);
    puzzle::SetSwitch(switches::solved, true);
    puzzle::SetSwitch(switches::officeOpen, true);
    if (EventManager* events = puzzle::Events()) events->SwitchMap({{arrival::map, kArrival}});
    // Only the lock is lifted; complete_ stays true, so Check() cannot start the ending again.
    isRun = false;
    if (AudioManager* audio = AudioManager::Instance()) audio->StopBGM();
}

void MiniGame26::Skip() {
    if (!canSkip || complete_) return;
    puzzle::ShowRewardAd(puzzle::WhileAlive(this, [this] {
        if (complete_) return;
        if (skipBtn) skipBtn->SetActive(false);
        // Ends a drag still in progress, so that neither its next movement nor its final snap can
        // alter the angle set below.
        turning_ = false;
        if (turntable) turntable->SetLocalEulerZ(kSkipAngle);
        for (int k = 0; k < kSlots; ++k) {
            GameObject* s = Slot(k);
            SpriteRenderer* r = puzzle::Renderer(s);
            if (!r || k >= static_cast<int>(sprites.size())) continue;
            r->sprite = sprites[k];
            // Puts back the starting angle, because tags returned from a hole may have left the
            // slot turned.
            s->SetLocalEulerZ(slotAngles_[k]);
        }
        // Every tag is now drawn on the table, so one still hanging in a hole would be seen twice.
        if (hole) hole->SetActive(false);
        Complete();
        puzzle::ReportEvent("showAds_skip");
    }));
}

LANTERN_COMPONENT(MiniGame26)

}  // namespace lantern
