// The local ad, analytics and age-check stand-ins: event order, threads, settings that force the
// failure paths, and what reaches disk.
#include <gtest/gtest.h>

#include <atomic>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/AgeCheckService.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/RewardedVideoService.h"

namespace lantern::test {
namespace {

using Event = RewardedVideoService::Event;

// Keeps the events a service reports, in order, along with the thread each one came on. The
// listener runs on a thread other than the test's, hence the mutex. Tests read the lists without
// locking, which holds because they call Flush first and it waits for delivery. The listener
// captures this, so a Recorder must stay where it is while the service can still call it.
struct Recorder {
    std::mutex mutex;
    std::vector<Event> events;
    std::vector<std::thread::id> threads;
    void Attach(RewardedVideoService& s) {
        s.SetListener([this](Event e, const std::string&, const std::string&) {
            std::lock_guard lock(mutex);
            events.push_back(e);
            threads.push_back(std::this_thread::get_id());
        });
    }
};

// Notes the length it was asked to show and returns at once. The video then counts as playing
// until the test itself calls OnVideoFinished or OnVideoClosed, which lets a test choose their
// order. A shownFor of -1 means nothing was shown.
struct ManualPresenter : RewardedVideoService::Presenter {
    float shownFor = -1.0f;
    void ShowVideo(float seconds) override { shownFor = seconds; }
};

class RewardedVideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The listener goes in before Initialize, so no event can come too early to be recorded.
        recorder.Attach(service);
        ASSERT_TRUE(service.Initialize("a1b2c3d4e5f607", "0123456789abcdef0123456789abcdef"));
    }
    RewardedVideoService service;
    Recorder recorder;
    ManualPresenter presenter;
};

TEST_F(RewardedVideoTest, WatchedVideoRewardsThenCloses) {
    service.Configure({3.0f, RewardedVideoService::Mode::Normal});
    service.SetPresenter(&presenter);
    service.Load("p", {{"UserId", "u"}});
    ASSERT_TRUE(service.IsReady("p"));
    service.Show("p");
    EXPECT_FLOAT_EQ(presenter.shownFor, 3.0f);
    EXPECT_FALSE(service.IsReady("p")) << "a shown video is used up";
    // Finishing yields PlaybackEnded and Reward, but the video stays open until OnVideoClosed adds
    // Closed.
    service.OnVideoFinished();
    service.OnVideoFinished();  // a second report must not reward twice
    service.OnVideoClosed();
    // Events are handed over on another thread, so the list is complete only after Flush.
    service.Flush();
    EXPECT_EQ(recorder.events,
              (std::vector<Event>{Event::Loaded, Event::PlaybackStarted, Event::PlaybackEnded,
                                  Event::Reward, Event::Closed}));
    for (auto id : recorder.threads) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_FALSE(service.playing());
}

// A listener still busy with an event, or events not yet handed to it, is delivery under way: a
// script waiting for the game to be idle must not read the reward as come and gone.
TEST(RewardedVideoDelivery, EventsOnTheirWayCountUntilTheListenerHasThem) {
    RewardedVideoService service;
    std::mutex gate;
    // The test holds the gate from the start, so the listener gets stuck on its first event and
    // delivery stays under way until the gate is opened.
    std::unique_lock held(gate);
    std::atomic<int> delivered{0};
    service.SetListener([&](Event, const std::string&, const std::string&) {
        std::lock_guard wait(gate);
        ++delivered;
    });
    EXPECT_FALSE(service.Delivering());
    ASSERT_TRUE(service.Initialize("a1b2c3d4e5f607", "0123456789abcdef0123456789abcdef"));
    service.Load("p", {});
    // True whether the other thread has already picked the event up or it is still queued, so the
    // check does not depend on timing.
    EXPECT_TRUE(service.Delivering()) << "the listener holds the first event";
    // The gate has to open before Flush: Flush waits for the listener, and the listener waits for
    // the gate, so the other order would hang.
    held.unlock();
    service.Flush();
    EXPECT_FALSE(service.Delivering());
    EXPECT_GT(delivered.load(), 0);
}

