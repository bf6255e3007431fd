// A small key-to-value dictionary that keeps its entries in the order they were added, so a map
// read from a content table keeps the table's order. The maps of the content records hold one to
// a few entries, so lookups are linear.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

namespace lantern {

template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries) {
        for (const auto& e : entries) Set(e.first, e.second);
    }

    // Adds a new entry; false (and no change) if the key is already present.
    bool Add(const K& key, V value) {
        if (Contains(key)) return false;
        entries_.emplace_back(key, std::move(value));
        return true;
    }
    // Adds the entry or replaces the value of an existing one (keeping its place).
    void Set(const K& key, V value) {
        if (V* v = Find(key))
            *v = std::move(value);
        else
            entries_.emplace_back(key, std::move(value));
    }
    const V* Find(const K& key) const {
        for (const auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    V* Find(const K& key) {
        for (auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    bool Contains(const K& key) const { return Find(key) != nullptr; }

    bool empty() const { return entries_.empty(); }
    int size() const { return static_cast<int>(entries_.size()); }
    const Entry& front() const { return entries_.front(); }
    const Entry& operator[](int i) const { return entries_[i]; }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    void Clear() { entries_.clear(); }
    const std::vector<Entry>& entries() const { return entries_; }

    bool operator==(const OrderedMap&) const = default;

private:
    std::vector<Entry> entries_;
};

// The three shapes in which records and code use switches.
using SwitchList = std::vector<int>;            // met when every listed switch is on
using SwitchCondition = OrderedMap<int, bool>;  // met when every switch has its wanted state
using SwitchChanges = OrderedMap<int, bool>;    // set in order

}  // namespace lantern
