// Puzzle 22, the paper rings and the sliding bar (see MiniGame22.h).
#include "minigames/MiniGame22.h"
#include "minigames/MiniGame22Facts.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "minigames/PuzzleKit.h"
#include "platform/input/DragRotation.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

namespace lantern {

using namespace facts::minigame22;

namespace {
constexpr int kMiddle = 1;
constexpr int kInner = 2;
constexpr int kLanternPiece = 0;
}  // namespace

void MiniGame22::Bind(FieldBinder<MiniGame22>& b) {
    b.Field("circle", &MiniGame22::circle);
    b.Field("wood", &MiniGame22::wood);
    b.Field("exitBtn", &MiniGame22::exitBtn);
    b.Field("skipBtn", &MiniGame22::skipBtn);
}

// Gives 30 + 0 = 30, 30 + 15 = 45 and 30 + 60 = 90 degrees for rings 0, 1 and 2.
float MiniGame22::StepOf(int i) {
    return 30.0f + 15.0f * static_cast<float>(i * i);
}

// An index of -1 gives null, which is how OnDrag ignores a drag that holds no ring.
GameObject* MiniGame22::Ring(int i) const {
    return circle && i >= 0 && i < circle->childCount() ? circle->GetChild(i) : nullptr;
}

void MiniGame22::Start() {
    puzzle::OnClick(wood.get(), [this] { ClickWood(); });
    puzzle::OnClick(exitBtn.get(), [this] { puzzle::HostExit(*this); });
    puzzle::OnClick(skipBtn.get(), [this] { Skip(); });
    // Only the picture is restored here; Success is not run again, so a solved puzzle does not
    // repeat its dialogue or switches.
    if (puzzle::Switch(switches::solved)) Completed();
    if (skipBtn && skipBtn->childCount() > 0) skipBtn->GetChild(0)->SetActive(false);
    canSkip = true;
}

void MiniGame22::OnBeginDrag(const PointerEventData& e) {
    if (puzzle::Switch(switches::solved)) return;
    // Tried from the inner ring outwards, because the circle colliders lie inside one another and
    // a point on the inner ring is also within the outer ones. The test on n ends the search at
    // the first hit and keeps a ring that is already held.
    for (int i = kRings - 1; i >= 0 && n == -1; --i) {
        GameObject* ring = Ring(i);
        Collider2D* c = ring ? ring->GetComponent<Collider2D>() : nullptr;
        if (c && c->OverlapPoint(glm::vec2(e.worldPosition))) n = i;
    }
    // The ring turns from where it was pressed, so it keeps under the finger over the first
    // pixels a drag needs before it begins.
    lastPointer_ = e.pressPosition;
}

void MiniGame22::OnDrag(const PointerEventData& e) {
    GameObject* ring = Ring(n);
    Camera* camera = Camera::main();
    if (!ring || !camera) return;
    const glm::vec2 centre = camera->WorldToScreenPoint(gameObject()->position());
    // The turn is the angle the pointer swept around this object's screen position since the last
    // event, so lastPointer_ may move on only after it has been used here.
    const float turn = DragRotation::TurnOfDrag(centre, lastPointer_, e.position - lastPointer_);
    lastPointer_ = e.position;
    ring->SetLocalEulerZ(ring->localEulerZ() + turn);
}

// Every ring is snapped, not just the held one, so Check sees all of them on their steps. The last
// argument comes to 15, 22 and 45 for the three rings.
void MiniGame22::OnEndDrag(const PointerEventData&) {
    n = -1;
    for (int i = 0; i < kRings; ++i)
        if (GameObject* ring = Ring(i)) {
            const float s = StepOf(i);
            ring->SetLocalEulerZ(
                DragRotation::SnapToStep(ring->localEulerZ(), s, std::floor(s / 2)));
        }
    Check();
}

void MiniGame22::ClickWood() {
    if (puzzle::Switch(switches::solved) || n != -1 || !wood) return;
    const float x = wood->localPosition().x;
    // The exact comparison also serves as a lock: during a slide x lies between 4.5 and 6.0, so
    // neither branch runs and taps are ignored. Both rests are exact as floats; a new value that
    // is not what the tween ends on would leave the bar stuck.
    if (x == kBarLeft) {
        Tweens::LocalMoveX(wood.get(), kBarRight, kBarSeconds);
        JossPaperMove(true);
    } else if (x == kBarRight) {
        Tweens::LocalMoveX(wood.get(), kBarLeft, kBarSeconds);
        JossPaperMove(false);
    }
}

// Hidden pieces are collected as well, since they are the gaps the shown ones move into. With the
// centre at y = 1, a piece counts when its y lies between 0.36 and 0.56.
std::vector<GameObject*> MiniGame22::PiecesOnTheLine() const {
    std::vector<GameObject*> line;
    const float centreY = gameObject()->position().y;
    for (int i = 0; i < kRings; ++i)
        if (GameObject* ring = Ring(i))
            for (const auto& piece : ring->children()) {
                const float y = piece->position().y - centreY;
                if (y > kLineLow && y < kLineHigh) line.push_back(piece.get());
            }
    std::sort(line.begin(), line.end(),
              [](GameObject* a, GameObject* b) { return a->position().x < b->position().x; });
    return line;
}

// No piece moves; only the shown flags pass along the line, and the one at the end wraps round to
// the other side. Shown, hidden, hidden, shown becomes shown, shown, hidden, hidden to the right,
// and hidden, hidden, shown, shown to the left. The flags are all read before any is written, so
// none is overwritten too early.
void MiniGame22::JossPaperMove(bool right) {
    puzzle::PlaySE("移动");
    const std::vector<GameObject*> line = PiecesOnTheLine();
    if (!line.empty()) {
        std::vector<bool> shown;
        for (GameObject* piece : line) shown.push_back(piece->activeSelf());
        if (right)
            std::rotate(shown.rbegin(), shown.rbegin() + 1, shown.rend());
        else
            std::rotate(shown.begin(), shown.begin() + 1, shown.end());
        for (std::size_t k = 0; k < line.size(); ++k) line[k]->SetActive(shown[k]);
    }
    Check();
}

bool MiniGame22::IsSolved() const {
    GameObject* inner = Ring(kInner);
    GameObject* middle = Ring(kMiddle);
    if (!inner || !middle || inner->childCount() <= kLanternPiece ||
        !inner->GetChild(kLanternPiece)->activeSelf())
        return false;
    // The middle ring's angle picks which petals count, within one degree. At 180 the rest by 90
    // is 0, so the odd ones must show; at 135 it is 45 while the rest by 45 is 0, so the even ones
    // must. The other petals and the inner ring's own angle are not looked at.
    const float z = middle->localEulerZ();
    const float quarter = std::fmod(z, 90.0f);
    const float eighth = std::fmod(z, 45.0f);
    int first = 0;
    if (quarter < 1.0f || quarter > 89.0f)
        first = 1;
    else if (eighth < 1.0f || eighth > 44.0f)
        first = 0;
    else
        return false;
    for (int k = first; k < middle->childCount(); k += 2)
        if (!middle->GetChild(k)->activeSelf()) return false;
    return true;
}

void MiniGame22::Check() {
    // An opened loft is not opened again by a later drag's release.
    if (!puzzle::Switch(switches::solved) && IsSolved()) Success();
}

void MiniGame22::Success() {
    if (skipBtn) skipBtn->SetActive(false);
    puzzle::Dialog(groups::solved);
    puzzle::SetSwitch(switches::ringsWaiting, false);
    puzzle::SetSwitch(switches::loftShut, false);
    puzzle::SetSwitch(switches::loftOpen, true);
    puzzle::SetSwitch(switches::ladderDown, true);
    puzzle::SetSwitch(switches::dyeRoomDone, true);
    puzzle::SetSwitch(switches::solved, true);
    puzzle::SetSwitch(switches::loftLit, true);
    if (AudioManager* audio = AudioManager::Instance()) audio->StopBGM();
}

// Lays out the upright solution that IsSolved accepts, without touching a switch. Everything is
// hidden first, so pieces left over from play do not stay beside the lantern and the petals.
void MiniGame22::Completed() {
    for (int i = 0; i < kRings; ++i)
        if (GameObject* ring = Ring(i)) {
            ring->SetLocalEulerZ(0.0f);
            for (const auto& piece : ring->children()) piece->SetActive(false);
        }
    if (GameObject* inner = Ring(kInner); inner && inner->childCount() > kLanternPiece)
        inner->GetChild(kLanternPiece)->SetActive(true);
    if (GameObject* middle = Ring(kMiddle))
        for (int k = 1; k < middle->childCount(); k += 2) middle->GetChild(k)->SetActive(true);
    if (skipBtn) skipBtn->SetActive(false);
}

void MiniGame22::Skip() {
    if (!canSkip) return;
    puzzle::ShowRewardAd(puzzle::WhileAlive(this, [this] {
        // Read again because the rings may have been solved while the ad was on.
        if (puzzle::Switch(switches::solved)) return;
        Completed();
        Success();
        puzzle::ReportEvent("showAds_skip");
    }));
}

LANTERN_COMPONENT(MiniGame22)

}  // namespace lantern
