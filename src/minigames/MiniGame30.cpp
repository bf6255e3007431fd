// Puzzle 30, the constellation and the dream walk (see MiniGame30.h).
#include "minigames/MiniGame30.h"
#include "minigames/MiniGame30Facts.h"

#include <cmath>
#include <random>

#include "audio/AudioManager.h"
#include "events/EventManager.h"
#include "minigames/PuzzleKit.h"
#include "minigames/SceneKit.h"
#include "platform/anim/Animator.h"
#include "platform/app/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "world/ButtonListener.h"

namespace lantern {

using namespace facts::minigame30;

namespace {
// Built from the facts constants so that IELastStop can hand SwitchMap the map and this position
// in a single entry.
constexpr glm::vec2 kArrival{arrival::x, arrival::y};
constexpr const char* kMusic = "第一章1";
constexpr const char* kStatic = "杂音";
// Number of on-and-off pairs each light plays in IESuccess, after its opening fade-out.
constexpr int kTwinkles = 5;
// An axis reading of exactly ±0.5 already counts as a held key, since ReadKeys compares
// inclusively.
constexpr float kStickThreshold = 0.5f;
}  // namespace

// Covers the object references and moveSpeed. Progress such as tempList_, canMove_ and stops_ is
// not bound and starts from its initialisers.
void MiniGame30::Bind(FieldBinder<MiniGame30>& b) {
    b.Field("mask", &MiniGame30::mask);
    b.Field("star", &MiniGame30::star);
    b.Field("bg2", &MiniGame30::bg2);
    b.Field("starlight", &MiniGame30::starlight);
    b.Field("player", &MiniGame30::player);
    b.Field("playerAnim", &MiniGame30::playerAnim);
    b.Field("portrait", &MiniGame30::portrait);
    b.Field("people", &MiniGame30::people);
    b.Field("exitBtn", &MiniGame30::exitBtn);
    b.Field("skipBtn", &MiniGame30::skipBtn);
    b.Field("mobilePanel", &MiniGame30::mobilePanel);
    b.Field("moveSpeed", &MiniGame30::moveSpeed);
}

void MiniGame30::Start() {
    tempList_.clear();
    puzzle::OnClick(exitBtn.get(), [this] {
        // Leaving is refused once IESuccess has set isComplete_, so the dream plays on to the map
        // change in IELastStop.
        if (!isComplete_) puzzle::HostExit(*this);
    });
    if (skipBtn) skipBtn->SetActive(puzzle::Switch(switches::skySeen));
    puzzle::OnClick(skipBtn.get(), [this] { Skip(); });
}

void MiniGame30::OnPointerClick(const PointerEventData& e) {
    if (!puzzle::Switch(switches::skySeen)) {
        puzzle::Dialog(groups::needSky);
        return;
    }
    const int k = StarUnder(e.hit.get());
    if (k >= 0) ClickStar(k);
}

// Climbs from the object hit to the ancestor that sits directly under `star`, so a hit on
// something nested inside a star still counts for that star. Gives -1 when the climb runs out of
// parents or the child index is 7 or more.
int MiniGame30::StarUnder(GameObject* hit) const {
    if (!star) return -1;
    for (GameObject* o = hit; o; o = o->parent())
        if (o->parent() == star.get()) {
            const int k = o->GetSiblingIndex();
            return k < kStars ? k : -1;
        }
    return -1;
}

// Public, so it repeats the switch check of OnPointerClick and tests the number against both
// kStars and the children really present. Nothing enters tempList_ here; that waits for Accept, at
// the end of the fade.
void MiniGame30::ClickStar(int k) {
    if (!puzzle::Switch(switches::skySeen)) {
        puzzle::Dialog(groups::needSky);
        return;
    }
    if (!star || k < 0 || k >= kStars || k >= star->childCount()) return;
    // The number counts once the star is fully lit, so quick clicks keep their order.
    puzzle::Fade(star->GetChild(k), 1.0f, kStarFadeSeconds)
        ->OnComplete(puzzle::WhileAlive(this, [this, k] { Accept(k); }));
}

void MiniGame30::Accept(int k) {
    tempList_.push_back(k);
    Check();
}

// Compares everything accepted so far with the start of kOrder. After 0, 4, 5 the next must be 2;
// a 1 there fades every star and empties the list, and that wrong star does not count as the first
// of a new try. Clicking one star twice also fails, because kOrder holds no number twice.
void MiniGame30::Check() {
    for (std::size_t i = 0; i < tempList_.size(); ++i)
        if (i >= kOrder.size() || tempList_[i] != kOrder[i]) {
            PutStarsOut();
            tempList_.clear();
            break;
        }
    // isComplete_ keeps the dream from starting a second time when Skip has already begun it.
    if (tempList_.size() == kOrder.size() && !isComplete_) StartCoroutine(IESuccess());
}

void MiniGame30::PutStarsOut() {
    if (!star) return;
    for (int i = 0; i < star->childCount(); ++i)
        puzzle::Fade(star->GetChild(i), 0.0f, kStarFadeSeconds);
}

// isComplete_ is tested inside the callback and not before the ad, because a star still fading
// when the button was pressed may finish the constellation in the meantime.
void MiniGame30::Skip() {
    puzzle::ShowRewardAd(puzzle::WhileAlive(this, [this] {
        if (isComplete_) return;
        PutStarsOut();
        StartCoroutine(IESuccess());
        puzzle::ReportEvent("showAds_skip");
    }));
}

// Runs the reveal on a timeline: the background fades in for 2 s, rests until 4 s, slides to
// kRevealY until 9 s, and then canMove_ hands control to the player. The switch and isComplete_
// are set before the first wait, so Exit, Skip and Check see the finished state throughout.
Task MiniGame30::IESuccess() {
    if (skipBtn) skipBtn->SetActive(false);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM(kMusic, true);
    puzzle::SetSwitch(switches::dreamt, true);
    isComplete_ = true;
    if (bg2) {
        bg2->SetActive(true);
        // The colour is reset before the alpha, so that the alpha of 0 is what remains and the
        // fade starts from fully transparent.
        if (SpriteRenderer* r = puzzle::Renderer(bg2.get())) r->color = Color::White();
        puzzle::SetAlpha(bg2.get(), 0.0f);
        puzzle::Fade(bg2.get(), 1.0f, 2.0f);
    }
    if (starlight) {
        // A fixed seed: the lights twinkle the same way on every visit and in every test run.
        std::minstd_rand random(30);
        for (int i = 0; i < starlight->childCount(); ++i) {
            GameObject* light = starlight->GetChild(i);
            // Both bounds are included, and d must be drawn before r to keep the seeded sequence.
            // With d = 12 and r = 5 a light fades out in 0.5 s, then five times takes 1.2 s to
            // brighten and 1.2 s to dim, 12.5 s in all.
            const float d = static_cast<float>(std::uniform_int_distribution<int>(10, 19)(random));
            const float r = static_cast<float>(std::uniform_int_distribution<int>(0, 29)(random));
            SequenceHandle s = Tweens::Sequence();
            s->Append(puzzle::Fade(light, 0.0f, r * 0.1f));
            for (int t = 0; t < kTwinkles; ++t) {
                s->Append(puzzle::Fade(light, 1.0f, d * 0.1f));
                s->Append(puzzle::Fade(light, 0.0f, d * 0.1f));
            }
        }
    }
    co_await Wait{4.0f};
    if (bg2) Tweens::LocalMoveY(bg2.get(), kRevealY, 5.0f);
    co_await Wait{5.0f};
    canMove_ = true;
}

// Gives null when the panel, the child or its listener is absent, so callers test the result
// before using it.
ButtonListener* MiniGame30::WalkButton(int child) const {
    if (!mobilePanel || child >= mobilePanel->childCount()) return nullptr;
    return mobilePanel->GetChild(child)->GetComponent<ButtonListener>();
}

// The order matters: keys are turned into button presses, Walk moves by those presses, and Stops
// tests the position Walk has just written. While canMove_ is false both presses are cleared every
// frame, so Walk stands still and a press from before a halt does not carry on after it.
void MiniGame30::Update() {
    ButtonListener* left = WalkButton(0);
    ButtonListener* right = WalkButton(1);
    if (mobilePanel) mobilePanel->SetActive(canMove_);
    if (!canMove_) {
        if (left) left->isPress = false;
        if (right) right->isPress = false;
    } else {
        ReadKeys(left, right);
    }
    Walk();
    Stops();
}

// The walk keys press the dream's buttons as they press the player's: while held, and let go on
// release, without disturbing a finger on the button.
void MiniGame30::ReadKeys(ButtonListener* left, ButtonListener* right) {
    const Input& input = Engine::Get().input();
    const bool l = input.GetKey(Key::A) || input.GetKey(Key::Left) || input.GetKey(Key::PadLeft) ||
                   input.axis() <= -kStickThreshold;
    const bool r = input.GetKey(Key::D) || input.GetKey(Key::Right) ||
                   input.GetKey(Key::PadRight) || input.axis() >= kStickThreshold;
    // keyLeft_ still holds the previous frame's state here. A held key writes true every frame,
    // the first frame after its release writes false once, and later frames leave isPress alone,
    // so a finger on the button keeps its own press.
    if (left) {
        if (l)
            left->isPress = true;
        else if (keyLeft_)
            left->isPress = false;
    }
    if (right) {
        if (r)
            right->isPress = true;
        else if (keyRight_)
            right->isPress = false;
    }
    // Stored last, because the release tests above need the old values.
    keyLeft_ = l;
    keyRight_ = r;
}

// Moves the figure by moveSpeed units a second, so 2.0 over a 0.02 s frame gives 0.04. Left wins
// when both buttons are pressed.
void MiniGame30::Walk() {
    if (!player) return;
    ButtonListener* left = WalkButton(0);
    ButtonListener* right = WalkButton(1);
    glm::vec3 p = player->localPosition();
    glm::vec3 s = player->localScale();
    const float step = moveSpeed * Engine::Get().time().deltaTime();
    const bool walking = (left && left->isPress) || (right && right->isPress);
    if (left && left->isPress) {
        // The sign of the x scale sets the facing. Taking the absolute value first keeps the size
        // and stops the figure flipping back on the next frame.
        s.x = -std::abs(s.x);
        p.x -= step;
    } else if (right && right->isPress) {
        s.x = std::abs(s.x);
        p.x += step;
    }
    if (playerAnim) playerAnim->SetBool("isWalk", walking);
    p.x = std::max(p.x, kLeftLimit);
    player->SetLocalScale(s);
    player->SetLocalPosition(p);
    // Past the scroll start the background slides the other way, so the figure keeps its place
    // on screen; it holds still once the far end of the scene is in view.
    if (p.x > kScrollStart && bg2) {
        glm::vec3 b = bg2->localPosition();
        // kScrollStart serves as both limits: at p.x = 10 the background stands at -10, and from
        // p.x = 27.9 onwards it stays at -27.9.
        b.x = std::max(-p.x, kScrollStart);
        bg2->SetLocalPosition(b);
    }
}

// Each stop fires once, when x first passes its threshold, and takes control away with halt(). The
// first two give it back through `resume` when their dialog ends; the third never does, because
// IELastStop leaves the map.
void MiniGame30::Stops() {
    if (!player) return;
    const float x = player->localPosition().x;
    auto halt = [this] {
        canMove_ = false;
        if (playerAnim) playerAnim->SetBool("isWalk", false);
    };
    auto resume = puzzle::WhileAlive(this, [this] { canMove_ = true; });
    if (x > kStop1 && !stops_[0]) {
        // Set at once, since the figure stays beyond the threshold and the next frame would fire
        // the stop again.
        stops_[0] = true;
        halt();
        scene::SetActive(portrait.get(), true);
        puzzle::PlaySE("魔王魂4");
        Tweens::ShakePosition(portrait.get(), 1.0f, 0.05f, 10, 90.0f, false, true)
            ->OnComplete(
                puzzle::WhileAlive(this, [resume] { puzzle::Dialog(groups::portrait, resume); }));
    }
    if (x > kStop2 && !stops_[1]) {
        stops_[1] = true;
        halt();
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySE(kStatic, {}, true);
        if (people && people->childCount() > 1) {
            // Both figures fade together over the same 2 s, and the dialog hangs on the second
            // fade alone so that it opens once.
            puzzle::Fade(people->GetChild(0), 1.0f, 2.0f);
            puzzle::Fade(people->GetChild(1), 1.0f, 2.0f)
                ->OnComplete(
                    puzzle::WhileAlive(this, [resume] { puzzle::Dialog(groups::people, resume); }));
        } else {
            // Without two figures there is no fade to wait for, so the dialog opens directly and
            // the walk can still resume.
            puzzle::Dialog(groups::people, resume);
        }
    }
    if (x > kStop3 && !stops_[2]) {
        stops_[2] = true;
        halt();
        if (AudioManager* audio = AudioManager::Instance()) audio->StopAllSE();
        StartCoroutine(IELastStop());
    }
}

// Strictly sequential: talk, mask to alpha 0, mask back to 1, one more second, sound, talk, map
// change. Each 2 s wait matches the fade before it, so the two fades never pull on the mask at
// once.
Task MiniGame30::IELastStop() {
    co_await scene::Talk(groups::lastStop);
    puzzle::Fade(mask.get(), 0.0f, 2.0f);
    co_await Wait{2.0f};
    puzzle::Fade(mask.get(), 1.0f, 2.0f);
    co_await Wait{2.0f};
    co_await Wait{1.0f};
    puzzle::PlaySE("魔王魂5");
    co_await scene::Talk(groups::afterFade);
    if (EventManager* events = puzzle::Events()) events->SwitchMap({{arrival::map, kArrival}});
}

LANTERN_COMPONENT(MiniGame30)

}  // namespace lantern
