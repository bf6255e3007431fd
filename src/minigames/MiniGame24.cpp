// Puzzle 24, the mirrored sliding tiles (see MiniGame24.h).
#include "minigames/MiniGame24.h"
#include "minigames/MiniGame24Facts.h"

#include <string>

#include "audio/AudioManager.h"
#include "events/EventManager.h"
#include "minigames/PuzzleKit.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Light2D.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

namespace lantern {

using namespace facts::minigame24;

namespace {
constexpr glm::vec2 kArrival{arrival::x, arrival::y};
constexpr float kGapFadeSeconds = 1.0f;
constexpr float kRoomFadeSeconds = 3.0f;
constexpr float kFlickerFrom = 1.3f;
constexpr float kFlickerTo = 1.6f;
constexpr float kFlickerHalf = 0.4f;

// Positions given to panels and gaps pass through here, because StandingOn() compares all three
// coordinates and a leftover depth would make two equal places differ.
glm::vec3 Flat(glm::vec3 p) {
    return {p.x, p.y, 0.0f};
}
float Distance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a) - glm::vec2(b));
}
bool IsGap(int child) {
    return child == MiniGame24::kGapA || child == MiniGame24::kGapB;
}
}  // namespace

void MiniGame24::Bind(FieldBinder<MiniGame24>& b) {
    b.Field("box", &MiniGame24::box);
    b.Field("bg2", &MiniGame24::bg2);
    b.Field("candle1", &MiniGame24::candle1);
    b.Field("candle2", &MiniGame24::candle2);
    b.Field("skipBtn", &MiniGame24::skipBtn);
    b.Field("exitBtn", &MiniGame24::exitBtn);
}

// posList is filled by Start(), so this stays false until then. Once it is true, children and
// places 0 to 15 can be indexed without further range tests.
bool MiniGame24::HasBoard() const {
    return box && box->childCount() >= kTiles && static_cast<int>(posList.size()) >= kTiles;
}

void MiniGame24::Start() {
    puzzle::OnClick(exitBtn.get(), [this] { puzzle::HostExit(*this); });
    puzzle::OnClick(skipBtn.get(), [this] { Skip(); });

    if (!puzzle::Switch(switches::told)) {
        puzzle::Dialog(groups::door);
        puzzle::SetSwitch(switches::told, true);
    }

    const bool holdsKey = puzzle::Holds(items::mirrorKey);
    if (holdsKey)
        if (AudioManager* audio = AudioManager::Instance()) audio->StopBGM();
    if (skipBtn) skipBtn->SetActive(holdsKey);

    // The places are defined by where the children stand at start-up, so they must be recorded
    // before PutInPlaces() below moves anything.
    posList.clear();
    if (box)
        for (int i = 0; i < box->childCount(); ++i)
            posList.push_back(box->GetChild(i)->localPosition());

    // An opened door is drawn open: its panels in their places and the gaps filled.
    if (puzzle::Switch(switches::solved) && HasBoard()) {
        PutInPlaces();
        puzzle::SetAlpha(box->GetChild(kGapA), 1.0f);
        puzzle::SetAlpha(box->GetChild(kGapB), 1.0f);
        // This overrides the choice made from the key above: a solved door has nothing left to
        // skip.
        if (skipBtn) skipBtn->SetActive(false);
    }

    if (skipBtn && skipBtn->childCount() > 0) skipBtn->GetChild(0)->SetActive(false);
    canSkip = true;
}

void MiniGame24::OnDestroy() {
    // Destruction can come while IESuccess() is still waiting, before it reaches its own release,
    // so the lease is given back here as well.
    runEvent_.Release();
}

void MiniGame24::OnPointerClick(const PointerEventData& e) {
    if (puzzle::Switch(switches::solved) || isComplete_) return;
    if (!puzzle::Holds(items::mirrorKey)) {
        puzzle::Dialog(groups::noKey);
        return;
    }
    const int tile = TileAt(glm::vec2(e.worldPosition));
    if (tile >= 0) Move(tile);
}

int MiniGame24::TileAt(glm::vec2 world) const {
    if (!box) return -1;
    for (int i = 0; i < box->childCount() && i < kTiles; ++i) {
        // The gaps are left out so that a tap on one never reaches Move() as a panel.
        if (IsGap(i)) continue;
        auto* collider = box->GetChild(i)->GetComponent<BoxCollider2D>();
        if (collider && collider->enabled() && collider->OverlapPoint(world)) return i;
    }
    return -1;
}

