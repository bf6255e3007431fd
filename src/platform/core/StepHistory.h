// The record of a sequence of moves for undo: a snapshot of the state after every accepted move.
// Stepping back drops the latest snapshot and hands back the one before it; the state before the
// first move is not kept (a caller restores it by starting over), so one snapshot cannot be
// stepped back from.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace lantern {

template <class State>
class StepHistory {
public:
    void Record(State state) { steps_.push_back(std::move(state)); }
    void Clear() { steps_.clear(); }
    std::size_t size() const { return steps_.size(); }
    bool empty() const { return steps_.empty(); }

    // There is a snapshot to go back to: at least two moves have been recorded.
    bool CanStepBack() const { return steps_.size() >= 2; }
    // Drops the latest snapshot and returns the one that is now the latest; null (and nothing
    // dropped) when CanStepBack() is false. Valid until the next Record or StepBack.
    const State* StepBack() {
        if (!CanStepBack()) return nullptr;
        steps_.pop_back();
        return &steps_.back();
    }
    const State* latest() const { return steps_.empty() ? nullptr : &steps_.back(); }

private:
    std::vector<State> steps_;
};

}  // namespace lantern
