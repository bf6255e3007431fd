// Puzzle 6, the opening scene (see MiniGame6.h).
#include "minigames/MiniGame6.h"
#include "minigames/MiniGame6Facts.h"

#include "audio/AudioManager.h"
#include "minigames/SceneKit.h"
#include "platform/render/Light2D.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace lantern {

using namespace facts::minigame6;

namespace {

// How often a dialog step looks whether its dialog has ended.

GameObject* Child(const Ref<GameObject>& parent, int i) {
    // An index past the last child gives null, as a missing parent does.
    return parent && i < parent->childCount() ? parent->GetChild(i) : nullptr;
}

// An endless back-and-forth of a light's outer radius.
void Breathe(Light2D* light, float from, float to, float seconds) {
    if (!light) return;
    light->pointLightOuterRadius = from;
    // The tween starts from the radius set just above: 3.1 grows to 3.6 in half a second and
    // shrinks back in the next, a cycle of one second.
    Tweens::To([light] { return light->pointLightOuterRadius; },
               [light](float r) { light->pointLightOuterRadius = r; }, to, seconds)
        ->SetTarget(light)
        ->SetEase(Ease::Linear)
        ->SetLoops(-1, LoopType::Yoyo);
}

}  // namespace

void MiniGame6::Bind(FieldBinder<MiniGame6>& b) {
    b.Field("text1", &MiniGame6::text1);
    b.Field("mask", &MiniGame6::mask);
    b.Field("mask2", &MiniGame6::mask2);
    b.Field("text2", &MiniGame6::text2);
    b.Field("smallBell", &MiniGame6::smallBell);
    b.Field("topLight", &MiniGame6::topLight);
    b.Field("fireLight1", &MiniGame6::fireLight1);
    b.Field("fireLight2", &MiniGame6::fireLight2);
    b.Field("people", &MiniGame6::people);
    b.Field("jossSticks", &MiniGame6::jossSticks);
    b.Field("bg2", &MiniGame6::bg2);
    b.Field("bg3", &MiniGame6::bg3);
    b.Field("eye1", &MiniGame6::eye1);
    b.Field("eye2", &MiniGame6::eye2);
}

// The glows loop on their own from here on; the story itself is carried by the one plot coroutine.
void MiniGame6::Start() {
    Breathe(fireLight1.get(), 3.1f, 3.6f, 0.5f);
    Breathe(fireLight2.get(), 3.1f, 3.6f, 0.5f);
    for (int i = 0; i < 3; ++i)
        if (GameObject* stick = Child(jossSticks, i))
            Breathe(stick->GetComponentInChildren<Light2D>(), 0.66f, 0.75f, 0.5f);
    StartCoroutine(IEPlot());
}

// Gives up the hold taken in Eyelids if the scene is destroyed in the middle of a blink.
void MiniGame6::OnDestroy() {
    runEvent_.Release();
}

Image* MiniGame6::Line(int i) const {
    GameObject* line = Child(text2, i);
    return line ? line->GetComponent<Image>() : nullptr;
}

// The outer swings cover 8 degrees in 0.6 seconds and the inner ones 16 degrees in 1.2, so the
// pace stays even. The whole takes 4.8 seconds and isn't awaited: the plot goes on after 2
// seconds, with the bell still moving.
void MiniGame6::BellSwing() {
    puzzle::PlaySE("小铃铛2");
    GameObject* bell = smallBell.get();
    if (!bell) return;
    Tweens::Sequence()
        ->Append(Tweens::LocalRotate(bell, -8.0f, 0.6f))
        ->Append(Tweens::LocalRotate(bell, 8.0f, 1.2f))
        ->Append(Tweens::LocalRotate(bell, -8.0f, 1.2f))
        ->Append(Tweens::LocalRotate(bell, 8.0f, 1.2f))
        ->Append(Tweens::LocalRotate(bell, 0.0f, 0.6f))
        ->SetTarget(bell);
}

// Opens, shuts and reopens the eyes in 3 seconds when openFirst is set, otherwise shuts them. The
// caller resumes only when the lids have stopped and the event manager is idle. With a lid missing
// it returns at once, taking no hold.
Task MiniGame6::Eyelids(bool openFirst) {
    GameObject* upper = eye1.get();
    GameObject* lower = eye2.get();
    if (!upper || !lower) co_return;
    runEvent_ = puzzle::Hold(LeaseKind::RunEvent, "谜题6");
    auto seq = Tweens::Sequence();
    if (openFirst) {
        seq->Append(Tweens::LocalMoveY(upper, 5.0f, 1.0f))
            ->Join(Tweens::LocalMoveY(lower, -5.0f, 1.0f))
            ->Append(Tweens::LocalMoveY(upper, 0.0f, 1.0f))
            ->Join(Tweens::LocalMoveY(lower, 0.0f, 1.0f))
            ->Append(Tweens::LocalMoveY(upper, 5.0f, 1.0f))
            ->Join(Tweens::LocalMoveY(lower, -5.0f, 1.0f));
    } else {
        // The last step moves a lid that is already at 0, so it serves as a one-second pause with
        // the eyes shut.
        seq->Append(Tweens::LocalMoveY(upper, 0.0f, 1.0f))
            ->Join(Tweens::LocalMoveY(lower, 0.0f, 1.0f))
            ->Append(Tweens::LocalMoveY(lower, 0.0f, 1.0f));
    }
    seq->SetTarget(gameObject())->OnComplete([this] { runEvent_.Release(); });
    co_await seq;
    // Also when the eyelids went with their object before the end: the blink is over.
    runEvent_.Release();
    // Comes after the release, so the blink's own hold is gone before this wait begins.
    co_await EventManager::Idle();
}

