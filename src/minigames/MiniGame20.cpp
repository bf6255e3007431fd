// Puzzle 20, the rusted combination lock (see MiniGame20.h).
#include "minigames/MiniGame20.h"
#include "minigames/MiniGame20Facts.h"

#include "events/EventManager.h"
#include "minigames/PuzzleKit.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace lantern {

using namespace facts::minigame20;

namespace {
// Takes the player from a rusted lock to the photo behind it. Oil used on the rust fades it out, a
// further click there brings up the lock head, and each wheel click steps one number and runs
// Check, which opens the lock and fades in the bag and photo. Switches record each stage as it is
// reached, and Start rebuilds the scene from them. Both fades hold the AutoPlot lease, while
// Blocked turns away exit and photo clicks during automatic plot.
constexpr const char* kHolder = "谜题20";

GameObject* Wheel(const Ref<GameObject>& lockHead, int i) {
    return lockHead && i >= 0 && i < lockHead->childCount() ? lockHead->GetChild(i) : nullptr;
}

bool IsShown(const Ref<GameObject>& object) {
    return object && object->activeSelf();
}
}  // namespace

void MiniGame20::Bind(FieldBinder<MiniGame20>& b) {
    b.Field("background", &MiniGame20::background);
    b.Field("rust", &MiniGame20::rust);
    b.Field("lockHead", &MiniGame20::lockHead);
    b.Field("numberSprites", &MiniGame20::numberSprites);
    b.Field("bag", &MiniGame20::bag);
    b.Field("photo", &MiniGame20::photo);
    b.Field("exitBtn", &MiniGame20::exitBtn);
}

void MiniGame20::Start() {
    puzzle::OnClick(exitBtn.get(), [this] { Exit(); });
    puzzle::OnClick(rust.get(), [this] { ClickRust(); });
    // The rust is made transparent, not inactive, because its click handler is what opens the lock
    // head.
    if (puzzle::Switch(switches::rustOff))
        if (SpriteRenderer* r = puzzle::Renderer(rust.get()))
            r->color = Color(0.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < kWheels; ++i)
        puzzle::OnClick(Wheel(lockHead, i), [this, i] { TurnWheel(i); });
    puzzle::OnClick(photo.get(), [this] { ClickPhoto(); });
    if (puzzle::Switch(switches::lockOpen)) {
        if (lockHead) lockHead->SetActive(false);
        if (bag) bag->SetActive(true);
    }
    if (photo && puzzle::Switch(switches::photoTaken)) photo->SetActive(false);
}

void MiniGame20::OnDestroy() {
    // WhileAlive ties the fade callbacks to this puzzle, so a lease still held when it goes has to
    // be released here.
    autoPlot_.Release();
}

bool MiniGame20::Blocked() const {
    EventManager* events = puzzle::Events();
    return events && events->isAutoPlot;
}

void MiniGame20::Exit() {
    if (Blocked()) return;
    // With the lock head up, the exit button only closes it; the next press leaves the puzzle.
    if (IsShown(lockHead)) {
        lockHead->SetActive(false);
        return;
    }
    puzzle::HostExit(*this);
}

void MiniGame20::ClickRust() {
    if (puzzle::SelectedItem() == items::oil) {
        puzzle::PlaySE("滋滋");
        autoPlot_ = puzzle::Hold(LeaseKind::AutoPlot, kHolder);
        // The oil is spent and the switch set before the fade ends, so leaving halfway keeps the
        // result.
        puzzle::LostItem(items::oil, true);
        puzzle::SetSwitch(switches::rustOff, true);
        puzzle::Fade(rust.get(), 0.0f, kRustSeconds)->OnComplete(puzzle::WhileAlive(this, [this] {
            puzzle::Dialog(groups::rustGone);
            autoPlot_.Release();
        }));
        return;
    }
    if (Blocked()) return;
    if (puzzle::Switch(switches::rustOff)) {
        if (lockHead) lockHead->SetActive(true);
    } else {
        puzzle::Dialog(groups::rusted);
    }
}

// Finds a wheel's number by comparing sprite names, so numberSprites must run in counting order
// with distinct names. Gives -1 when the wheel, its sprite or a match is missing.
int MiniGame20::Shown(int i) const {
    SpriteRenderer* r = puzzle::Renderer(Wheel(lockHead, i));
    if (!r || !r->sprite) return -1;
    for (int k = 0; k < static_cast<int>(numberSprites.size()); ++k)
        if (numberSprites[k] && numberSprites[k]->name == r->sprite->name) return k;
    return -1;
}

void MiniGame20::TurnWheel(int i) {
    const int k = Shown(i);
    if (k < 0) return;
    // Wraps after the last sprite: with ten of them, 9 gives (9 + 1) % 10 = 0. A `k` of 0 or more
    // also proves that the list is not empty and the renderer exists.
    const int next = (k + 1) % static_cast<int>(numberSprites.size());
    puzzle::Renderer(Wheel(lockHead, i))->sprite = numberSprites[next];
    Check();
}

void MiniGame20::Check() {
    puzzle::PlaySE("效果音15");
    for (int i = 0; i < kWheels; ++i)
        if (Shown(i) != password[i]) return;
    // The right numbers alone do nothing until boardSolved is on. If they were set earlier, the
    // lock opens only when a later turn brings them up again.
    if (!puzzle::Switch(switches::boardSolved)) return;
    autoPlot_ = puzzle::Hold(LeaseKind::AutoPlot, kHolder);
    puzzle::SetSwitch(switches::lockOpen, true);
    puzzle::SetSwitch(switches::opened, true);
    if (lockHead) lockHead->SetActive(false);
    if (bag) bag->SetActive(true);
    puzzle::SetAlpha(bag.get(), 0.0f);
    puzzle::Fade(bag.get(), 1.0f, kOpenSeconds);
    puzzle::SetAlpha(photo.get(), 0.0f);
    puzzle::Fade(photo.get(), 1.0f, kOpenSeconds)->OnComplete(puzzle::WhileAlive(this, [this] {
        autoPlot_.Release();
    }));
}

// The trade is made even when the puzzle has gone before the dialog ends, so the photo is never
// lost; only hiding the picture needs the puzzle.
void MiniGame20::ClickPhoto() {
    if (Blocked()) return;
    // The callback holds its own Ref instead of `this`, so it can run after the puzzle is gone.
    Ref<GameObject> picture = photo;
    puzzle::Dialog(groups::photo, [picture] {
        if (picture) picture->SetActive(false);
        puzzle::GetItem(items::photo);
        puzzle::LostItem(items::prize, true);
        puzzle::SetSwitch(switches::photoTaken, true);
    });
}

LANTERN_COMPONENT(MiniGame20)

}  // namespace lantern
