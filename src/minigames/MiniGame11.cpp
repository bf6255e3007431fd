// Puzzle 11, the wheel with the moon and the sun (see MiniGame11.h).
#include "minigames/MiniGame11.h"
#include "minigames/MiniGame11Facts.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

namespace lantern {

using namespace facts::minigame11;

namespace {
// Lets the player fill two sockets and answers the second filling with one long turn of the wheel.
// Start gives each unfilled socket a click handler; a filling click stores its switch and then
// calls TrySpin, which starts the Spin coroutine once both switches are on. Progress lives in the
// story switches, so a later visit rebuilds the picture from them in Start. During the turn a
// lease holds the story, which is also what keeps the exit button quiet.
constexpr int kTopSpeedFrame = 300;

GameObject* ChildOf(GameObject* object, int index) {
    return object && index < object->childCount() ? object->GetChild(index) : nullptr;
}
}  // namespace

void MiniGame11::Bind(FieldBinder<MiniGame11>& b) {
    b.Field("gossip", &MiniGame11::gossip);
    b.Field("moon", &MiniGame11::moon);
    b.Field("sun", &MiniGame11::sun);
    b.Field("knife", &MiniGame11::knife);
    b.Field("poster", &MiniGame11::poster);
    b.Field("posterPage", &MiniGame11::posterPage);
    b.Field("exitBtn", &MiniGame11::exitBtn);
}

bool MiniGame11::Busy() const {
    return puzzle::StoryBusy();
}

bool MiniGame11::BothPlaced() const {
    return puzzle::Switch(switches::moonPlaced) && puzzle::Switch(switches::sunPlaced);
}

void MiniGame11::Start() {
    puzzle::OnClick(exitBtn.get(), [this] {
        if (!Busy()) puzzle::HostExit(*this);
    });
    SetUpSocket(moon, switches::moonPlaced, items::moon);
    SetUpSocket(sun, switches::sunPlaced, items::sun);

    puzzle::OnClick(poster.get(), [this] {
        if (Busy()) return;
        // Asked at the click rather than in Start, so the poster opens in the same visit in which
        // the second piece goes in.
        if (BothPlaced()) {
            if (posterPage) posterPage->SetActive(true);
        } else {
            puzzle::Dialog(groups::posterLocked);
        }
    });
    puzzle::OnClick(posterPage.get(), [this] {
        puzzle::Dialog(groups::poster, puzzle::WhileAlive(this, [this] {
                           if (posterPage) posterPage->SetActive(false);
                           puzzle::SetSwitch(switches::posterRead, true);
                       }));
    });

    GameObject* firstLook = ChildOf(gossip.get(), 0);
    puzzle::OnClick(firstLook, [this] {
        if (!BothPlaced()) puzzle::Dialog(groups::emptySockets);
    });
    if (BothPlaced()) {
        if (firstLook) firstLook->SetActive(false);
        // The spin has already turned the wheel to its second look; without this the wheel would
        // be missing from the picture on every later visit.
        puzzle::SetAlpha(gossip.get(), 1.0f);
    }
}

void MiniGame11::OnDestroy() {
    runEvent_.Release();
}

void MiniGame11::SetUpSocket(const Ref<GameObject>& socket, int placedSwitch, int item) {
    if (!socket) return;
    // A socket filled on an earlier visit is only made visible and gets no handler, so reopening
    // the puzzle never starts the spin.
    if (puzzle::Switch(placedSwitch)) {
        if (SpriteRenderer* r = puzzle::Renderer(socket.get())) r->color = Color::White();
        return;
    }
    Ref<GameObject> target = socket;
    puzzle::OnClick(socket.get(), [this, target, placedSwitch, item] {
        // The handler stays attached after the socket is filled, so the switch is tested again
        // here; otherwise a second click could take the item twice.
        if (puzzle::Switch(placedSwitch) || puzzle::SelectedItem() != item) return;
        puzzle::PlaySE("效果音5");
        puzzle::LostItem(item, false);
        // Must come before TrySpin, which reads this switch through BothPlaced.
        puzzle::SetSwitch(placedSwitch, true);
        puzzle::Fade(target.get(), 1.0f, 1.0f);
        TrySpin();
    });
}

void MiniGame11::TrySpin() {
    if (spinning_ || !BothPlaced()) return;
    spinning_ = true;
    StartCoroutine(Spin());
}

Task MiniGame11::Spin() {
    runEvent_ = puzzle::Hold(LeaseKind::RunEvent, "谜题11");
    puzzle::CloseBag();
    co_await Wait{1.0f};
    // The speed gains 1 at frames 0, 10 and so on to 290, peaking at 30 degrees per frame, and is
    // back to 0 at frame 590. That makes 4650 + 4350 = 9000 degrees, exactly 25 turns, so the
    // wheel ends at the angle it started from.
    rotateSpeed = 0;
    i = 0;
    while (true) {
        co_await EndOfFrame{};
        if (i < kTopSpeedFrame) {
            if (i % 10 == 0) rotateSpeed += 1;
        } else if (i == kTopSpeedFrame) {
            puzzle::PlaySE("魔王魂4");
            puzzle::Fade(gossip.get(), 1.0f, 2.0f);
            GameObject* firstLook = ChildOf(gossip.get(), 0);
            puzzle::Fade(firstLook, 0.0f, 2.0f);
            puzzle::Fade(ChildOf(firstLook, 0), 0.0f, 2.0f);
            puzzle::Fade(ChildOf(firstLook, 1), 0.0f, 2.0f);
            // Frame 300 is the first slowing step too. Without it the last 300 frames would each
            // turn one degree more and the wheel would end 300 degrees further on.
            rotateSpeed -= 1;
        } else if (i % 10 == 0) {
            rotateSpeed -= 1;
        }
        if (gossip) gossip->SetLocalEulerZ(gossip->localEulerZ() - static_cast<float>(rotateSpeed));
        i += 1;
        if (i == kSpinFrames) {
            // The story has to be given back first, since a dialog is refused while the story is
            // held.
            runEvent_.Release();
            spinning_ = false;
            puzzle::Dialog(groups::spin);
            puzzle::SetSwitch(switches::spinDone, true);
            co_return;
        }
    }
}

LANTERN_COMPONENT(MiniGame11)

}  // namespace lantern
