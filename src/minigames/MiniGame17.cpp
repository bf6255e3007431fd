// Puzzle 17, the stove and kettle (see MiniGame17.h).
#include "minigames/MiniGame17.h"
#include "minigames/MiniGame17Facts.h"

#include <string>

#include "audio/AudioManager.h"
#include "events/EventManager.h"
#include "minigames/PuzzleKit.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

namespace lantern {

using namespace facts::minigame17;

namespace {

constexpr const char* kHolder = "谜题17";
constexpr const char* kCoalSound = "效果音11";
constexpr const char* kLitSound = "水壶燃烧";
constexpr const char* kWipeSound = "擦玻璃";
constexpr const char* kBoilSound = "水开了";
constexpr const char* kWhistleSound = "哨声";
constexpr const char* kFigureSound = "魔王魂9";
constexpr const char* kFigureMusic = "第二章1";
constexpr const char* kAfterMusic = "第二章2";

// Start fades the hot coal's glow to this alpha and back without end, one second each way.
constexpr float kPulseAlpha = 0.85f;
constexpr float kStroke = 0.6f;
constexpr int kFlickers = 8;
constexpr float kFlickerGap = 0.05f;
// One cycle is two half swings of 0.08 seconds, so a whole shake lasts 10 × 0.16 = 1.6 seconds.
constexpr int kShakeCycles = 10;
constexpr float kShakeReach = 0.75f;
constexpr float kShakeHalf = 0.08f;

// The zig-zag of the wiping mark across the glass, and how clear the glass is after each stroke.
struct Stroke {
    glm::vec3 to;
    float glass;
};
constexpr Stroke kStrokes[] = {{{3.6f, -0.5f, 0.0f}, 0.9f},
                               {{-3.6f, -2.0f, 0.0f}, 0.8f},
                               {{3.6f, -3.5f, 0.0f}, 0.7f},
                               {{-3.6f, -5.0f, 0.0f}, 0.6f}};
// The wipe's sound comes with the first and the third stroke.
constexpr bool kStrokeSounds[] = {true, false, true, false};

GameObject* ChildOf(const Ref<GameObject>& object, int index) {
    return object && index < object->childCount() ? object->GetChild(index) : nullptr;
}

void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void StopAllSounds() {
    if (AudioManager* audio = AudioManager::Instance()) audio->StopAllSE();
}

// The lid's rattle: a rotation shake that runs far longer than the scene, at full strength.
void Rattle(GameObject* lid, float strength, int vibrato) {
    if (lid) Tweens::ShakeRotation(lid, 100.0f, strength, vibrato, 90.0f, false);
}

}  // namespace

void MiniGame17::Bind(FieldBinder<MiniGame17>& b) {
    b.Field("background", &MiniGame17::background);
    b.Field("paper", &MiniGame17::paper);
    b.Field("kettle", &MiniGame17::kettle);
    b.Field("coal", &MiniGame17::coal);
    b.Field("hotCoal", &MiniGame17::hotCoal);
    b.Field("smoke", &MiniGame17::smoke);
    b.Field("fog", &MiniGame17::fog);
    b.Field("pointLight", &MiniGame17::pointLight);
    b.Field("twinkle", &MiniGame17::twinkle);
    b.Field("twinkle2", &MiniGame17::twinkle2);
    b.Field("twinkle3", &MiniGame17::twinkle3);
    b.Field("twinkle4", &MiniGame17::twinkle4);
    b.Field("twinkle5", &MiniGame17::twinkle5);
    b.Field("twinkle6", &MiniGame17::twinkle6);
    b.Field("background2", &MiniGame17::background2);
    b.Field("hand1", &MiniGame17::hand1);
    b.Field("hand2", &MiniGame17::hand2);
    b.Field("hand3", &MiniGame17::hand3);
    b.Field("grandpa", &MiniGame17::grandpa);
    b.Field("exitBtn", &MiniGame17::exitBtn);
}

// Rebuilds the stove from the saved switches, which UseOnStove sets in the order kettleOff,
// coalIn, coalLit. With the first two set, for example, the kettle is hidden and the coal shown,
// while the hot coal stays as the scene has it.
void MiniGame17::Start() {
    puzzle::OnClick(exitBtn.get(), [this] { puzzle::HostExit(*this); });

    if (puzzle::Switch(switches::kettleOff)) SetActive(kettle, false);
    if (puzzle::Switch(switches::coalIn)) SetActive(coal, true);
    if (puzzle::Switch(switches::coalLit)) SetActive(hotCoal, true);

    // The glow is set going here whether or not the coal is lit yet, so lighting it in UseOnStove
    // needs no more than making the object active.
    if (SpriteRenderer* glow = puzzle::Renderer(hotCoal.get()))
        Tweens::Fade(glow, kPulseAlpha, 1.0f)->SetLoops(-1, LoopType::Yoyo);

    // The paper answers while the kettle is out of the way; with the kettle on the stove a tap on
    // it does nothing.
    puzzle::OnClick(paper.get(), [this] {
        if (kettle && !kettle->activeSelf()) puzzle::Dialog(groups::paper);
    });
    puzzle::OnClick(background.get(), [this] { UseOnStove(); });
}

void MiniGame17::OnDestroy() {
    // FogIn's releasing callback is tied to this object by WhileAlive, so it cannot be relied on
    // once the puzzle goes. Giving up the lease here keeps the story's run flag from staying held.
    tweens_.Release();
    // Taken away in the middle of the scene (a map change, a new game), the puzzle silences the
    // kettle it set boiling rather than leave it looping over the rest of the game.
    for (Ref<GameObject>* loop : {&boiling_, &whistle_})
        if (*loop && !(*loop)->IsDestroyPending()) GameObject::Destroy(loop->get());
}

void MiniGame17::PlayLoop(Ref<GameObject>& player, const char* name) {
    if (AudioManager* audio = AudioManager::Instance())
        player = Ref<GameObject>(audio->PlaySE(name, {}, true));
}

// A chain of stages told apart by the switches, with at most one step taken per tap. The first tap
// takes the kettle whatever is selected; then coal, lighter and filled kettle each move the stove
// on. For example, tapping with the filled kettle before the coal is lit falls through to the
// coldStove hint and changes nothing.
void MiniGame17::UseOnStove() {
    if (!puzzle::Switch(switches::kettleOff)) {
        SetActive(kettle, false);
        puzzle::SetSwitch(switches::kettleOff, true);
        puzzle::SetSwitch(switches::kettleAtHome, false);
        puzzle::GetItem(items::emptyKettle);
        return;
    }
    // Tested before coalLit because that switch stays set once the coal burns. Without this
    // return, taps during the scene would still be handled as taps on a lit, empty stove.
    if (puzzle::Switch(switches::kettleBack)) return;

    if (puzzle::Switch(switches::coalLit)) {
        const int item = puzzle::SelectedItem();
        if (item == items::emptyKettle) {
            puzzle::Dialog(groups::emptyKettle);
        } else if (item == items::filledKettle) {
            SetActive(kettle, true);
            // Set before the scene starts, so that the check at the top of the method turns away
            // later taps and the coroutine is not started a second time.
            puzzle::SetSwitch(switches::kettleBack, true);
            puzzle::LostItem(items::filledKettle, true);
            StartCoroutine(IEGameComplete());
        }
        return;
    }

    if (puzzle::Switch(switches::coalIn)) {
        if (puzzle::SelectedItem() == items::lighter) {
            puzzle::PlaySE(kLitSound);
            SetActive(hotCoal, true);
            puzzle::SetSwitch(switches::coalLit, true);
            puzzle::LostItem(items::lighter, false);
        }
    } else {
        if (puzzle::SelectedItem() == items::coal) {
            puzzle::PlaySE(kCoalSound);
            SetActive(coal, true);
            puzzle::SetSwitch(switches::coalIn, true);
            puzzle::LostItem(items::coal, false);
        }
        if (puzzle::SelectedItem() == items::lighter) puzzle::Dialog(groups::noCoal);
    }
    // A step that took its item has deselected it, so these hints follow only a wrong item.
    const int item = puzzle::SelectedItem();
    if (item == items::emptyKettle)
        puzzle::Dialog(groups::emptyKettle);
    else if (item == items::filledKettle)
        puzzle::Dialog(groups::coldStove);
}

Task MiniGame17::Say(int group) {
    co_await EventManager::Idle();
    puzzle::Dialog(group);
    co_await EventManager::Idle();
}

Task MiniGame17::Flash(GameObject* object, float seconds) {
    if (object) object->SetActive(true);
    co_await Wait{seconds};
    if (object) object->SetActive(false);
}

Task MiniGame17::Flicker() {
    for (int i = 0; i < kFlickers; ++i) {
        co_await Wait{kFlickerGap};
        if (pointLight) pointLight->SetActive(!pointLight->activeSelf());
    }
}

// Takes the lease before the fade, so an Idle wait that follows lasts the full two seconds. FogIn
// and Wipe share the one lease member, so they must not overlap; the scene waits for Idle between
// them.
void MiniGame17::FogIn() {
    tweens_ = puzzle::Hold(LeaseKind::RunEvent, kHolder);
    puzzle::Fade(fog.get(), 1.0f, 2.0f)->OnComplete(puzzle::WhileAlive(this, [this] {
        tweens_.Release();
    }));
}

// Holds the run flag for 1.0 + 4 × 0.6 + 1.0 = 4.4 seconds: the mark appears, makes four strokes
// and goes. The glass starts its own two-second fade at 3.4 seconds, so it is still clearing for
// about a second after the lease is given up.
void MiniGame17::Wipe(bool withSound) {
    GameObject* mark = ChildOf(fog, 0);
    SpriteRenderer* glass = puzzle::Renderer(fog.get());
    tweens_ = puzzle::Hold(LeaseKind::RunEvent, kHolder);
    auto seq = Tweens::Sequence();
    seq->SetTarget(this);
    seq->Append(puzzle::Fade(mark, 1.0f, 1.0f));
    for (int i = 0; i < 4; ++i) {
        // Appended before its stroke, so the sound falls on the stroke's start: 1.0 and 2.2
        // seconds into the sequence.
        if (withSound && kStrokeSounds[i]) seq->AppendCallback([] { puzzle::PlaySE(kWipeSound); });
        const Stroke& s = kStrokes[i];
        // Without a mark, an empty delay of the same length takes the stroke's place. This keeps
        // the timing, and gives the glass tween below a step to join.
        seq->Append(mark ? Tweens::LocalMove(mark, s.to, kStroke)
                         : Tweens::DelayedCall(kStroke, [] {}));
        if (glass)
            seq->Join(Tweens::ToColor(glass, Color(s.glass, s.glass, s.glass, s.glass), kStroke));
    }
    // The glass clears on its own, for longer than the mark takes to go.
    seq->AppendCallback([this] { puzzle::Fade(fog.get(), 0.0f, 2.0f); });
    seq->Append(puzzle::Fade(mark, 0.0f, 1.0f));
    // The strokes leave the glass at 0.6 in every channel, so the tint is set back to white for
    // the next fogging, and the mark returns to where its zig-zag begins. The lease goes last, so
    // whoever waits for Idle finds both already reset.
    seq->AppendCallback([this, mark, glass] {
        if (glass) glass->color = Color::White();
        if (mark) mark->SetLocalPosition(wipePos);
        tweens_.Release();
    });
}

// Swings the two hands in opposite directions around the places they have at the call. It takes no
// lease, so Idle does not wait for it. The scene leaves 2.5 seconds between its two calls, longer
// than the 1.6 seconds of a shake, so the two sequences do not pull at the same hands together.
void MiniGame17::HandShake() {
    if (!hand1 || !hand2) return;
    const float x0 = hand1->localPosition().x;
    const float x1 = hand2->localPosition().x;
    auto seq = Tweens::Sequence();
    seq->SetTarget(this);
    for (int i = 0; i < kShakeCycles; ++i) {
        seq->Append(Tweens::LocalMoveX(hand1.get(), x0 + kShakeReach, kShakeHalf))
            ->Join(Tweens::LocalMoveX(hand2.get(), x1 - kShakeReach, kShakeHalf))
            ->Append(Tweens::LocalMoveX(hand1.get(), x0 - kShakeReach, kShakeHalf))
            ->Join(Tweens::LocalMoveX(hand2.get(), x1 + kShakeReach, kShakeHalf));
    }
}

// The whole scene of the boiling kettle, in the order it plays; every wait is in game time.
Task MiniGame17::IEGameComplete() {
    step = 1;
    // The story's switches are changed before the first wait, so they are already right if the
    // puzzle is taken away in the middle of the scene.
    for (int on : {switches::kettleBoiled, switches::grandpaInChair, switches::nightFalls,
                   switches::pointsToShrine})
        puzzle::SetSwitch(on, true);
    for (int off : {switches::kettleErrand, switches::waterAwaited}) puzzle::SetSwitch(off, false);
    puzzle::CloseBag();
    SetActive(exitBtn, false);
    co_await Wait{2.0f};

    step = 2;  // steam, then the first fogging of the window
    SetActive(smoke, true);
    co_await Say(groups::steam);
    // This first fogging holds no lease; the wait of equal length below stands in for it.
    puzzle::Fade(fog.get(), 1.0f, 2.0f);
    co_await Wait{2.0f};
    // Must be read before the first Wipe moves the mark, since the end of each wipe puts it back
    // to this position.
    if (GameObject* mark = ChildOf(fog, 0)) wipePos = mark->localPosition();
    co_await Say(groups::fogging);
    Wipe(true);
    co_await EventManager::Idle();
    co_await Flicker();
    co_await Say(groups::firstFlicker);

    step = 3;  // the water boils: the lid rattles and the glass fogs again
    PlayLoop(boiling_, kBoilSound);
    Rattle(ChildOf(kettle, 0), 2.0f, 20);
    FogIn();
    co_await EventManager::Idle();
    co_await Say(groups::fogging);
    Wipe(true);
    co_await EventManager::Idle();
    co_await Flash(twinkle.get(), 0.3f);
    co_await Flicker();
    co_await Say(groups::secondFlicker);

    step = 4;  // the kettle whistles and the glass fogs a third time
    PlayLoop(whistle_, kWhistleSound);
    // The rattle from step 3 lasts 100 seconds and is still running. It is ended first, so that
    // the two shakes do not both turn the lid.
    if (GameObject* lid = ChildOf(kettle, 0)) Tweens::Kill(lid, false);
    Rattle(ChildOf(kettle, 0), 5.0f, 30);
    FogIn();
    co_await EventManager::Idle();
    co_await Say(groups::fogging);
    Wipe(false);
    co_await EventManager::Idle();
    co_await Say(groups::thirdWipe);

    step = 5;  // the other side of the glass
    co_await Flicker();
    SetActive(background, false);
    SetActive(background2, true);
    // Also ends the boiling and whistling loops, which have no end of their own.
    StopAllSounds();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM(kFigureMusic, false);
    HandShake();
    co_await Wait{0.5f};
    co_await Flash(twinkle2.get(), 0.3f);
    SetActive(twinkle3, true);
    co_await Wait{0.8f};
    // The inner part goes 0.3 seconds before the rest, so the flash dies in two stages; twinkle4
    // below does the same.
    if (GameObject* inner = ChildOf(twinkle3, 0)) inner->SetActive(false);
    co_await Wait{0.3f};
    SetActive(twinkle3, false);
    SetActive(twinkle4, true);
    co_await Wait{0.3f};
    if (GameObject* inner = ChildOf(twinkle4, 0)) inner->SetActive(false);
    co_await Wait{0.3f};
    SetActive(twinkle4, false);
    SetActive(hand3, true);
    HandShake();
    co_await Wait{1.0f};
    SetActive(hand3, false);
    co_await Flash(twinkle5.get(), 0.3f);
    co_await Flash(grandpa.get(), 0.8f);
    SetActive(twinkle6, true);
    co_await Wait{3.0f};

    step = 6;  // back in the room, then the figure stays
    SetActive(background2, false);
    SetActive(background, true);
    co_await Wait{3.0f};
    StopAllSounds();
    SetActive(background, false);
    SetActive(background2, true);
    SetActive(grandpa, true);
    puzzle::PlaySE(kFigureSound);
    // Makes sure no lease of the scene's own keeps the Idle wait below from ending.
    tweens_.Release();
    // Like every line of the scene, the last waits out a dialog the story may have opened
    // meanwhile rather than be refused and leave the figure without its words.
    co_await EventManager::Idle();
    puzzle::Dialog(groups::figure);
    GameObject* eyes = ChildOf(grandpa, 0);
    // Runs for as long as the dialog keeps the story busy, switching the eyes every 0.2 seconds,
    // so the blinking follows the length of the dialog.
    while (puzzle::StoryBusy()) {
        co_await Wait{0.2f};
        if (eyes) eyes->SetActive(!eyes->activeSelf());
    }

    step = 7;
    // Fetched before leaving: after HostExit the code uses this local and a constant, and nothing
    // of the puzzle itself.
    AudioManager* audio = AudioManager::Instance();
    puzzle::HostExit(*this);
    if (audio) audio->PlayBGM(kAfterMusic, true);
}

LANTERN_COMPONENT(MiniGame17)

}  // namespace lantern
