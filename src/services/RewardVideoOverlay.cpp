// Building the overlay's screen UI, the real-time countdown and closing.
#include "services/RewardVideoOverlay.h"

#include <cmath>
#include <string>

#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/DrawList.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace lantern {

namespace {

// Above every other canvas of the game on the topmost sorting layer.
constexpr int kSortingOrder = 32000;
constexpr const char* kTitleCard =
    "《引灯》\nYIN DENG\n<color=#C9A86A>七月十五，提灯的孩子不许回头</color>";
constexpr const char* kRewardGranted = "奖励已发放，可以关闭了";

RectTransform* AddRect(const char* name, GameObject* parent) {
    return GameObject::Create(name, parent)->AddComponent<RectTransform>();
}

Text* AddText(RectTransform* rect, const std::string& text, int fontSize, Color color) {
    auto* t = rect->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = color;
    // Texts stay out of raycasts, so the label lying over the close button does not take its taps.
    t->raycastTarget = false;
    return t;
}

std::string CountdownText(float remaining) {
    // Rounds up, so 4.2 seconds left reads 5 and the last second reads 1. Zero is not shown,
    // because Countdown leaves its loop first.
    return "广告 " + std::to_string(static_cast<int>(std::ceil(remaining)));
}

}  // namespace

RewardVideoOverlay* RewardVideoOverlay::Install() {
    if (Engine::Current() == nullptr) {
        Log::Write("激励视频：没有引擎，无法显示视频");
        return nullptr;
    }
    GameObject* object = GameObject::Create("RewardVideoOverlay");
    object->DontDestroyOnLoad();
    auto* overlay = object->AddComponent<RewardVideoOverlay>();
    RewardedVideoService::Get().SetPresenter(overlay);
    // Marks that this overlay set itself as presenter; Uninstall clears the presenter only when
    // this is set.
    overlay->installed_ = true;
    return overlay;
}

void RewardVideoOverlay::ShowVideo(float seconds) {
    if (closed_) {
        Log::Write("激励视频：已关闭的视频层不能再显示");
        return;
    }
    // A repeated call while shown keeps the UI already built; building again would add a second
    // canvas and set of parts.
    if (!showing_) Build();
    showing_ = true;
    finished_ = false;
    // The old countdown must stop first, or two would write to the same text and both report the
    // video as finished.
    StopAllCoroutines();
    StartCoroutine(Countdown(seconds));
}

Button* RewardVideoOverlay::closeButton() const {
    return close_.get();
}

Text* RewardVideoOverlay::message() const {
    return message_.get();
}

void RewardVideoOverlay::Build() {
    GameObject* root = gameObject();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingLayerName = SortingLayers::Names().back();
    canvas->sortingOrder = kSortingOrder;

    // Opaque enough to read as a video, and a raycast target so taps never reach the game below.
    RectTransform* backdrop = AddRect("Backdrop", root);
    backdrop->StretchToParent();
    backdrop->gameObject()->AddComponent<Image>()->color = Color(0.03f, 0.03f, 0.04f, 0.97f);

    RectTransform* title = AddRect("TitleCard", root);
    title->SetSizeDelta({1500, 420});
    title->SetAnchoredPosition({0, 60});
    AddText(title, kTitleCard, 84, Color(0.92f, 0.9f, 0.85f));
    Tweens::Scale(title->gameObject(), 1.06f, 1.2f)
        ->SetEase(Ease::InOutQuad)
        ->SetLoops(-1, LoopType::Yoyo)
        ->SetUpdate(true);

    RectTransform* message = AddRect("Countdown", root);
    message->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    message->SetSizeDelta({1200, 120});
    message->SetAnchoredPosition({0, 140});
    // Starts empty; Countdown fills it and later puts the reward message there.
    message_ = AddText(message, "", 56, Color(0.85f, 0.83f, 0.78f));

    RectTransform* close = AddRect("Close", root);
    // Anchors and pivot all lie in the top-right corner, so the offset of -40, -40 leaves a margin
    // of 40 units to both edges at any canvas size.
    close->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    close->SetPivot({1.0f, 1.0f});
    close->SetSizeDelta({220, 96});
    close->SetAnchoredPosition({-40, -40});
    close->gameObject()->AddComponent<Image>()->color = Color(0.22f, 0.21f, 0.2f, 0.9f);
    auto* button = close->gameObject()->AddComponent<Button>();
    button->onClick.SetListener([this] { Close(); });
    close_ = button;
    RectTransform* label = AddRect("Label", close->gameObject());
    label->StretchToParent();
    AddText(label, "关闭", 44, Color::White());
}

Task RewardVideoOverlay::Countdown(float seconds) {
    // Whole seconds are shown; the first step takes up any fraction, so the display stays whole.
    float remaining = seconds;
    while (remaining > 0.0f) {
        if (Text* text = message_.get()) text->text = CountdownText(remaining);
        // The step runs down to the next lower whole number. From 4.5, ceil gives 5 and the step
        // is 0.5, leaving 4; from there each step is 1, so 4, 3, 2 and 1 are shown for a full
        // second each.
        float step = remaining - (std::ceil(remaining) - 1.0f);
        co_await WaitRealtime{step};
        remaining -= step;
    }
    // Set before the service is told, so finished() is already true for anything that runs in
    // answer to the call.
    finished_ = true;
    if (Text* text = message_.get()) text->text = kRewardGranted;
    RewardedVideoService::Get().OnVideoFinished();
}

void RewardVideoOverlay::Close() {
    if (closed_) return;
    // Set before anything else, so a second press or a nested call returns at once.
    closed_ = true;
    // Without this the countdown could still reach its end and report a closed video as watched.
    StopAllCoroutines();
    // The presenter is unset before the service hears of the close, so a video started in answer
    // cannot be sent to this overlay.
    Uninstall();
    if (showing_) RewardedVideoService::Get().OnVideoClosed();
    // OnDestroy follows when the object is destroyed and finds nothing showing, so the close is
    // reported once.
    showing_ = false;
    GameObject::Destroy(gameObject());
}

void RewardVideoOverlay::OnDestroy() {
    Uninstall();
    // Applies only when the object is destroyed during a showing without Close having run.
    if (showing_ && !closed_) RewardedVideoService::Get().OnVideoClosed();
    showing_ = false;
}

void RewardVideoOverlay::Uninstall() {
    // Close and OnDestroy both come here, and a fresh overlay may be installed between the two.
    // The flag turns the second call into a no-op; without it, the dying overlay would unset its
    // successor.
    if (!installed_) return;
    installed_ = false;
    RewardedVideoService::Get().SetPresenter(nullptr);
}

}  // namespace lantern
