// The persistent key-value store of integers and texts: one file in the data directory, written
// atomically on every change. A damaged file is logged, kept aside, and the store starts empty.
//
// File: JSON {"ints": {"key": 1, ...}, "strings": {"key": "text", ...}}. On opening, a missing file
// is an empty store; a file that is not JSON or not of that shape is logged (one line naming the
// file and the fault), kept aside as "<file>.damaged" (older ones numbered, see
// DataDirectory::KeepAside) and the store starts empty. Every change writes the file at once
// (DataDirectory::WriteFileAtomic); a write that fails is logged and the values stay in memory (the
// next change or Save() tries again).
//
// A key holds one type: SetInt on a text key replaces the text, and the other way round. Texts are
// UTF-8; invalid UTF-8 is written as U+FFFD. An empty file path makes a store kept in memory only.
// Every member function may be called from any thread.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace lantern {

class KeyValueStore {
public:
    // Opens (or creates) the store kept in `filePath`.
    explicit KeyValueStore(std::string filePath);
    // Stops being the current store if it is.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int GetInt(const std::string& key, int fallback = 0) const;
    void SetInt(const std::string& key, int value);
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Several values set together, written to the file in one write, so a process stopped at any
    // moment leaves either all of them or none.
    struct Changes {
        std::vector<std::pair<std::string, int>> ints;
        std::vector<std::pair<std::string, std::string>> strings;
    };
    void Apply(const Changes& changes);
    // Writes the file now; false (and a log line) if it could not be written.
    bool Save();

    const std::string& path() const { return path_; }
    // The file was there but could not be understood when the store opened (it was kept aside).
    bool openedDamaged() const { return openedDamaged_; }

    // The store of this process: the one given to SetCurrent (the program opens
    // "<data dir>/prefs.json" and sets it). If none is set, the first call opens a process-wide
    // fallback store in DataDirectory::Path() + "/prefs.json" (initialising the data directory to
    // its default if needed, and logging it); creating it is thread-safe and it lives until the
    // process ends. The store given to SetCurrent must outlive its use as current; destroying it
    // unsets it. SetCurrent(nullptr) returns to the fallback.
    static KeyValueStore& Get();
    static void SetCurrent(KeyValueStore* store);

private:
    void Load();
    // Writes the file; the caller holds mutex_.
    bool WriteLocked();
    // Writes after a change; the caller holds mutex_.
    void Changed();

    std::string path_;
    std::map<std::string, int> ints_;
    std::map<std::string, std::string> strings_;
    bool unsaved_ = false;  // the last write failed
    bool openedDamaged_ = false;
    mutable std::mutex mutex_;
};

}  // namespace lantern
