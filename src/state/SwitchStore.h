// The switch store: switch number -> state, in the order the entries were first
// created. Entries are only ever added, changed, or all removed at once.
#pragma once

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lantern {

class SwitchStore {
public:
    using Entry = std::pair<int, bool>;

    // The stored state, or none when the switch has no entry.
    std::optional<bool> Find(int index) const {
        auto it = positions_.find(index);
        if (it == positions_.end()) return std::nullopt;
        return entries_[it->second].second;
    }
    bool Contains(int index) const { return positions_.count(index) != 0; }
    // Stores the state, adding the entry at the end if the switch has none.
    void Set(int index, bool value) {
        auto it = positions_.find(index);
        if (it != positions_.end()) {
            entries_[it->second].second = value;
            return;
        }
        positions_.emplace(index, entries_.size());
        entries_.emplace_back(index, value);
    }
    void Clear() {
        entries_.clear();
        positions_.clear();
    }

    int size() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<int, std::size_t> positions_;
};

}  // namespace lantern
