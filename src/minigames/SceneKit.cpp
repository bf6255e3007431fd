// Helpers of the scripted scenes (see SceneKit.h).
#include "minigames/SceneKit.h"

#include "content/ResManager.h"
#include "events/EventManager.h"
#include "minigames/PuzzleKit.h"
#include "panels/UIManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace lantern::scene {

// These numbers must match the puzzles that play without the player's moves; a new scripted scene
// has to be added here.
bool IsScripted(int puzzle) {
    return puzzle == 6 || puzzle == 7 || puzzle == 14 || puzzle == 15;
}

Task Talk(int group) {
    co_await EventManager::Idle();
    // The engine is looked up after the wait, so the one used is the one current at that time.
    // Without one the task simply ends.
    if (EventManager* events = EventManager::Current()) co_await events->SetDialogGroup(group);
}

TweenHandle FadeImage(Image* image, float alpha, float seconds) {
    // A missing image yields an empty tween of the same length, so a scene waiting on it keeps its
    // timing.
    if (!image) return Tweens::DelayedCall(seconds, [] {});
    // Both lambdas hold the bare pointer, so the tween must not run on after the image is gone;
    // the image is also set as its target.
    return Tweens::Fade([image] { return image->color; },
                        [image](const Color& c) { image->color = c; }, alpha, seconds)
        ->SetTarget(image);
}

TweenHandle FillImage(Image* image, float amount, float seconds) {
    // As in FadeImage, a missing image still takes `seconds`.
    if (!image) return Tweens::DelayedCall(seconds, [] {});
    return Tweens::FillAmount([image] { return image->fillAmount; },
                              [image](float v) { image->fillAmount = v; }, amount, seconds)
        ->SetTarget(image);
}

// Takes effect at once, for a starting state before a fade.
void SetImageAlpha(Image* image, float alpha) {
    if (image) image->color.a = alpha;
}

void ShowMainPanel(bool shown) {
    UIManager* hud = UIManager::Instance();
    if (hud && hud->mainPanel) hud->mainPanel->SetActive(shown);
}

void SetSprite(GameObject* object, const std::string& atlas, const std::string& name) {
    SpriteRenderer* renderer = puzzle::Renderer(object);
    if (!renderer) return;
    // The sprite is replaced only after the lookup succeeds.
    if (SpritePtr sprite = ResManager::GetSprite(atlas, name)) renderer->sprite = sprite;
}

void SetActive(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace lantern::scene
