// Key-value store in one JSON file, rewritten atomically after every change.
#include "platform/storage/KeyValueStore.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"

namespace lantern {
namespace {

// A plain pointer that owns nothing: Get() reads it, SetCurrent() and the destructor write it, all
// without a lock. It is atomic because those calls may come from different threads.
std::atomic<KeyValueStore*> gCurrent{nullptr};

using nlohmann::json;

// Reads the file's JSON into the maps; on a fault returns false and describes it in `fault`.
bool Parse(const std::vector<std::uint8_t>& bytes, std::map<std::string, int>& ints,
           std::map<std::string, std::string>& strings, std::string& fault) {
    // Entries go into the caller's maps as they are read, so a fault halfway leaves them partly
    // filled. Load() therefore passes local maps and moves them into the members only on success.
    json doc;
    try {
        doc = json::parse(bytes.begin(), bytes.end());
    } catch (const json::exception& e) {
        fault = std::string("not JSON (") + e.what() + ")";
        return false;
    }
    if (!doc.is_object()) {
        fault = std::string("not a JSON object (found ") + doc.type_name() + ")";
        return false;
    }
    // A missing section counts as empty. Other top-level names are ignored here and do not survive
    // the next write, which is built from the two maps alone.
    if (auto it = doc.find("ints"); it != doc.end()) {
        if (!it->is_object()) {
            fault = std::string("\"ints\" is not an object (found ") + it->type_name() + ")";
            return false;
        }
        for (auto& [key, value] : it->items()) {
            bool inRange = false;
            // The unsigned test comes first because is_number_integer() is true for unsigned
            // numbers too: 18446744073709551615 read as int64 would turn into -1 and pass the
            // range check. A number with a fraction or exponent matches neither test and is a
            // fault.
            if (value.is_number_unsigned()) {
                inRange = value.get<std::uint64_t>() <=
                          static_cast<std::uint64_t>(std::numeric_limits<int>::max());
            } else if (value.is_number_integer()) {
                auto v = value.get<std::int64_t>();
                inRange =
                    v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
            } else {
                fault =
                    "\"ints\".\"" + key + "\" is not an integer (found " + value.type_name() + ")";
                return false;
            }
            if (!inRange) {
                fault = "\"ints\".\"" + key + "\" is out of the 32-bit range";
                return false;
            }
            ints[key] = value.get<int>();
        }
    }
    if (auto it = doc.find("strings"); it != doc.end()) {
        if (!it->is_object()) {
            fault = std::string("\"strings\" is not an object (found ") + it->type_name() + ")";
            return false;
        }
        // A key present in both sections is accepted and then sits in both maps, which is why the
        // setters and DeleteKey() look at the other map as well.
        for (auto& [key, value] : it->items()) {
            if (!value.is_string()) {
                fault =
                    "\"strings\".\"" + key + "\" is not a string (found " + value.type_name() + ")";
                return false;
            }
            strings[key] = value.get<std::string>();
        }
    }
    return true;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string filePath) : path_(std::move(filePath)) {
    Load();
}

KeyValueStore::~KeyValueStore() {
    // compare_exchange_strong overwrites its first argument when it fails, so it needs a local
    // copy. The pointer is cleared only if it still names this store; a different current store
    // stays set.
    KeyValueStore* self = this;
    gCurrent.compare_exchange_strong(self, nullptr);
}

void KeyValueStore::Load() {
    if (path_.empty()) return;
    auto bytes = DataDirectory::ReadFile(path_);
    if (!bytes) {
        // Copied at once, since the calls below may change errno.
        const int err = errno;
        // A path that does not exist is the normal first run and is not logged. In this whole
        // branch openedDamaged_ stays false.
        if (err != ENOENT && err != ENOTDIR && DataDirectory::Exists(path_)) {
            Log::Line("KeyValueStore: cannot read ", path_, " (", std::strerror(err),
                      "); starting empty");
        }
        return;
    }
    std::map<std::string, int> ints;
    std::map<std::string, std::string> strings;
    std::string fault;
    if (Parse(*bytes, ints, strings, fault)) {
        ints_ = std::move(ints);
        strings_ = std::move(strings);
        return;
    }
    // Set before the move is tried, so it is true even when the file could not be moved aside.
    openedDamaged_ = true;
    std::string error;
    const std::string aside = DataDirectory::KeepAside(path_, error);
    if (!aside.empty()) {
        Log::Line("KeyValueStore: ", path_, " is damaged: ", fault, "; moved to ", aside,
                  ", starting empty");
    } else {
        Log::Line("KeyValueStore: ", path_, " is damaged: ", fault, "; could not move it aside (",
                  error, "), starting empty");
    }
}

bool KeyValueStore::WriteLocked() {
    if (path_.empty()) {
        unsaved_ = false;
        return true;
    }
    // The document is rebuilt in full from both maps, and both sections are written even when
    // empty.
    json doc = {{"ints", json::object()}, {"strings", json::object()}};
    for (auto& [key, value] : ints_) doc["ints"][key] = value;
    for (auto& [key, value] : strings_) doc["strings"][key] = value;
    // The replace handler matters: with the default one, dump() throws on invalid UTF-8 in a key
    // or a text.
    std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace);
    text.push_back('\n');
    std::string error;
    if (!DataDirectory::WriteFileAtomic(path_, std::vector<std::uint8_t>(text.begin(), text.end()),
                                        error)) {
        Log::Line("KeyValueStore: could not write ", path_, " (", error,
                  "); the values are kept in memory");
        // Makes the next setter write even if its value is unchanged, so that a failed write is
        // tried again.
        unsaved_ = true;
        return false;
    }
    unsaved_ = false;
    return true;
}

void KeyValueStore::Changed() {
    // The result can be dropped: WriteLocked() has logged a failure and noted it in unsaved_.
    WriteLocked();
}

int KeyValueStore::GetInt(const std::string& key, int fallback) const {
    std::lock_guard lock(mutex_);
    // Only the integers are searched, so a key holding a text gives the fallback; nothing is
    // converted.
    auto it = ints_.find(key);
    return it == ints_.end() ? fallback : it->second;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
    std::lock_guard lock(mutex_);
    auto it = ints_.find(key);
    // Skips the write only if nothing would change and the file is up to date. After a failed
    // write, setting 5 over 5 still writes.
    if (it != ints_.end() && it->second == value && !strings_.count(key) && !unsaved_) return;
    ints_[key] = value;
    strings_.erase(key);
    Changed();
}

// Returns a copy made under the lock, so a later change from another thread cannot touch the
// caller's text.
std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) const {
    std::lock_guard lock(mutex_);
    auto it = strings_.find(key);
    return it == strings_.end() ? fallback : it->second;
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    auto it = strings_.find(key);
    if (it != strings_.end() && it->second == value && !ints_.count(key) && !unsaved_) return;
    strings_[key] = value;
    ints_.erase(key);
    Changed();
}

