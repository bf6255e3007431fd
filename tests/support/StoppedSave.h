// A save path stopped before each step it takes on disk, as a kill at that moment would leave it,
// and the data folder read back the way the next start reads it (the store reopened and made to
// agree with the slot files).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/DataDirectory.h"
#include "platform/storage/KeyValueStore.h"
#include "state/DataManager.h"
#include "state/SaveAudit.h"

namespace lantern::test {

class StoppedSave {
public:
    // A disk store for the data folder, made current while this lives (the fixtures' store is
    // kept in memory only); `previous` is made current again afterwards.
    StoppedSave(std::string dataDir, KeyValueStore* previous)
        : dataDir_(std::move(dataDir)), snapshot_(dataDir_ + ".before"), previous_(previous) {
        store_.emplace(StorePath());
        KeyValueStore::SetCurrent(&*store_);
    }
    ~StoppedSave() {
        DataDirectory::SetFileStepHook({});
        KeyValueStore::SetCurrent(previous_);
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(snapshot_, ec);
    }
    StoppedSave(const StoppedSave&) = delete;
    StoppedSave& operator=(const StoppedSave&) = delete;

    KeyValueStore& store() { return *store_; }

    // Takes the data folder as it is now as the state each run starts from.
    void Snapshot() {
        store_->Save();
        std::filesystem::remove_all(snapshot_);
        std::filesystem::copy(dataDir_, snapshot_, std::filesystem::copy_options::recursive);
    }
    // Puts the folder back as it was at Snapshot and reopens the store from it.
    void Reset() {
        DataDirectory::SetFileStepHook({});
        KeyValueStore::SetCurrent(previous_);
        store_.reset();
        for (const auto& entry : std::filesystem::directory_iterator(dataDir_))
            std::filesystem::remove_all(entry.path());
        std::filesystem::copy(snapshot_, dataDir_, std::filesystem::copy_options::recursive);
        store_.emplace(StorePath());
        KeyValueStore::SetCurrent(&*store_);
    }

    // Runs `path` with every disk step let through; returns how many it took.
    int Count(const std::function<void()>& path) {
        int steps = 0;
        DataDirectory::SetFileStepHook([&steps](const char*, const std::string&) {
            ++steps;
            return true;
        });
        path();
        DataDirectory::SetFileStepHook({});
        return steps;
    }
    // Runs `path` as if the process died just before its step `stop` (counted from 0): that step
    // and every later one are left undone. Returns the name of that step.
    std::string StopAt(int stop, const std::function<void()>& path) {
        int step = 0;
        std::string name;
        DataDirectory::SetFileStepHook([&](const char* what, const std::string& file) {
            if (step++ == stop)
                name = std::string(what) + " " + std::filesystem::path(file).filename().string();
            return step <= stop;
        });
        path();
        DataDirectory::SetFileStepHook({});
        return name;
    }

    // Reads the folder as the next start does and lists what would not resume correctly.
    SaveAudit ReadBack() const {
        KeyValueStore disk(StorePath());
        return AuditSaves(disk);
    }

private:
    std::string StorePath() const { return dataDir_ + "/prefs.json"; }

    std::string dataDir_;
    std::string snapshot_;
    std::optional<KeyValueStore> store_;
    KeyValueStore* previous_ = nullptr;
};

}  // namespace lantern::test
