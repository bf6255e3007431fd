// Puzzle 8, the cricket and the centipede (see MiniGame8.h).
#include "minigames/MiniGame8.h"
#include "minigames/MiniGame8Facts.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

namespace lantern {

using namespace facts::minigame8;

namespace {

// Start rebuilds the picture from the story switches, so a reopened puzzle shows what was already
// placed or taken. Clicks then trade items, set those switches and play tween sequences. The two
// long sequences hold an AutoPlot lease, and Blocked turns away clicks, the exit button's
// included, until the closing callback releases it. The centipede's sway is a separate coroutine
// that takes no lease, so it can be cut short and restarted.
GameObject* ChildOf(const Ref<GameObject>& object, int index) {
    return object && index < object->childCount() ? object->GetChild(index) : nullptr;
}
}  // namespace

void MiniGame8::Bind(FieldBinder<MiniGame8>& b) {
    b.Field("bg", &MiniGame8::bg);
    b.Field("cricket", &MiniGame8::cricket);
    b.Field("centipede", &MiniGame8::centipede);
    b.Field("vegetable", &MiniGame8::vegetable);
    b.Field("chopsticks", &MiniGame8::chopsticks);
    b.Field("range", &MiniGame8::range);
    b.Field("exitBtn", &MiniGame8::exitBtn);
}

// Without an event manager nothing is blocked. The flag is the manager's, not this puzzle's.
bool MiniGame8::Blocked() const {
    EventManager* events = puzzle::Events();
    return events && events->isAutoPlot;
}

void MiniGame8::Start() {
    puzzle::OnClick(exitBtn.get(), [this] {
        if (!Blocked()) puzzle::SelfClose(*this);
    });

    puzzle::OnClick(range.get(), [this] { PlaceVegetable(); });
    const bool placed = puzzle::Switch(switches::vegetablePlaced);
    if (placed && cricket) {
        if (puzzle::Switch(switches::cricketTaken)) {
            cricket->SetActive(false);
        } else {
            glm::vec3 p = cricket->localPosition();
            // The same offset at which PlaceVegetable's last hop ends, so the cricket waits in the
            // same place after reopening. Before the vegetable is placed, the cricket has no click
            // handler at all.
            cricket->SetLocalPosition({p.x + kCricketWaitDx, p.y, p.z});
            puzzle::OnClick(cricket.get(), [this] { TakeCricket(); });
        }
    }
    // The unplaced vegetable stays active but transparent, ready for PlaceVegetable to fade in.
    const float a = placed ? 1.0f : 0.0f;
    SpriteRenderer* vegetableSprite = puzzle::Renderer(vegetable.get());
    SpriteRenderer* vegetablePart = puzzle::Renderer(ChildOf(vegetable, 0));
    if (puzzle::Switch(switches::darkened)) {
        const float grey = 100.0f / 255.0f;
        // Only the colour is darkened, to 100 / 255, about 0.39; the alpha still follows whether
        // the vegetable is placed.
        if (vegetableSprite) vegetableSprite->color = Color(grey, grey, grey, a);
        if (vegetablePart) vegetablePart->color = Color(0.0f, 0.0f, 0.0f, a);
        if (SpriteRenderer* back = puzzle::Renderer(bg.get()))
            back->color = Color(grey, grey, grey, 1.0f);
    } else {
        if (vegetableSprite) vegetableSprite->color = Color(1.0f, 1.0f, 1.0f, a);
        if (vegetablePart) vegetablePart->color = Color(1.0f, 1.0f, 1.0f, a);
    }

    // Read before any sway can mirror the sprite, so StopSway has a true resting side to return
    // to.
    if (SpriteRenderer* r = puzzle::Renderer(centipede.get())) restFlip_ = r->flipX;
    puzzle::OnClick(centipede.get(), [this] { TouchCentipede(); });
    if (centipede && puzzle::Switch(switches::centipedeTaken)) centipede->SetActive(false);
}

// If the scene goes in the middle of a sequence, the closing callback can't be relied on to
// release the hold.
void MiniGame8::OnDestroy() {
    autoPlot_.Release();
}

void MiniGame8::PlaceVegetable() {
    if (Blocked() || puzzle::Switch(switches::vegetablePlaced)) return;
    if (puzzle::SelectedItem() != items::vegetable) {
        puzzle::Dialog(groups::notAVegetable);
        return;
    }
    puzzle::LostItem(items::vegetable, true);
    // Set before the animation, so the vegetable counts as placed even if the scene goes before
    // the sequence ends.
    puzzle::SetSwitch(switches::vegetablePlaced, true);
    // Raised at once rather than when the first fade starts, so no click slips in between.
    autoPlot_ = puzzle::Hold(LeaseKind::AutoPlot, "谜题8");

    auto seq = Tweens::Sequence();
    seq->SetTarget(this);
    // The second fade goes from 1 to 1 and so only waits a second. With the two hops of 1.5 and
    // 0.8 seconds the sequence takes 4.3 seconds, or 2 without a cricket.
    seq->Append(puzzle::Fade(vegetable.get(), 1.0f, 1.0f))
        ->Join(puzzle::Fade(ChildOf(vegetable, 0), 1.0f, 1.0f))
        ->Append(puzzle::Fade(vegetable.get(), 1.0f, 1.0f));
    if (cricket) {
        // Read while the cricket is still at its starting place; the points of both hops, apart
        // from the vegetable's own, are offsets from it.
        const glm::vec3 p = cricket->localPosition();
        seq->Append(Tweens::LocalPath(cricket.get(),
                                      {glm::vec3(p.x + 2.5f, p.y + 1.5f, 0.0f), kVegetablePos},
                                      1.5f, PathType::CatmullRom))
            ->Append(Tweens::LocalPath(cricket.get(),
                                       {glm::vec3(p.x + 8.0f, p.y + 2.5f, 0.0f),
                                        glm::vec3(p.x + kCricketWaitDx, p.y, 0.0f)},
                                       0.8f, PathType::CatmullRom));
    }
    // Only now can the cricket be clicked, when it has landed and the hold is gone.
    seq->AppendCallback([this] {
        autoPlot_.Release();
        puzzle::OnClick(cricket.get(), [this] { TakeCricket(); });
    });
}

// Reached only once the vegetable is placed, as the handler isn't attached earlier. Hiding the
// cricket ends its clicks, and the switch keeps it hidden on reopening.
void MiniGame8::TakeCricket() {
    if (Blocked()) return;
    puzzle::GetItem(items::cricket);
    puzzle::SetSwitch(switches::cricketTaken, true);
    if (cricket) cricket->SetActive(false);
}

void MiniGame8::StopSway() {
    if (!swaying_) return;
    StopCoroutine(sway_);
    swaying_ = false;
    // A sway cut after an odd number of flips, say at 0.3 seconds after one, would leave the
    // sprite mirrored.
    if (SpriteRenderer* r = puzzle::Renderer(centipede.get())) r->flipX = restFlip_;
}

// Four flips, 0.2 seconds apart, bring the sprite back to its resting side after 0.8 seconds. The
// flag is then cleared, so StopSway leaves the finished coroutine alone.
Task MiniGame8::Sway() {
    for (int i = 0; i < 4; ++i) {
        co_await Wait{0.2f};
        if (SpriteRenderer* r = puzzle::Renderer(centipede.get())) r->flipX = !r->flipX;
    }
    swaying_ = false;
}

void MiniGame8::TouchCentipede() {
    if (Blocked()) return;
    if (puzzle::SelectedItem() != items::chopsticks) {
        puzzle::Dialog(groups::centipede);
        // Ends a sway still running from the last touch; two at once would flip against each
        // other.
        StopSway();
        swaying_ = true;
        sway_ = StartCoroutine(Sway());
        return;
    }
    // The centipede must be still and the right way round before the chopsticks close on it.
    StopSway();
    autoPlot_ = puzzle::Hold(LeaseKind::AutoPlot, "谜题8");
    puzzle::CloseBag();
    GameObject* stick0 = ChildOf(chopsticks, 0);
    GameObject* stick1 = ChildOf(chopsticks, 1);
    auto seq = Tweens::Sequence();
    seq->SetTarget(this);
    // Sticks fade in, move to the pinch point, close and fade out: 0.8 + 1 + 0.3 + 0.8 = 2.9
    // seconds when both are there.
    seq->Append(puzzle::Fade(stick0, 1.0f, 0.8f))->Join(puzzle::Fade(stick1, 1.0f, 0.8f));
    if (chopsticks) seq->Append(Tweens::LocalMove(chopsticks.get(), kPinchPos, 1.0f));
    if (stick0) seq->Append(Tweens::LocalRotate(stick0, glm::vec3(0.0f), 0.3f));
    if (stick1) seq->Join(Tweens::LocalRotate(stick1, glm::vec3(0.0f), 0.3f));
    seq->Append(puzzle::Fade(stick0, 0.0f, 0.8f))->Join(puzzle::Fade(stick1, 0.0f, 0.8f));
    // The trade waits for the end: until this runs, the player still has the chopsticks and the
    // centipede isn't taken.
    seq->AppendCallback([this] {
        autoPlot_.Release();
        if (centipede) centipede->SetActive(false);
        puzzle::LostItem(items::chopsticks, true);
        puzzle::GetItem(items::centipede);
        puzzle::SetSwitch(switches::centipedeTaken, true);
    });
}

LANTERN_COMPONENT(MiniGame8)

}  // namespace lantern
