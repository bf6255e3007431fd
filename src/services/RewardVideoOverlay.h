// The rewarded video as the local ad stand-in plays it: a full-screen overlay above everything
// with a plainly fake "video" (the game's title card, gently pulsing), a countdown "广告 N" in real
// time, so a paused game does not stop it, and a close button "关闭" in the top-right corner.
//
// When the countdown reaches 0 the service is told the video was watched (it grants the reward)
// and the overlay says so; the close button stays. Closing tells the service the video was closed
// (before the end that unlocks nothing) and destroys the overlay.
//
// The overlay is the service's presenter: Install makes an idle one on an object of its own that
// survives scene loads, and every showing uses a fresh one, because a closed overlay is gone. The
// overlay unsets itself as presenter when it is closed or destroyed, so the service never keeps a
// pointer to a dead one; destroyed while a video plays (the engine shutting down), it tells the
// service the video was closed, so the service is not left waiting for a close that never comes.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/services/RewardedVideoService.h"

namespace lantern {

class Button;
class Text;

class RewardVideoOverlay : public Component, public RewardedVideoService::Presenter {
public:
    // Creates an idle overlay and makes it the service's presenter; null (logged) with no engine.
    static RewardVideoOverlay* Install();

    // Builds the overlay and starts the countdown of `seconds` (main thread). A second call while
    // shown starts the countdown again.
    void ShowVideo(float seconds) override;
    // The close button: tells the service and destroys the overlay.
    void Close();

    bool showing() const { return showing_; }
    // Closed by the player; gone at the end of the frame.
    bool closed() const { return closed_; }
    // The countdown reached 0 and the service was told.
    bool finished() const { return finished_; }
    Button* closeButton() const;
    // The countdown, then the reward message.
    Text* message() const;

    void OnDestroy() override;

private:
    void Build();
    Task Countdown(float seconds);
    void Uninstall();

    bool installed_ = false;
    bool showing_ = false;
    bool finished_ = false;
    bool closed_ = false;
    Ref<Text> message_;
    Ref<Button> close_;
};

}  // namespace lantern
