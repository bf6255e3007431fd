// Local stand-in for a rewarded-video ad service. It keeps the shape of a real one: initialise,
// load a video for a placement, ask whether one is ready, show it, and events reported on a thread
// of the service's own. Playback is presented by the game (a full-screen overlay with a countdown
// and a close button); the presenter tells the service when the countdown ends or the player closes
// it.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace lantern {

class RewardedVideoService {
public:
    enum class Event {
        Loaded,
        LoadFailed,
        PlaybackStarted,
        PlaybackEnded,
        PlaybackFailed,
        Clicked,
        Reward,
        Closed
    };
    // How the stand-in behaves, so every path of the game can be exercised and seen.
    enum class Mode { Normal, NoVideoReady, PlaybackFails };

    struct Settings {
        float videoSeconds = 5.0f;
        Mode mode = Mode::Normal;
    };

    // Shows and hides the video overlay on the main thread; `seconds` is how long the video runs.
    class Presenter {
    public:
        virtual ~Presenter() = default;
        virtual void ShowVideo(float seconds) = 0;
    };

    using Listener =
        std::function<void(Event event, const std::string& placement, const std::string& message)>;

    RewardedVideoService();
    ~RewardedVideoService();
    RewardedVideoService(const RewardedVideoService&) = delete;
    RewardedVideoService& operator=(const RewardedVideoService&) = delete;

    static RewardedVideoService& Get();

    void Configure(const Settings& settings);
    const Settings& settings() const { return settings_; }
    void SetPresenter(Presenter* presenter);
    // The listener is called on the service's thread.
    void SetListener(Listener listener);

    void SetDebugLog(bool enabled) { debugLog_ = enabled; }
    bool Initialize(const std::string& appId, const std::string& appKey);
    void Load(const std::string& placement, const std::map<std::string, std::string>& extras);
    bool IsReady(const std::string& placement);
    void Show(const std::string& placement);

    // From the presenter (main thread): the countdown ran out, or the player closed the overlay.
    void OnVideoFinished();
    void OnVideoClosed();
    void OnVideoClicked();

    bool initialized() const { return initialized_; }
    bool playing();
    // Waits until every event queued so far has been delivered to the listener (tests, shutdown).
    void Flush();
    // Whether events are posted and not yet handed to the listener (Flush would wait).
    bool Delivering();

private:
    void Post(Event event, const std::string& placement, const std::string& message = "");
    void Run();

    Settings settings_;
    Presenter* presenter_ = nullptr;
    bool debugLog_ = true;
    bool initialized_ = false;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    struct Pending {
        Event event;
        std::string placement;
        std::string message;
    };
    std::deque<Pending> queue_;
    bool delivering_ = false;
    bool stop_ = false;
    Listener listener_;
    std::map<std::string, bool> ready_;
    std::string playingPlacement_;
    bool rewarded_ = false;
    std::thread worker_;
};

}  // namespace lantern