bool KeyValueStore::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return ints_.count(key) || strings_.count(key);
}

void KeyValueStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    // Adding the two counts runs both erasures; a short-circuiting "or" would leave the second
    // copy of a key held in both maps.
    bool removed = ints_.erase(key) + strings_.erase(key) > 0;
    if (removed || unsaved_) Changed();
}

void KeyValueStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    ints_.clear();
    strings_.clear();
    Changed();
}

void KeyValueStore::Apply(const Changes& changes) {
    std::lock_guard lock(mutex_);
    // Later entries win: a key listed twice keeps its last value, and a key in both lists ends as
    // a text because the texts are applied second.
    for (const auto& [key, value] : changes.ints) {
        ints_[key] = value;
        strings_.erase(key);
    }
    for (const auto& [key, value] : changes.strings) {
        strings_[key] = value;
        ints_.erase(key);
    }
    // One write after both loops, under the same lock, so other threads never see half of the
    // changes.
    Changed();
}

bool KeyValueStore::Save() {
    std::lock_guard lock(mutex_);
    return WriteLocked();
}

KeyValueStore& KeyValueStore::Get() {
    // Checked on each call, so a store set later takes over from the fallback.
    if (KeyValueStore* store = gCurrent.load()) return *store;
    // Created once, on first use, and never destroyed (so late users at exit stay safe).
    static KeyValueStore* fallback = [] {
        std::string path = DataDirectory::Path() + "/prefs.json";
        Log::Line("KeyValueStore: no store was set; opening ", path);
        return new KeyValueStore(path);
    }();
    return *fallback;
}

void KeyValueStore::SetCurrent(KeyValueStore* store) {
    gCurrent.store(store);
}

}  // namespace lantern
