// The stand-in's state machine. State changes happen on the caller's thread under the lock; events
// go to the worker thread, which calls the listener in the order they were posted.
#include "platform/services/RewardedVideoService.h"

#include "platform/core/Log.h"

namespace lantern {

// Carries one video at a time through a chain of calls: Load marks a placement ready, Show spends
// that mark and starts playback, OnVideoFinished posts the reward and OnVideoClosed ends it. Each
// step changes shared state under mutex_ and releases it before calling Post, which takes the same
// non-recursive lock. The worker starts running in the constructor, so worker_ has to stay the
// last member, built after the queue, lock and conditions that Run uses.
RewardedVideoService::RewardedVideoService() : worker_([this] { Run(); }) {}

RewardedVideoService::~RewardedVideoService() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // Run ends only once the queue is empty, so events still queued reach the listener before join
    // returns; what the listener uses must live until then.
    worker_.join();
}

RewardedVideoService& RewardedVideoService::Get() {
    static RewardedVideoService service;
    return service;
}

void RewardedVideoService::Configure(const Settings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
}

void RewardedVideoService::SetPresenter(Presenter* presenter) {
    std::lock_guard lock(mutex_);
    presenter_ = presenter;
}

void RewardedVideoService::SetListener(Listener listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

bool RewardedVideoService::Initialize(const std::string& appId, const std::string& appKey) {
    if (appId.empty() || appKey.empty()) {
        Log::Write("rewarded video: missing application identifier or key");
        return false;
    }
    initialized_ = true;
    if (debugLog_) Log::Line("rewarded video: initialised for ", appId);
    return true;
}

void RewardedVideoService::Load(const std::string& placement,
                                const std::map<std::string, std::string>&) {
    if (!initialized_) {
        Post(Event::LoadFailed, placement, "service not initialised");
        return;
    }
    Mode mode;
    {
        std::lock_guard lock(mutex_);
        mode = settings_.mode;
        // Stored before Loaded is posted, so a listener that asks IsReady on that event can see
        // true. Loading twice still leaves a single mark, good for one Show.
        if (mode != Mode::NoVideoReady) ready_[placement] = true;
    }
    if (mode == Mode::NoVideoReady)
        Post(Event::LoadFailed, placement, "no fill");
    else
        Post(Event::Loaded, placement);
}

bool RewardedVideoService::IsReady(const std::string& placement) {
    std::lock_guard lock(mutex_);
    auto it = ready_.find(placement);
    return it != ready_.end() && it->second;
}

void RewardedVideoService::Show(const std::string& placement) {
    Presenter* presenter = nullptr;
    float seconds = 0.0f;
    bool started = false;
    {
        std::lock_guard lock(mutex_);
        auto it = ready_.find(placement);
        bool ready = it != ready_.end() && it->second;
        // Showing with no ready video, or while one plays, fails as a real service reports it.
        if (ready && playingPlacement_.empty()) {
            // The mark is spent even when the mode makes playback fail, so the next Show needs a
            // new Load. A Show refused because another video is playing keeps its mark.
            it->second = false;
            if (settings_.mode != Mode::PlaybackFails) {
                playingPlacement_ = placement;
                rewarded_ = false;
                // Copied out so that ShowVideo runs without the lock; a presenter may then call
                // OnVideoFinished or OnVideoClosed from inside it.
                presenter = presenter_;
                seconds = settings_.videoSeconds;
                started = true;
            }
        }
    }
    if (!started) {
        Post(Event::PlaybackFailed, placement, "no video to show");
        return;
    }
    Post(Event::PlaybackStarted, placement);
    if (presenter)
        presenter->ShowVideo(seconds);
    else
        OnVideoFinished();  // nothing to show it on: the video counts as watched at once
}

void RewardedVideoService::OnVideoFinished() {
    std::string placement;
    {
        std::lock_guard lock(mutex_);
        // A repeated call for the same video stops here, so a playback gives one Reward at most;
        // rewarded_ is cleared again by the next Show that starts.
        if (playingPlacement_.empty() || rewarded_) return;
        rewarded_ = true;
        placement = playingPlacement_;
    }
    Post(Event::PlaybackEnded, placement);
    Post(Event::Reward, placement);
    {
        std::lock_guard lock(mutex_);
        if (presenter_) return;  // the player closes the overlay
    }
    OnVideoClosed();
}

void RewardedVideoService::OnVideoClosed() {
    std::string placement;
    {
        std::lock_guard lock(mutex_);
        // Closing before the countdown ends posts Closed without a Reward. A second close finds no
        // placement and posts nothing.
        if (playingPlacement_.empty()) return;
        placement = playingPlacement_;
        playingPlacement_.clear();
    }
    Post(Event::Closed, placement);
}

void RewardedVideoService::OnVideoClicked() {
    std::string placement;
    {
        std::lock_guard lock(mutex_);
        placement = playingPlacement_;
    }
    if (!placement.empty()) Post(Event::Clicked, placement);
}

bool RewardedVideoService::playing() {
    std::lock_guard lock(mutex_);
    return !playingPlacement_.empty();
}

void RewardedVideoService::Post(Event event, const std::string& placement,
                                const std::string& message) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({event, placement, message});
    }
    wake_.notify_all();
}

void RewardedVideoService::Flush() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last event may be off the queue with its listener call
    // still running, which delivering_ covers. Calling this from the listener would wait forever,
    // since delivering_ stays true until the listener returns.
    idle_.wait(lock, [this] { return queue_.empty() && !delivering_; });
}

bool RewardedVideoService::Delivering() {
    std::lock_guard lock(mutex_);
    return !queue_.empty() || delivering_;
}

void RewardedVideoService::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty() && stop_) break;
        Pending next = std::move(queue_.front());
        queue_.pop_front();
        delivering_ = true;
        // A copy, so SetListener can replace the listener during the call. The lock is dropped for
        // the call itself, which lets the listener call back into Load, Show or IsReady without a
        // deadlock.
        Listener listener = listener_;
        lock.unlock();
        if (listener) listener(next.event, next.placement, next.message);
        lock.lock();
        delivering_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

}  // namespace lantern
