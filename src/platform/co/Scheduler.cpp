// Coroutine bookkeeping. A sequence is resumed at its innermost suspended task; finishing tasks
// hand control back to their awaiters by symmetric transfer, so the scheduler only sees the root
// end.
#include "platform/co/Scheduler.h"

#include <algorithm>

#include "platform/app/Time.h"
#include "platform/core/Log.h"
#include "platform/scene/Component.h"

namespace lantern {

namespace {
Scheduler* gCurrent = nullptr;
}

struct Scheduler::Entry {
    CoroutineId id = 0;
    bool hasOwner = false;
    std::weak_ptr<Component> owner;
    const Component* ownerRaw = nullptr;
    Task root;
    std::coroutine_handle<> leaf;
    WaitKind kind = WaitKind::None;
    double target = 0.0;
    std::function<bool()> predicate;
    std::uint64_t frame = 0;
    unsigned long long epoch = 0;
    bool stopped = false;
    bool finished = false;
};

void Task::promise_type::unhandled_exception() {
    Log::Write("coroutine ended by an exception");
}

Scheduler::Scheduler(const Time& time) : time_(time) {}

Scheduler::~Scheduler() {
    StopEverything();
}

Scheduler* Scheduler::Current() {
    return gCurrent;
}

CoroutineId Scheduler::Start(Component* owner, Task task) {
    if (!task.valid() || task.done()) return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    if (owner) {
        entry->hasOwner = true;
        entry->owner = owner->weak_from_this();
        entry->ownerRaw = owner;
    }
    entry->root = std::move(task);
    Entry& ref = *entry;
    entries_.push_back(std::move(entry));
    CoroutineId id = ref.id;
    Run(ref, ref.root.handle());
    return id;
}

void Scheduler::Run(Entry& entry, std::coroutine_handle<> handle) {
    Scheduler* previous = gCurrent;
    gCurrent = this;
    running_.push_back(&entry);
    entry.kind = WaitKind::None;
    ++resumeDepth_;
    handle.resume();
    running_.pop_back();
    gCurrent = previous;
    if (entry.root.done()) entry.finished = true;
    if (entry.finished || entry.stopped) {
        // Destroyed before this run stops counting: the frame's destructors may start sequences,
        // and a compaction then must not free `entry` under our feet.
        Task doomed = std::move(entry.root);
        entry.finished = true;
        doomed = Task();
    }
    --resumeDepth_;
    if (resumeDepth_ == 0) Compact();
}

void Scheduler::Suspend(std::coroutine_handle<> leaf, WaitKind kind, double target,
                        std::function<bool()> predicate) {
    if (running_.empty()) return;
    Entry& entry = *running_.back();
    entry.leaf = leaf;
    entry.kind = kind;
    entry.target = target;
    entry.predicate = std::move(predicate);
    entry.frame = time_.frameCount();
    entry.epoch = epoch_;
}

// Stopping marks first and destroys the coroutine frames afterwards, outside any walk over
// `entries_`: a frame's destructors may start or stop sequences, which changes the list.
void Scheduler::MarkStopped(Entry& e, std::vector<Task>& doomed) {
    e.stopped = true;
    // A sequence in the middle of running is ended by Run once it reaches its next wait.
    if (std::find(running_.begin(), running_.end(), &e) != running_.end()) return;
    doomed.push_back(std::move(e.root));
    e.root = Task();
    e.finished = true;
}

void Scheduler::DestroyStopped(std::vector<Task>& doomed) {
    ++resumeDepth_;  // no compaction while frames are destroyed
    doomed.clear();
    --resumeDepth_;
    if (resumeDepth_ == 0) Compact();
}

void Scheduler::Stop(CoroutineId id) {
    std::vector<Task> doomed;
    for (auto& e : entries_)
        if (e->id == id && !e->finished && !e->stopped) MarkStopped(*e, doomed);
    DestroyStopped(doomed);
}

void Scheduler::StopAll(const Component* owner) {
    std::vector<Task> doomed;
    for (auto& e : entries_)
        if (!e->finished && !e->stopped && e->hasOwner && e->ownerRaw == owner)
            MarkStopped(*e, doomed);
    DestroyStopped(doomed);
}

void Scheduler::StopEverything() {
    std::vector<Task> doomed;
    for (auto& e : entries_)
        if (!e->finished && !e->stopped) MarkStopped(*e, doomed);
    DestroyStopped(doomed);
}

bool Scheduler::IsRunning(CoroutineId id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const auto& e) { return e->id == id && !e->finished && !e->stopped; });
}