// Closing ends the playback with no PlaybackEnded and no Reward, and a finish reported afterwards
// adds nothing.
TEST_F(RewardedVideoTest, ClosingEarlyGivesNoReward) {
    service.SetPresenter(&presenter);
    service.Load("p", {});
    service.Show("p");
    service.OnVideoClosed();
    service.OnVideoFinished();  // too late: the video is gone
    service.Flush();
    EXPECT_EQ(recorder.events,
              (std::vector<Event>{Event::Loaded, Event::PlaybackStarted, Event::Closed}));
}

// With NoVideoReady the load itself fails and a later Show fails too. With PlaybackFails the load
// succeeds and IsReady is true, so the failure appears first in Show. Neither way may leave the
// service marked as playing.
TEST_F(RewardedVideoTest, SettingsForceTheFailurePaths) {
    struct Case {
        RewardedVideoService::Mode mode;
        bool ready;
        std::vector<Event> events;
    };
    const Case cases[] = {
        {RewardedVideoService::Mode::NoVideoReady,
         false,
         {Event::LoadFailed, Event::PlaybackFailed}},
        {RewardedVideoService::Mode::PlaybackFails, true, {Event::Loaded, Event::PlaybackFailed}},
    };
    for (const auto& c : cases) {
        // A new service and recorder for each case keep a loaded video or recorded events from
        // reaching the next one.
        RewardedVideoService s;
        Recorder r;
        r.Attach(s);
        s.Initialize("a1b2c3d4e5f607", "k");
        s.Configure({5.0f, c.mode});
        s.SetPresenter(&presenter);
        s.Load("p", {});
        EXPECT_EQ(s.IsReady("p"), c.ready);
        s.Show("p");
        s.Flush();
        EXPECT_EQ(r.events, c.events);
        EXPECT_FALSE(s.playing());
    }
}

// With no presenter there is nobody to report the end of the video, so Show by itself has to run
// through to Reward and Closed.
TEST_F(RewardedVideoTest, WithoutPresenterTheVideoCountsAsWatched) {
    service.Load("p", {});
    service.Show("p");
    service.Flush();
    EXPECT_EQ(recorder.events,
              (std::vector<Event>{Event::Loaded, Event::PlaybackStarted, Event::PlaybackEnded,
                                  Event::Reward, Event::Closed}));
}

// Without Initialize the service gives the same two events as a load with no video ready, so a
// caller waiting for an answer still gets one.
TEST(RewardedVideoUninitialised, LoadFails) {
    RewardedVideoService s;
    Recorder r;
    r.Attach(s);
    s.Load("p", {});
    s.Show("p");
    s.Flush();
    EXPECT_EQ(r.events, (std::vector<Event>{Event::LoadFailed, Event::PlaybackFailed}));
}

TEST(AnalyticsServiceTest, AppendsOneJsonLinePerEvent) {
    auto path = std::filesystem::temp_directory_path() / "lantern-analytics-test.jsonl";
    // Events are appended, so lines from an earlier run would show up in the names read below.
    std::filesystem::remove(path);
    AnalyticsService analytics;
    analytics.SetLogging(false);
    analytics.SetFile(path.string());
    analytics.Start("0123456789abcdef01234567", "Store");
    analytics.Event("open_app");
    analytics.Event("start_game");
    // The file is read while the service is still alive, so a line has to reach the disk by the
    // time Event returns. Start must write no line of its own, or the names would not match.
    std::ifstream in(path);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        names.push_back(nlohmann::json::parse(line).at("name"));
    EXPECT_EQ(names, (std::vector<std::string>{"open_app", "start_game"}));
    std::filesystem::remove(path);
}

TEST(AgeCheckServiceTest, FirstAnswerSettingAppliesOnce) {
    AgeCheckService check;
    std::vector<int> codes;
    check.Initialize({"abcdefghijklmnopqr"}, [&](int code) { codes.push_back(code); });
    // The setting covers one Start: the first reports 9002 and the second falls back to 500. The
    // codes are compared without waiting, so the callback has to run before Start returns.
    check.SetFirstAnswer(9002);
    check.Start("user1");
    check.Start("user1");
    EXPECT_EQ(codes, (std::vector<int>{9002, 500}));
    EXPECT_EQ(check.starts(), 2);
    EXPECT_EQ(check.lastUserId(), "user1");
}

}  // namespace
}  // namespace lantern::test
