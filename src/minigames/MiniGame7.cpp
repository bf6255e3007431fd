// Puzzle 7, the caught scene (see MiniGame7.h).
#include "minigames/MiniGame7.h"
#include "minigames/MiniGame7Facts.h"

#include "events/EventManager.h"
#include "minigames/PuzzleKit.h"
#include "minigames/SceneKit.h"
#include "panels/UIManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "services/AchievementManager.h"
#include "world/EnemyController.h"

namespace lantern {

using namespace facts::minigame7;

namespace {

// One coroutine plays the scene from blackout to morning without any input. Start first sets the
// stage: own pictures hidden, the host's backdrop off and the HUD's mask clear but active. The
// mask and the backdrop belong to others, so the plot hides the mask again after use, and the
// backdrop is turned back on by the plot or, at the latest, by OnDestroy. The switch is set before
// the map change, because that change removes the scene.
constexpr int kNightDream = 0;

Image* SwitchMapMask() {
    UIManager* hud = UIManager::Instance();
    // Null without a HUD. The mask is looked up at each use rather than kept.
    return hud ? hud->switchMapMask.get() : nullptr;
}

}  // namespace

void MiniGame7::Bind(FieldBinder<MiniGame7>& b) {
    b.Field("background", &MiniGame7::background);
    b.Field("eye1", &MiniGame7::eye1);
    b.Field("eye2", &MiniGame7::eye2);
    b.Field("image", &MiniGame7::image);
}

void MiniGame7::Start() {
    scene::ShowMainPanel(false);
    scene::SetSprite(background.get(), "Page", "1");
    scene::SetActive(background.get(), false);
    scene::SetActive(eye1.get(), false);
    scene::SetActive(eye2.get(), false);
    // The world (and the creature) stays in sight while the black comes down.
    ShowHostBackdrop(false);
    if (Image* mask = SwitchMapMask()) {
        // Cleared before it is activated, so black left from an earlier use can't flash up.
        mask->color = Color(0.0f, 0.0f, 0.0f, 0.0f);
        mask->gameObject()->SetActive(true);
    }
    StartCoroutine(IEPlot());
}

// Covers a scene that goes before the blackout is complete; after that the backdrop is already on
// and this changes nothing.
void MiniGame7::OnDestroy() {
    ShowHostBackdrop(true);
}

// Switches only the host's sprite. Deactivating the host object would take this scene, its child,
// down with it.
void MiniGame7::ShowHostBackdrop(bool shown) {
    GameObject* host = gameObject()->parent();
    if (SpriteRenderer* backdrop = puzzle::Renderer(host)) backdrop->SetEnabled(shown);
}

Task MiniGame7::IEPlot() {
    TweenHandle dark = scene::FadeImage(SwitchMapMask(), 1.0f, 1.0f);
    co_await dark;
    // Waits for full black, so the creature isn't seen to vanish.
    if (EnemyController* enemy = EnemyController::Current(); enemy && enemy->spider)
        enemy->spider->SetActive(false);
    // From here to the lids there is no wait, so the swap happens in one go: the mask goes and the
    // shut lids take over the darkness, with the room behind them.
    ShowHostBackdrop(true);
    if (Image* mask = SwitchMapMask()) mask->gameObject()->SetActive(false);
    scene::SetActive(background.get(), true);
    scene::SetActive(eye1.get(), true);
    scene::SetActive(eye2.get(), true);
    // The black stays a while before the phone rings.
    co_await Wait{3.0f};
    puzzle::PlaySE("phone_calling");
    co_await scene::Talk(groups::phone);

    GameObject* upper = eye1.get();
    GameObject* lower = eye2.get();
    if (upper && lower) {
        // Each Join runs with the Append before it, so the lids move in pairs: open, shut, open,
        // 1.5 seconds each and 4.5 in all.
        SequenceHandle blink = Tweens::Sequence()
                                   ->Append(Tweens::LocalMoveY(upper, 5.0f, 1.5f))
                                   ->Join(Tweens::LocalMoveY(lower, -5.0f, 1.5f))
                                   ->Append(Tweens::LocalMoveY(upper, 0.0f, 1.5f))
                                   ->Join(Tweens::LocalMoveY(lower, 0.0f, 1.5f))
                                   ->Append(Tweens::LocalMoveY(upper, 5.0f, 1.5f))
                                   ->Join(Tweens::LocalMoveY(lower, -5.0f, 1.5f))
                                   ->SetTarget(gameObject());
        co_await blink;
    }
    co_await scene::Talk(groups::call);

    // Nothing opens the lids again, so the eyes stay shut for the rest of the scene.
    if (upper && lower) {
        SequenceHandle close = Tweens::Sequence()
                                   ->Append(Tweens::LocalMoveY(upper, 0.0f, 1.0f))
                                   ->Join(Tweens::LocalMoveY(lower, 0.0f, 1.0f))
                                   ->SetTarget(gameObject());
        co_await close;
    }
    if (AchievementManager* achievements = AchievementManager::Instance())
        achievements->UnlockAchievement(kNightDream);
    puzzle::PlaySE("魔王魂11");
    Image* vision = image.get();
    TweenHandle step = scene::FillImage(vision, 1.0f, 4.0f);
    co_await step;
    step = scene::FadeImage(vision, 1.0f, 1.0f);
    co_await step;
    step = scene::FadeImage(vision, 0.0f, 3.0f);
    co_await step;
    // The alpha is already 0, so this fade is a two-second pause; the vision lasts 4 + 1 + 3 + 2 =
    // 10 seconds in all.
    step = scene::FadeImage(vision, 0.0f, 2.0f);
    co_await step;

    // The chapter's end is reported as its last dialog opens.
    puzzle::ReportEvent("finish_chapter1");
    co_await scene::Talk(groups::morning);

    // Undoes the hiding done in Start.
    scene::ShowMainPanel(true);
    puzzle::SetSwitch(kMorningSwitch, true);
    // Building the map removes the scene.
    if (EventManager* events = EventManager::Current())
        events->SwitchMap(OrderedMap<int, glm::vec2>{{kMorningMap, {kArrivalX, kArrivalY}}});
}

LANTERN_COMPONENT(MiniGame7)

}  // namespace lantern
