// Puzzle 5, the keypad code lock.
#include "minigames/MiniGame5.h"
#include "minigames/MiniGame5Facts.h"

#include <algorithm>

#include "minigames/PuzzleKit.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/tween/Tweens.h"

namespace lantern {

using namespace facts::minigame5;

using namespace puzzle;

namespace {
// A press appends the key's child index to the entry, and the press that fills the entry settles
// it. A wrong entry, or a right one before the code switch is on, is cleared and starts the red
// blink. A right one turns on the solved switch, which shuts out further presses, and starts the
// green blink that closes the keypad. The step count is even, so toggling leaves a lamp as it
// began.
constexpr int kBlinkSteps = 8;

GameObject* Lamp(const Ref<GameObject>& light) {
    GameObject* l = light.get();
    return l && l->childCount() > 0 ? l->GetChild(0) : nullptr;
}

void ShowLamp(const Ref<GameObject>& light, bool lit) {
    if (GameObject* lamp = Lamp(light)) lamp->SetActive(lit);
}

void ToggleLamp(const Ref<GameObject>& light) {
    if (GameObject* lamp = Lamp(light)) lamp->SetActive(!lamp->activeSelf());
}
}  // namespace

void MiniGame5::Bind(FieldBinder<MiniGame5>& b) {
    b.Field("digitalBoard", &MiniGame5::digitalBoard);
    b.Field("redLight", &MiniGame5::redLight);
    b.Field("greenLight", &MiniGame5::greenLight);
    b.Field("exitBtn", &MiniGame5::exitBtn);
}

void MiniGame5::Start() {
    if (GameObject* keys = digitalBoard.get())
        for (int k = 0; k < keys->childCount(); ++k)
            OnClick(keys->GetChild(k), [this, k] { PressKey(k); });
    OnClick(exitBtn.get(), [this] { SelfClose(*this); });
}

bool MiniGame5::IsRedLit() const {
    GameObject* lamp = Lamp(redLight);
    return lamp && lamp->activeSelf();
}

bool MiniGame5::IsGreenLit() const {
    GameObject* lamp = Lamp(greenLight);
    return lamp && lamp->activeSelf();
}

void MiniGame5::PressKey(int k) {
    // Succeed turns this switch on before the green blink, so keys pressed during the blink change
    // nothing.
    if (Switch(switches::solved)) return;
    tempList.push_back(k);
    GameObject* key = digitalBoard ? digitalBoard->GetChild(k) : nullptr;
    if (SpriteRenderer* flash = Renderer(key)) {
        // The flash sequence has the renderer as its target, so a quick second press ends the old
        // flash here and starts again from transparent.
        Tweens::Kill(flash);
        flash->color.a = 0.0f;
        Tweens::Sequence()
            ->Append(Tweens::Fade(flash, 0.3f, 0.2f))
            ->Append(Tweens::Fade(flash, 0.0f, 0.2f))
            ->SetTarget(flash);
    }
    PlaySE("效果音8");
    Check();
}

void MiniGame5::Check() {
    if (tempList.size() != answer.size()) return;
    const bool right = std::equal(tempList.begin(), tempList.end(), answer.begin());
    // The right keys without the code switch count as a wrong entry, so guessing ahead of the
    // story fails.
    if (right && Switch(switches::code)) {
        Succeed();
    } else {
        tempList.clear();
        Fail();
    }
}

void MiniGame5::Fail() {
    if (redBlink_) StopCoroutine(redBlink_);
    // A blink cut short may have left the lamp lit; each blink starts from dark and ends dark.
    ShowLamp(redLight, false);
    redBlink_ = StartCoroutine(IERedBlink());
}

Task MiniGame5::IERedBlink() {
    for (int step = 1; step <= kBlinkSteps; ++step) {
        co_await Wait{0.15f};
        ToggleLamp(redLight);
        // Sounds on steps 1 and 5 of 8, both of which light the lamp; the blink takes 8 x 0.15 =
        // 1.2 seconds.
        if (step % 4 == 1) PlaySE("效果音8");
    }
    tempList.clear();
    // Zero means no blink is running, so Fail and Succeed don't stop one that has ended.
    redBlink_ = 0;
}

void MiniGame5::Succeed() {
    // The right entry can come while a red blink still runs; left alone, it would go on toggling
    // beside the green lamp.
    if (redBlink_) StopCoroutine(redBlink_);
    redBlink_ = 0;
    ShowLamp(redLight, false);
    ShowLamp(greenLight, true);
    SetSwitch(switches::pending, false);
    SetSwitch(switches::solved, true);
    if (greenBlink_) StopCoroutine(greenBlink_);
    greenBlink_ = StartCoroutine(IEGreenBlink());
}

Task MiniGame5::IEGreenBlink() {
    // Starts lit and ends lit after 8 x 0.125 = 1 second; the sound falls on the odd steps, when
    // the lamp goes dark.
    for (int step = 1; step <= kBlinkSteps; ++step) {
        co_await Wait{0.125f};
        ToggleLamp(greenLight);
        if (step % 2 == 1) PlaySE("效果音8");
    }
    SelfClose(*this);
}

LANTERN_COMPONENT(MiniGame5);

}  // namespace lantern