int Scheduler::Count() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
        return !e->finished && !e->stopped;
    }));
}

void Scheduler::Compact() {
    std::erase_if(entries_, [](const auto& e) { return e->finished; });
}

void Scheduler::Resume(bool (*ready)(const Scheduler&, const Entry&)) {
    const unsigned long long phase = ++epoch_;
    // Entries started during this phase are appended; they are not resumed until a later phase.
    const std::size_t count = entries_.size();
    ++resumeDepth_;
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.finished || e.stopped || e.kind == WaitKind::None || e.epoch >= phase) continue;
        if (e.hasOwner && e.owner.expired()) {
            e.root = Task();
            e.finished = true;
            continue;
        }
        if (!ready(*this, e)) continue;
        Run(e, e.leaf);
    }
    --resumeDepth_;
    Compact();
}

void Scheduler::ResumeFixedStep() {
    Resume([](const Scheduler&, const Entry& e) { return e.kind == WaitKind::FixedStep; });
}

void Scheduler::ResumeFrame() {
    Resume([](const Scheduler& s, const Entry& e) {
        if (e.frame >= s.time_.frameCount()) return false;
        switch (e.kind) {
            case WaitKind::NextFrame:
                return true;
            case WaitKind::GameTime:
                return s.time_.time() + 1e-9 >= e.target;
            case WaitKind::RealTime:
                return s.time_.unscaledTime() + 1e-9 >= e.target;
            case WaitKind::Until:
                return !e.predicate || e.predicate();
            default:
                return false;
        }
    });
}

void Scheduler::ResumeEndOfFrame() {
    Resume([](const Scheduler&, const Entry& e) {
        if (e.kind == WaitKind::UntilEndOfFrame) return !e.predicate || e.predicate();
        return e.kind == WaitKind::EndOfFrame;
    });
}

namespace {
// Awaiting outside a running sequence is a programming error; it is logged and the coroutine stays
// suspended: nothing will resume it, and its frame is freed with its task. Going on at once instead
// would turn a waiting loop into one that never yields.
Scheduler* active() {
    Scheduler* s = Scheduler::Current();
    if (!s) Log::Write("wait awaited outside a running sequence");
    return s;
}
}  // namespace

void Wait::await_suspend(std::coroutine_handle<> h) const {
    if (auto* s = active())
        s->Suspend(h, Scheduler::WaitKind::GameTime, s->time().time() + seconds);
}
void WaitRealtime::await_suspend(std::coroutine_handle<> h) const {
    if (auto* s = active())
        s->Suspend(h, Scheduler::WaitKind::RealTime, s->time().unscaledTime() + seconds);
}
void NextFrame::await_suspend(std::coroutine_handle<> h) const {
    if (auto* s = active()) s->Suspend(h, Scheduler::WaitKind::NextFrame, 0.0);
}
void EndOfFrame::await_suspend(std::coroutine_handle<> h) const {
    if (auto* s = active()) s->Suspend(h, Scheduler::WaitKind::EndOfFrame, 0.0);
}
void NextFixedStep::await_suspend(std::coroutine_handle<> h) const {
    if (auto* s = active()) s->Suspend(h, Scheduler::WaitKind::FixedStep, 0.0);
}
void SuspendUntil(std::coroutine_handle<> h, std::function<bool()> predicate) {
    if (auto* s = active()) s->Suspend(h, Scheduler::WaitKind::Until, 0.0, std::move(predicate));
}
void SuspendUntilEndOfFrame(std::coroutine_handle<> h, std::function<bool()> predicate) {
    if (auto* s = active())
        s->Suspend(h, Scheduler::WaitKind::UntilEndOfFrame, 0.0, std::move(predicate));
}

}  // namespace lantern
