// The persistent key-value store of integers and texts: one file in the data directory, written
// atomically on every change. A damaged file is logged, kept aside, and the store starts empty.
#pragma once

#include <map>
#include <string>

namespace lantern {

class KeyValueStore {
public:
    // Opens (or creates) the store kept in `filePath`.
    explicit KeyValueStore(std::string filePath);

    int GetInt(const std::string& key, int fallback = 0) const;
    void SetInt(const std::string& key, int value);
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the file now; false (and a log line) if it could not be written.
    bool Save();

    // The store of this process (opened by the program in its data directory).
    static KeyValueStore& Get();
    static void SetCurrent(KeyValueStore* store);

private:
    std::string path_;
    std::map<std::string, int> ints_;
    std::map<std::string, std::string> strings_;
};

}  // namespace lantern