// Measures the panel against both gaps and refuses it when neither is closer than kReach. The
// partner needs no distance test of its own, since it follows the tapped panel into the gap that
// is left. For example, tile 12 is in column 0, so its partner is 12 + 3 - 0 = 15, and tile 9
// pairs with 9 + 3 - 2 = 10. The gaps 13 and 14 pair with each other, so the partner of a panel is
// never a gap.
bool MiniGame24::Move(int tile) {
    if (isMove_ || isComplete_ || !HasBoard() || tile < 0 || tile >= kTiles || IsGap(tile))
        return false;
    GameObject* t = box->GetChild(tile);
    GameObject* gapA = box->GetChild(kGapA);
    GameObject* gapB = box->GetChild(kGapB);
    const float toA = Distance(t->localPosition(), gapA->localPosition());
    const float toB = Distance(t->localPosition(), gapB->localPosition());
    if (toA >= kReach && toB >= kReach) return false;
    // On equal distances the strict comparison picks gap B.
    GameObject* near = toA < toB ? gapA : gapB;
    GameObject* other = near == gapA ? gapB : gapA;
    GameObject* partner = box->GetChild(MirrorPartner(tile));

    // Where each of the four ends up; the gaps jump, the panels slide.
    const glm::vec3 tileTo = Flat(near->localPosition());
    const glm::vec3 partnerTo = Flat(other->localPosition());
    near->SetLocalPosition(Flat(t->localPosition()));
    other->SetLocalPosition(Flat(partner->localPosition()));

    // Blocks further moves until the callback below. A second slide started midway would read
    // positions between two places and hand them to the gaps.
    isMove_ = true;
    auto seq = Tweens::Sequence();
    seq->SetTarget(this);
    seq->Append(Tweens::LocalMove(t, tileTo, kSlideSeconds))
        ->Join(Tweens::LocalMove(partner, partnerTo, kSlideSeconds))
        ->AppendCallback([this, tile, tileTo, partnerTo] {
            // The exact targets are written once more because StandingOn() compares floats for
            // equality, and a tween ending a rounding error away would leave the panel on no place
            // at all.
            box->GetChild(tile)->SetLocalPosition(tileTo);
            box->GetChild(MirrorPartner(tile))->SetLocalPosition(partnerTo);
            isMove_ = false;
            Check();
        });
    return true;
}

// The match is exact, with no tolerance, so it is meaningful only while no panel is sliding. The
// first matching child in sibling order is returned, and a place outside posList gives null.
GameObject* MiniGame24::StandingOn(int place) const {
    if (!box || place < 0 || place >= static_cast<int>(posList.size())) return nullptr;
    for (int i = 0; i < box->childCount(); ++i) {
        GameObject* c = box->GetChild(i);
        if (c->localPosition() == Flat(posList[place])) return c;
    }
    return nullptr;
}

// Runs after each finished slide. The panel on place i must have the sprite named i + 1, so place
// 4 wants "5". Places 13 and 14 are passed over, being the gaps' own.
void MiniGame24::Check() {
    puzzle::PlaySE("效果音9");
    for (int i = 0; i < static_cast<int>(posList.size()); ++i) {
        if (IsGap(i)) continue;
        GameObject* c = StandingOn(i);
        if (c && puzzle::SpriteName(c) != std::to_string(i + 1)) return;
    }
    Succeed();
}

// Works from the sprite names rather than the present layout: a child named "5" goes to
// posList[4]. A child whose name is no place number stays where it is. Callers make sure box is
// set.
void MiniGame24::PutInPlaces() {
    for (int i = 0; i < box->childCount(); ++i) {
        GameObject* c = box->GetChild(i);
        const std::string name = puzzle::SpriteName(c);
        for (int place = 0; place < static_cast<int>(posList.size()); ++place)
            if (name == std::to_string(place + 1)) c->SetLocalPosition(Flat(posList[place]));
    }
}

