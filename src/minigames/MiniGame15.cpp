// Puzzle 15, the radio scene (see MiniGame15.h).
#include "minigames/MiniGame15.h"
#include "minigames/MiniGame15Facts.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/ResManager.h"
#include "core/GameManager.h"
#include "minigames/PuzzleKit.h"
#include "minigames/SceneKit.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "services/AchievementManager.h"

namespace lantern {

using namespace facts::minigame15;

namespace {

// Plays a scripted scene as a set of coroutines that run side by side. MiniGame starts the two
// background flickers, waits for the talk, then starts the jitter, the needle sweep and the fade.
// The endless ones put their ids in moving_, and IEFade, the only one with an end, stops them
// after it has asked for the chapter panel. The jitter and the sweep share the needle: one sets
// its height, the other its x.
constexpr int kRadioAchievement = 1;
constexpr const char* kBreath = "呼吸";

// A value that runs up and down between `low` and `high` by `step` every `seconds`, starting in
// the direction its current value asks for.
Task Triangle(Material* material, const char* name, float low, float high, float step,
              float seconds) {
    if (!material) co_return;
    for (;;) {
        co_await Wait{seconds};
        // The bound is tested before each step, so the value passes it by up to about one step:
        // between 0.7 and 0.9 with step 0.02 it really runs from about 0.68 to 0.92. The outer
        // wait adds one more pause at each turning point.
        if (material->GetFloat(name) >= high) {
            while (material->GetFloat(name) >= low) {
                co_await Wait{seconds};
                material->SetFloat(name, material->GetFloat(name) - step);
            }
        } else {
            while (material->GetFloat(name) <= high) {
                co_await Wait{seconds};
                material->SetFloat(name, material->GetFloat(name) + step);
            }
        }
    }
}

}  // namespace

void MiniGame15::Bind(FieldBinder<MiniGame15>& b) {
    b.Field("backGround", &MiniGame15::backGround);
    b.Field("pointer", &MiniGame15::pointer);
    b.Field("radio", &MiniGame15::radio);
    b.Field("mask", &MiniGame15::mask);
}

void MiniGame15::Start() {
    if (AchievementManager* achievements = AchievementManager::Instance())
        achievements->UnlockAchievement(kRadioAchievement);
    // Taken before the coroutines start, because the jitter and the sweep both measure from this
    // point.
    if (pointer) pointerPos = glm::vec2(pointer->position());
    StartCoroutine(MiniGame());
}

Material* MiniGame15::BackgroundMaterial() {
    SpriteRenderer* renderer = puzzle::Renderer(backGround.get());
    return renderer ? &renderer->material() : nullptr;
}

int MiniGame15::RandomStep() {
    // Both ends are included, so the result is 0, 1 or 2.
    return std::uniform_int_distribution<int>(0, 2)(random_);
}

Task MiniGame15::MiniGame() {
    moving_.push_back(StartCoroutine(IEEffectAmount()));
    moving_.push_back(StartCoroutine(IEVignetteAmount()));
    co_await Wait{1.0f};
    co_await scene::Talk(groups::radio);
    moving_.push_back(StartCoroutine(IEMainTexUVY()));
    moving_.push_back(StartCoroutine(IEPpointer()));
    // Not kept in moving_: IEFade is the one that stops those ids and would otherwise stop itself.
    StartCoroutine(IEFade());
}

Task MiniGame15::IEEffectAmount() {
    return Triangle(BackgroundMaterial(), "_EffectAmount", 0.7f, 0.9f, 0.02f, 0.05f);
}

Task MiniGame15::IEVignetteAmount() {
    return Triangle(BackgroundMaterial(), "_VignetteAmount", 0.97f, 1.0f, 0.002f, 0.1f);
}

Task MiniGame15::IEMainTexUVY() {
    Material* material = BackgroundMaterial();
    for (;;) {
        co_await Wait{0.1f};
        if (material) material->SetFloat("_MainTexUVY", float(RandomStep()) * 0.001f);
        if (GameObject* needle = pointer.get()) {
            glm::vec3 p = needle->position();
            // Set from the starting height and not from the current one, so the jitter cannot
            // drift: the offset is 0, -0.0015 or -0.003. The x is left as the sweep last put it.
            p.y = pointerPos.y + float(RandomStep()) * -0.0015f;
            needle->SetPosition(p);
        }
    }
}

Task MiniGame15::IEPpointer() {
    GameObject* needle = pointer.get();
    if (!needle) co_return;
    const float x0 = pointerPos.x;
    auto nudge = [needle](float dx) {
        glm::vec3 p = needle->position();
        p.x += dx;
        needle->SetPosition(p);
    };
    for (;;) {
        co_await NextFixedStep{};
        // From x0 the needle first goes right in steps of 0.4 and stops at x0 + 1.6, the first
        // position beyond 1.5. That is past x0 + 0.3, so it turns and takes eight steps to x0 -
        // 1.6, then comes back the same way.
        if (needle->position().x >= x0 + 0.3f) {
            while (needle->position().x >= x0 - 1.5f) {
                co_await NextFixedStep{};
                nudge(-0.4f);
            }
        } else {
            while (needle->position().x <= x0 + 1.5f) {
                co_await NextFixedStep{};
                nudge(0.4f);
            }
        }
    }
}

Task MiniGame15::IEFade() {
    std::shared_ptr<AudioClip> clip = ResManager::GetSE(kBreath);
    // Without the clip the waits are zero long, but the fade still runs through and the chapter
    // panel is still requested.
    const float length = clip ? clip->length() : 0.0f;
    puzzle::PlaySE(kBreath);
    GameObject* shade = radio && radio->childCount() > 0 ? radio->GetChild(0) : nullptr;
    for (int i = 0; i < kFadeSteps; ++i) {
        // The twenty steps share 70% of the sound: a clip of 4 s gives 0.14 s a step, 2.8 s
        // together, and leaves 1.2 s for the wait after the loop.
        co_await WaitRealtime{0.7f * length / float(kFadeSteps)};
        // The mask is opaque from i = 10, halfway through, while the radio goes on brightening to
        // 19 * 8 / 255, about 0.6, at the last step.
        puzzle::SetAlpha(mask.get(), std::min(1.0f, float(i) / 10.0f));
        puzzle::SetAlpha(radio.get(), float(i) * 8.0f / 255.0f);
        puzzle::SetAlpha(shade, float(i) * 8.0f / 255.0f);
    }
    co_await WaitRealtime{0.3f * length};
    if (GameManager* gm = GameManager::Instance()) gm->ShowNextChapterPanel(kNextChapter);
    puzzle::ReportEvent("finish_chapter1");
    // The flickering film and the needle lie under the opaque mask now. Left running, they would
    // redraw the frame for as long as the chapter panel waits, and the game would never rest.
    for (CoroutineId id : moving_) StopCoroutine(id);
    moving_.clear();
    if (GameObject* film = backGround.get()) film->SetActive(false);
    if (GameObject* needle = pointer.get()) needle->SetActive(false);
}

LANTERN_COMPONENT(MiniGame15)

}  // namespace lantern
