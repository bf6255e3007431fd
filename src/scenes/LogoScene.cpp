// The logo sequence: the title picture, then the studio picture, then the start menu.
#include "scenes/LogoScene.h"

#include "scenes/StartHook.h"

#include "platform/app/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace lantern {

namespace {

// Plays the logo pictures as one tween sequence and then loads the next scene, or loads it at once
// when menus are skipped. Start picks the pictures by their position among the children of `mask`,
// so reordering those children changes what is shown. Each fade reads and writes a picture's
// opacity through AlphaOf and SetAlphaOf.
constexpr int kTitlePicture = 1;
constexpr int kStudioPicture = 2;

// A linear fade of one picture to `alpha`, that dies with the picture.
TweenHandle FadeTo(GameObject* picture, float alpha, float duration) {
    // The closures hold a Ref and test it on each call, since the picture may be destroyed during
    // the fade.
    Ref<GameObject> target(picture);
    return Tweens::To([target] { return target ? LogoScene::AlphaOf(target.get()) : 0.0f; },
                      [target](float a) {
                          if (target) LogoScene::SetAlphaOf(target.get(), a);
                      },
                      alpha, duration)
        ->SetTarget(picture)
        ->SetEase(Ease::Linear);
}

}  // namespace

float LogoScene::AlphaOf(GameObject* picture) {
    if (!picture) return 0.0f;
    // The order of these checks must match SetAlphaOf, or a fade would read one component and
    // write another. A picture with both a CanvasGroup and an Image fades through the group.
    if (auto* group = picture->GetComponent<CanvasGroup>()) return group->alpha;
    if (auto* image = picture->GetComponent<Image>()) return image->color.a;
    if (auto* sprite = picture->GetComponent<SpriteRenderer>()) return sprite->color.a;
    return 0.0f;
}

void LogoScene::SetAlphaOf(GameObject* picture, float alpha) {
    if (!picture) return;
    if (auto* group = picture->GetComponent<CanvasGroup>()) {
        group->alpha = alpha;
    } else if (auto* image = picture->GetComponent<Image>()) {
        image->color.a = alpha;
    } else if (auto* sprite = picture->GetComponent<SpriteRenderer>()) {
        sprite->color.a = alpha;
    }
}

void LogoScene::Start() {
    if (StartHook::SkipMenus()) {
        Engine::Get().scenes().LoadScene(kNextScene);
        return;
    }
    GameObject* holder = mask.get();
    GameObject* title = holder ? holder->GetChild(kTitlePicture) : nullptr;
    GameObject* studio = holder ? holder->GetChild(kStudioPicture) : nullptr;
    sequence_ = Tweens::Sequence();
    // A missing picture keeps its place in the timing, so the start menu opens on time anyway.
    auto step = [&](GameObject* picture, float alpha, float duration) {
        // Even with both pictures missing, the sequence lasts 4 × kFade + kTitleHold +
        // kStudioHold.
        if (picture)
            sequence_->Append(FadeTo(picture, alpha, duration));
        else
            sequence_->AppendInterval(duration);
    };
    step(title, 1.0f, kFade);
    // The picture is already at 1 after the fade in, so this step changes nothing and serves as
    // the hold.
    step(title, 1.0f, kTitleHold);
    step(title, 0.0f, kFade);
    step(studio, 1.0f, kFade);
    step(studio, 1.0f, kStudioHold);
    step(studio, 0.0f, kFade);
    sequence_->AppendCallback([] { Engine::Get().scenes().LoadScene(kNextScene); });
    // Ties the sequence to this component, as FadeTo ties each fade to its picture.
    sequence_->SetTarget(this);
}

void LogoScene::Bind(FieldBinder<LogoScene>& b) {
    b.Field("mask", &LogoScene::mask);
}

LANTERN_COMPONENT(LogoScene)

}  // namespace lantern
