// A list of handlers called in the order they were added: `onClick` of a button, `onValueChanged`
// of a toggle or a slider. Handlers may add, remove or replace handlers (even all of them) while
// the event is being invoked: the invocation runs over the list as it was when it started, skipping
// handlers removed in the meantime.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace lantern {

template <class... Args>
class UIEvent {
public:
    using Handler = std::function<void(Args...)>;
    using ListenerId = int;

    // Adds a handler after the others; the id removes it again.
    ListenerId AddListener(Handler handler) {
        if (!handler) return 0;
        auto entry = std::make_shared<Entry>(Entry{++nextId_, std::move(handler), true});
        entries_.push_back(entry);
        return entry->id;
    }
    void RemoveListener(ListenerId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if ((*it)->id == id) {
                (*it)->live = false;
                entries_.erase(it);
                return;
            }
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e->live = false;
        entries_.clear();
    }
    // Makes `handler` the only handler (the "replaceable click handler" of the game's buttons).
    ListenerId SetListener(Handler handler) {
        RemoveAllListeners();
        return AddListener(std::move(handler));
    }
    int listenerCount() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }

    void Invoke(Args... args) {
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (e->live) e->handler(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Handler handler;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId nextId_ = 0;
};

}  // namespace lantern
