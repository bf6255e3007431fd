// Puzzle 2, the bolted box.
#include "minigames/MiniGame2.h"
#include "minigames/MiniGame2Facts.h"

#include <cmath>

#include "minigames/PuzzleKit.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/tween/Tweens.h"

namespace lantern {

using namespace facts::minigame2;

using namespace puzzle;

namespace {
// Runs the box from fitting the handles to taking the charm. TurnHandle counts the turn, looks up
// the bolts for that count and starts one tween per bolt; each tween ends in Check, which lets
// handles turn again and calls Complete once all bolts stand withdrawn. Bolt state is kept nowhere
// else: it is read back from the bolts' positions. Skipping and reopening an opened box bypass the
// handles and place the bolts with WithdrawAll.
constexpr int kBolts = 12;

// The bolts each turn slides: handles 0 and 1 by the parity of their turn count, handles 2 and 3
// by the count modulo 3.
const std::vector<int>& BoltsFor(int h, int count) {
    // `count` already includes the current turn, so column 1 is used first: handle 2 slides 8, 9,
    // 10 and 11 on its first turn, 8, 10 and 11 on its second, 9 alone on its third, then starts
    // over. `h` must be 0 to 3. No set holds bolts 0 and 5, so turning handles can finish the box
    // only if the scene places those two withdrawn.
    static const std::vector<int> table[4][3] = {
        {{2, 4, 6}, {1, 4}, {}},
        {{2, 7}, {3, 7}, {}},
        {{9}, {8, 9, 10, 11}, {8, 10, 11}},
        {{8, 9, 11}, {8, 9, 10}, {8, 10}},
    };
    return table[h][h < 2 ? count % 2 : count % 3];
}

bool Vertical(int bolt) {
    return bolt < 8;
}

// The shut and withdrawn coordinate of a bolt along its axis.
void BoltPositions(int bolt, float& shut, float& out) {
    // Opposite sides mirror each other, so only the sign differs: bolt 4 goes from y -1.97 to
    // -3.72, bolt 10 from x 2.84 to 6.41.
    if (bolt < 4) {
        shut = MiniGame2::kTopShut, out = MiniGame2::kTopOut;
    } else if (bolt < 8) {
        shut = -MiniGame2::kTopShut, out = -MiniGame2::kTopOut;
    } else if (bolt < 10) {
        shut = -MiniGame2::kSideShut, out = -MiniGame2::kSideOut;
    } else {
        shut = MiniGame2::kSideShut, out = MiniGame2::kSideOut;
    }
}

// Template positions are read from text, so positions are matched within a hair; tweens end
// exactly on them.
bool At(float value, float target) {
    return std::fabs(value - target) < 1e-4f;
}

float Axis(GameObject* bolt, int i) {
    return Vertical(i) ? bolt->localPosition().y : bolt->localPosition().x;
}

void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void MiniGame2::Bind(FieldBinder<MiniGame2>& b) {
    b.Field("wood", &MiniGame2::wood);
    b.Field("handle", &MiniGame2::handle);
    b.Field("box", &MiniGame2::box);
    b.Field("spell", &MiniGame2::spell);
    b.Field("exitBtn", &MiniGame2::exitBtn);
    b.Field("skipBtn", &MiniGame2::skipBtn);
}

void MiniGame2::Start() {
    if (Switch(switches::fitted)) {
        Show(handle.get(), true);
        if (Switch(switches::open)) {
            Show(skipBtn.get(), false);
            WithdrawAll();
            // With inBox still on, the charm was left behind, and Complete makes it takeable
            // again; otherwise the box is shown open and empty.
            if (Switch(switches::inBox)) {
                Complete();
            } else {
                OpenLid();
                Show(spell.get(), false);
            }
        } else {
            Show(skipBtn.get(), true);
        }
    } else {
        Show(handle.get(), false);
        Show(skipBtn.get(), false);
    }
    // Handles get their click handlers even while hidden, so fitting them later only has to show
    // them. Each also gets a turn counter starting at 0.
    if (GameObject* handles = handle.get()) {
        for (int h = 0; h < handles->childCount(); ++h) {
            OnClick(handles->GetChild(h), [this, h] {
                if (!Switch(switches::open)) TurnHandle(h);
            });
            clickList.push_back(0);
        }
    }
    OnClick(exitBtn.get(), [this] { SelfClose(*this); });
    OnClick(box.get(), [this] { UseItemOnBox(); });
    OnClick(skipBtn.get(), [this] { Skip(); });
}

bool MiniGame2::IsWithdrawn(int i) const {
    GameObject* bolt = wood ? wood->GetChild(i) : nullptr;
    // A missing bolt counts as not withdrawn, so Check cannot open the box without it.
    if (!bolt) return false;
    float shut, out;
    BoltPositions(i, shut, out);
    return At(Axis(bolt, i), out);
}

void MiniGame2::UseItemOnBox() {
    if (Switch(switches::fitted)) return;
    if (SelectedItem() != items::handles) {
        Dialog(groups::wrongItem);
        return;
    }
    SetSwitch(switches::fitted, true);
    LostItem(items::handles, true);
    Show(handle.get(), true);
    Show(skipBtn.get(), true);
}

void MiniGame2::TurnHandle(int h) {
    if (isMove || h >= static_cast<int>(clickList.size())) return;
    GameObject* turned = handle->GetChild(h);
    if (!turned) return;
    PlaySE("效果音9");
    isMove = true;
    glm::vec3 s = turned->localScale();
    if (h < 2)
        s.x = -s.x;
    else
        s.y = -s.y;
    turned->SetLocalScale(s);
    const int count = ++clickList[h];
    bool moved = false;
    // SlideBolt stands first in the `||` so that every bolt of the set slides; the other way
    // round, the first success would short-circuit the rest.
    for (int bolt : BoltsFor(h, count)) moved = SlideBolt(bolt) || moved;
    if (SpriteRenderer* r = turned->GetComponent<SpriteRenderer>()) r->flipX = !r->flipX;
    // A crank turns once round while its bolts slide.
    Tweens::Kill(turned, true);
    // Aims 360 degrees below the current angle, say from 30 to -330, so the crank ends as it
    // began. FastBeyond360 makes the tween go all the way round instead of taking the shortest
    // path, which would be no movement.
    Tweens::LocalRotate(turned, turned->localEulerZ() - 360.0f, kSlideSeconds,
                        RotateMode::FastBeyond360)
        ->SetEase(Ease::Linear);
    // Without a bolt on the move no tween would end the turn.
    if (!moved) Check();
}

bool MiniGame2::SlideBolt(int i) {
    GameObject* bolt = wood ? wood->GetChild(i) : nullptr;
    if (!bolt) return false;
    float shut, out;
    BoltPositions(i, shut, out);
    const float at = Axis(bolt, i);
    float to;
    if (At(at, shut)) {
        to = out;
    } else if (At(at, out)) {
        to = shut;
    } else {
        Log::Line("插销", i, "不在两个位置上");
        return false;
    }
    auto tween = Vertical(i) ? Tweens::LocalMoveY(bolt, to, kSlideSeconds)
                             : Tweens::LocalMoveX(bolt, to, kSlideSeconds);
    tween->SetEase(Ease::Linear)->OnComplete([this] { Check(); });
    return true;
}

// Runs once per finished bolt, so up to four times a turn. The first call already clears isMove;
// the test passes only when the last bolt has arrived.
void MiniGame2::Check() {
    isMove = false;
    for (int i = 0; i < kBolts; ++i)
        if (!IsWithdrawn(i)) return;
    Complete();
}

void MiniGame2::Complete() {
    // Check, Start and Skip all lead here; the guard keeps the charm's click handler from being
    // added twice.
    if (complete_) return;
    complete_ = true;
    Show(skipBtn.get(), false);
    SetSwitch(switches::open, true);
    if (GameObject* body = box.get())
        for (Collider2D* c : body->GetComponents<Collider2D>()) c->SetEnabled(false);
    OpenLid();
    if (GameObject* charm = spell.get())
        for (Collider2D* c : charm->GetComponents<Collider2D>()) c->SetEnabled(true);
    OnClick(spell.get(), [this] { TakeCharm(); });
}

void MiniGame2::WithdrawAll() {
    if (!wood) return;
    for (int i = 0; i < kBolts; ++i) {
        GameObject* bolt = wood->GetChild(i);
        if (!bolt) continue;
        // A slide still running would otherwise go on moving the bolt away from the position set
        // below.
        Tweens::Kill(bolt);
        float shut, out;
        BoltPositions(i, shut, out);
        glm::vec3 p = bolt->localPosition();
        (Vertical(i) ? p.y : p.x) = out;
        bolt->SetLocalPosition(p);
    }
}

void MiniGame2::OpenLid() {
    if (GameObject* body = box.get())
        if (GameObject* lid = body->Find("lid")) lid->SetActive(false);
}

void MiniGame2::TakeCharm() {
    SetSwitch(switches::inBox, false);
    SetSwitch(switches::taken, true);
    GetItem(items::charm);
    Show(spell.get(), false);
}

void MiniGame2::Skip() {
    if (isMove) return;
    ShowRewardAd(WhileAlive(this, [this] {
        Show(skipBtn.get(), false);
        // Complete does not look at the bolts itself, so they are withdrawn first to match the
        // opened box.
        WithdrawAll();
        Complete();
        ReportEvent("showAds_skip");
    }));
}

LANTERN_COMPONENT(MiniGame2);

}  // namespace lantern