// Tells the whole story in order. An awaited fade holds the story up; a fade or fill started
// without awaiting runs beside the waits that follow, so changing its length means checking those
// waits too.
Task MiniGame6::IEPlot() {
    scene::ShowMainPanel(false);
    // Covers the room while the title fades in and out; the cover lifts only once the music has
    // been started.
    puzzle::SetAlpha(mask2.get(), 1.0f);
    co_await Wait{1.0f};

    TweenHandle fade = puzzle::Fade(text1.get(), 1.0f, 4.5f)->SetEase(Ease::Linear);
    co_await fade;
    co_await Wait{1.0f};
    fade = puzzle::Fade(text1.get(), 0.0f, 3.0f);
    co_await fade;

    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM("第三章1", true);
    fade = puzzle::Fade(mask2.get(), 0.0f, 2.0f);
    co_await fade;

    BellSwing();
    co_await Wait{2.0f};
    co_await scene::Talk(groups::rite);
    co_await Wait{1.0f};

    scene::FadeImage(mask.get(), 1.0f, 1.0f);
    // Half a second longer than the fade, so the screen is fully black before the first line
    // appears.
    co_await Wait{1.5f};
    scene::FillImage(Line(0), 1.0f, 2.0f);
    co_await Wait{3.0f};
    scene::FillImage(Line(1), 1.0f, 1.5f);
    co_await Wait{3.0f};

    // The figure is switched on while the mask is still black, so it is already in place when the
    // picture returns.
    scene::SetActive(Child(people, 0), true);
    fade = scene::FadeImage(mask.get(), 0.0f, 2.0f);
    scene::FadeImage(Line(0), 0.0f, 2.0f);
    scene::FadeImage(Line(1), 0.0f, 2.0f);
    // The two lines fade over the same 2 seconds as the mask, so awaiting the mask covers all
    // three.
    co_await fade;
    co_await Wait{2.0f};

    BellSwing();
    co_await Wait{2.0f};
    co_await scene::Talk(groups::sister);
    // Not awaited: the lamp flickers on beside the rest of the plot.
    StartCoroutine(IELampFlicker());
    co_await Wait{1.5f};

    co_await scene::Talk(groups::call);
    scene::SetActive(Child(people, 0), false);
    scene::SetActive(Child(people, 1), true);
    co_await Wait{1.0f};

    co_await scene::Talk(groups::boy);
    scene::SetActive(bg2.get(), true);
    co_await Wait{1.0f};
    // The shade takes 1.5 seconds: the sound comes 1 second into its move, and the plot goes on
    // half a second after it stops.
    if (GameObject* shade = Child(bg2, 0)) Tweens::LocalMoveY(shade, -1.5f, 1.5f);
    co_await Wait{1.0f};
    puzzle::PlaySE("嘘");
    co_await Wait{1.0f};

    if (AudioManager* audio = AudioManager::Instance()) audio->StopBGM();
    scene::FadeImage(mask.get(), 1.0f, 2.0f);
    // The fade takes 2 of these 4 seconds; the rest is plain black before the dialog.
    co_await Wait{4.0f};
    co_await scene::Talk(groups::dream);

    // The waking room is set up behind the black mask and seen only as the mask fades.
    scene::SetSprite(bg3.get(), "Page", "1");
    scene::SetActive(bg3.get(), true);
    fade = scene::FadeImage(mask.get(), 0.0f, 2.0f);
    co_await fade;

    co_await Eyelids(true);
    co_await scene::Talk(groups::waking);
    co_await Eyelids(false);

    puzzle::SetSwitch(kStartedSwitch, true);
    // Building the map hides the host and removes this scene; the map change shows the HUD.
    if (EventManager* events = EventManager::Current())
        events->SwitchMap(OrderedMap<int, glm::vec2>{{kFirstMap, {kArrivalX, kArrivalY}}});
}

Task MiniGame6::IELampFlicker() {
    scene::SetActive(Child(topLight, 0), false);
    GameObject* flicker = Child(topLight, 1);
    scene::SetActive(flicker, true);
    // Each round is four toggles in 0.2 seconds, an even number that leaves the lamp lit, then 6
    // seconds of rest. 9999 rounds come to about 17 hours, so in practice the flicker lasts as
    // long as the scene.
    for (int n = 0; n < 9999; ++n) {
        for (int k = 0; k < 4; ++k) {
            co_await Wait{0.05f};
            if (flicker) flicker->SetActive(!flicker->activeSelf());
        }
        co_await Wait{6.0f};
    }
}

LANTERN_COMPONENT(MiniGame6)

}  // namespace lantern