void MiniGame24::Skip() {
    if (!canSkip || isComplete_) return;
    puzzle::ShowRewardAd(puzzle::WhileAlive(this, [this] {
        // Tested again because the ad takes time, and a slide that was already running may have
        // solved the board meanwhile.
        if (isComplete_) return;
        // The running slide must stop before the panels are placed, or it would go on pulling two
        // of them away. Its callback can then no longer be relied on to clear isMove_, so that is
        // done by hand.
        Tweens::Kill(this);
        isMove_ = false;
        if (box) PutInPlaces();
        Succeed();
        puzzle::ReportEvent("showAds_skip");
    }));
}

// Both Check() and Skip() end here. The flag is set before the coroutine starts, so the sequence
// cannot run twice.
void MiniGame24::Succeed() {
    if (isComplete_) return;
    isComplete_ = true;
    StartCoroutine(IESuccess());
}

// Writes the whole result, key and switches, before the first wait, so what is recorded does not
// depend on the fades. The lease is held from here until just before the dialog, and the exit
// button stays hidden until that dialog ends.
Task MiniGame24::IESuccess() {
    runEvent_ = puzzle::Hold(LeaseKind::RunEvent, "谜题24");
    if (skipBtn) skipBtn->SetActive(false);
    if (exitBtn) exitBtn->SetActive(false);
    puzzle::LostItem(items::mirrorKey, true);
    puzzle::SetSwitch(switches::doorShut, false);
    puzzle::SetSwitch(switches::chamberOpen, true);
    puzzle::SetSwitch(switches::chamberLit, true);
    puzzle::SetSwitch(switches::keyPending, false);
    puzzle::SetSwitch(switches::solved, true);
    puzzle::SetSwitch(switches::opened, true);
    if (box && box->childCount() >= kTiles) {
        puzzle::Fade(box->GetChild(kGapA), 1.0f, kGapFadeSeconds);
        puzzle::Fade(box->GetChild(kGapB), 1.0f, kGapFadeSeconds);
    }
    // Outlasts the one-second fade of the gaps, so the door is whole before the room appears.
    co_await Wait{1.5f};

    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM("第二章5", true);
    for (GameObject* shown : {bg2.get(), candle1.get(), candle2.get()}) {
        if (!shown) continue;
        // Made transparent before being activated, otherwise the object would show at full
        // strength before its fade begins.
        puzzle::SetAlpha(shown, 0.0f);
        shown->SetActive(true);
        puzzle::Fade(shown, 1.0f, kRoomFadeSeconds);
    }
    Flicker(candle1.get());
    Flicker(candle2.get());
    // The room and candles need three seconds to fade in, which leaves one second of stillness
    // before the dialog.
    co_await Wait{4.0f};

    runEvent_.Release();
    puzzle::Dialog(groups::lit, puzzle::WhileAlive(this, [this] {
                       if (!exitBtn) return;
                       exitBtn->SetActive(true);
                       puzzle::OnClick(exitBtn.get(), [this] { Leave(); });
                   }));
}

// The flame comes up with its candle, then breathes: the light's reach swells and falls back for
// as long as the room is shown.
void MiniGame24::Flicker(GameObject* candle) {
    if (!candle || candle->childCount() == 0) return;
    Light2D* light = candle->GetChild(0)->GetComponent<Light2D>();
    if (!light) return;
    // The light's own intensity is the target of the fade, so it must be read before being set to
    // zero.
    const float intensity = light->intensity;
    light->intensity = 0.0f;
    Tweens::To([light] { return light->intensity; }, [light](float v) { light->intensity = v; },
               intensity, kRoomFadeSeconds)
        ->SetTarget(light);
    // The radius starts at 1.3 and runs to 1.6 in 0.4 seconds, then back, so one breath takes 0.8
    // seconds. The endless loop has the light as its target, apart from the slides, which belong
    // to this component.
    light->pointLightOuterRadius = kFlickerFrom;
    Tweens::To([light] { return light->pointLightOuterRadius; },
               [light](float r) { light->pointLightOuterRadius = r; }, kFlickerTo, kFlickerHalf)
        ->SetTarget(light)
        ->SetEase(Ease::Linear)
        ->SetLoops(-1, LoopType::Yoyo);
}

void MiniGame24::Leave() {
    if (EventManager* events = puzzle::Events()) events->SwitchMap({{arrival::map, kArrival}});
}

LANTERN_COMPONENT(MiniGame24)

}  // namespace lantern
