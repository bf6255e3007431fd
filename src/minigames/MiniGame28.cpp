// Puzzle 28, the radio tuner (see MiniGame28.h).
#include "minigames/MiniGame28.h"
#include "minigames/MiniGame28Facts.h"

#include "audio/AudioManager.h"
#include "events/EventManager.h"
#include "minigames/PuzzleKit.h"
#include "platform/app/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace lantern {

using namespace facts::minigame28;

namespace {

// Tunes a radio by holding a knob, then plays a timed noise effect and changes the map. The
// pointer handlers only record or clear the pressed object; FixedUpdate does the work, turning the
// knob and moving the needle while something is held, and testing the tuned window once nothing
// is. Success is kept in the tuned switch, which from the next step on sends FixedUpdate to
// Transition alone and makes the exit button do nothing.
constexpr glm::vec2 kArrival{arrival::x, arrival::y};
constexpr const char* kStatic = "收音机";
constexpr const char* kFirstMusic = "收音机内容";
constexpr const char* kSecondMusic = "收音机内容1";
constexpr const char* kLeftMusic = "第三章2";
constexpr const char* kTear = "撕";
constexpr float kNoiseStrength = 0.2f;

AudioManager* Audio() {
    return AudioManager::Instance();
}

}  // namespace

void MiniGame28::Bind(FieldBinder<MiniGame28>& b) {
    b.Field("bg", &MiniGame28::bg);
    b.Field("needle", &MiniGame28::needle);
    b.Field("btn1", &MiniGame28::btn1);
    b.Field("btn2", &MiniGame28::btn2);
    b.Field("exitBtn", &MiniGame28::exitBtn);
}

const char* MiniGame28::MusicAt(float x) {
    const double wide = x;
    // Both ends are excluded, and the stretch between the two windows, 0.81 to 1.87, is static.
    // The range that Tuned accepts lies beyond both windows, so static plays there too.
    if (wide > kFirstBroadcast[0] && wide < kFirstBroadcast[1]) return kFirstMusic;
    if (wide > kSecondBroadcast[0] && wide < kSecondBroadcast[1]) return kSecondMusic;
    return kStatic;
}

bool MiniGame28::Tuned(float x) {
    return x > kTuned[0] && x < kTuned[1];
}

void MiniGame28::Start() {
    puzzle::OnClick(exitBtn.get(), [this] {
        if (puzzle::Switch(switches::tuned)) return;
        puzzle::HostExit(*this);
        if (AudioManager* audio = Audio()) audio->PlayBGM(kLeftMusic, true);
    });
}

void MiniGame28::OnPointerDown(const PointerEventData& e) {
    tempGo = e.hit;
}

void MiniGame28::OnPointerUp(const PointerEventData&) {
    tempGo = Ref<GameObject>();
}

void MiniGame28::FixedUpdate() {
    const float step = Engine::Get().time().fixedDeltaTime();
    // This test comes first because the crystal is gone once tuning succeeds, so the sequence
    // can't depend on holding it.
    if (puzzle::Switch(switches::tuned)) {
        Transition(step);
        return;
    }
    if (!needle) return;
    if (GameObject* pressed = tempGo.get()) {
        // The music follows the needle's place before this step's move, and any held object starts
        // it, not just a knob.
        if (AudioManager* audio = Audio()) audio->PlayBGM(MusicAt(needle->localPosition().x), true);
        if (pressed == btn1.get()) Turn(pressed, kKnobTurn, -kStep, kLeftLimit);
        if (pressed == btn2.get()) Turn(pressed, -kKnobTurn, kStep, kRightLimit);
        // Returning here keeps a needle that merely passes through the window from counting; it
        // has to rest there with nothing held.
        return;
    }
    if (Tuned(needle->localPosition().x) && puzzle::Holds(items::crystal)) {
        puzzle::SetSwitch(switches::radioTuned, true);
        puzzle::SetSwitch(switches::tuned, true);
        puzzle::LostItem(items::crystal, true);
        if (AudioManager* audio = Audio()) audio->StopBGM();
    }
}

// Inside its travel the needle moves a step (and may pass the limit by less than one); past it,
// it is set back on the limit.
void MiniGame28::Turn(GameObject* knob, float degrees, float dx, float limit) {
    glm::vec3 p = needle->localPosition();
    // The sign of dx tells which limit applies. Going left from -1.14, one step gives -1.17 and
    // the next sets -1.15, where the needle stays and the knob stops turning.
    const bool inside = dx < 0.0f ? p.x > limit : p.x < limit;
    if (inside) {
        knob->SetLocalEulerZ(knob->localEulerZ() + degrees);
        p.x += dx;
    } else {
        p.x = limit;
    }
    needle->SetLocalPosition(p);
}

void MiniGame28::Transition(float step) {
    puzzle::PlaySE(kTear);
    tempTime += step;
    durationTime += step;
    SpriteRenderer* renderer = puzzle::Renderer(bg.get());
    // tempTime spaces out the noise changes while durationTime runs through the whole sequence.
    // With steps of 0.02 s, the noise changes on every third step, at 0.06 s.
    if (durationTime < kNoiseSeconds && tempTime > kNoiseRefresh) {
        tempTime = 0.0f;
        if (renderer) {
            Material& m = renderer->material();
            m.SetFloat("_NoiseStrength", kNoiseStrength);
            m.SetFloat("_NoiseSeed",
                       float(std::uniform_int_distribution<int>(20, 29)(random_)) / 100.0f);
            m.SetFloat("_Segment", float(std::uniform_int_distribution<int>(40, 49)(random_)));
        }
        ShowControls(false);
    }
    if (durationTime > kNoiseSeconds) {
        if (renderer) {
            renderer->material().SetFloat("_NoiseStrength", 0.0f);
            renderer->material().SetFloat("_NoiseSeed", 0.0f);
        }
        ShowControls(true);
    }
    // The time condition stays true on later steps, so isSwitchMap limits the map change to one
    // request.
    if (durationTime > kSwitchSeconds && !isSwitchMap) {
        isSwitchMap = true;
        if (EventManager* events = puzzle::Events()) events->SwitchMap({{arrival::map, kArrival}});
    }
}

void MiniGame28::ShowControls(bool shown) {
    for (GameObject* o : {needle.get(), btn1.get(), btn2.get()})
        if (o) o->SetActive(shown);
}

LANTERN_COMPONENT(MiniGame28)

}  // namespace lantern
