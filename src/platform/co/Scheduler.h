// Steps the running sequences in the engine's frame phases: fixed-step waits after each fixed step,
// frame and timed waits after Update, end-of-frame waits after rendering.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "platform/co/Task.h"

namespace lantern {

class Component;
class Time;

class Scheduler {
public:
    enum class WaitKind {
        None,
        GameTime,
        RealTime,
        NextFrame,
        EndOfFrame,
        FixedStep,
        Until,
        UntilEndOfFrame
    };

    explicit Scheduler(const Time& time);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // `owner` may be null for sequences that belong to no component (they live until stopped).
    CoroutineId Start(Component* owner, Task task);
    void Stop(CoroutineId id);
    void StopAll(const Component* owner);
    void StopEverything();
    bool IsRunning(CoroutineId id) const;
    int Count() const;

    void ResumeFixedStep();
    void ResumeFrame();
    void ResumeEndOfFrame();

    // Called by the wait awaiters; the sequence being resumed is the one they suspend.
    void Suspend(std::coroutine_handle<> leaf, WaitKind kind, double target,
                 std::function<bool()> predicate = {});

    static Scheduler* Current();
    const Time& time() const { return time_; }

private:
    struct Entry;
    void Run(Entry& entry, std::coroutine_handle<> handle);
    void Resume(bool (*ready)(const Scheduler&, const Entry&));
    void Compact();
    void MarkStopped(Entry& entry, std::vector<Task>& doomed);
    void DestroyStopped(std::vector<Task>& doomed);

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<Entry*> running_;  // stack: a sequence may start another while it runs
    CoroutineId nextId_ = 1;
    unsigned long long epoch_ =
        0;  // counts resume phases, so a wait never ends in the phase that set it
    int resumeDepth_ = 0;
};

}  // namespace lantern
