// A headless engine whose assets folder is one of the small table sets of tests/content/fixtures/
// (or a temporary copy of one, for tests that change or remove a table).
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/app/DeviceId.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/KeyValueStore.h"
#include "support/EngineFixture.h"

namespace lantern::test {

inline std::string ContentFixtureDir(const std::string& name) {
    return std::string(LANTERN_SOURCE_DIR) + "/tests/content/fixtures/" + name;
}

// Also gives the test a data directory of its own (the device identifier lives there) and a
// key-value store kept in memory.
class ContentFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dataDir = NewTemporaryDir("lantern-data-");
        DataDirectory::Init(dataDir);
        DeviceId::ForgetCached();
        KeyValueStore::SetCurrent(&prefs);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        KeyValueStore::SetCurrent(nullptr);
        DeviceId::ForgetCached();
        std::error_code ec;
        for (const auto& dir : temporary_) std::filesystem::remove_all(dir, ec);
    }

    // Replaces the engine by one that reads its assets from `dir`.
    void UseAssets(const std::string& dir) {
        engine.reset();
        Engine::Options options;
        options.headless = true;
        options.assetsDir = dir;
        engine = std::make_unique<Engine>(options);
        engine->scenes().RegisterBuilder("Test", [](Scene&) {});
        engine->scenes().LoadSceneNow("Test");
    }
    void UseFixture(const std::string& name) { UseAssets(ContentFixtureDir(name)); }

    // An empty folder, deleted after the test.
    std::string NewTemporaryDir(const std::string& prefix) {
        std::random_device random;
        auto dir = std::filesystem::temp_directory_path() /
                   (prefix + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(dir);
        temporary_.push_back(dir.string());
        return dir.string();
    }
    // A temporary copy of the fixture `name`, deleted after the test.
    std::string CopyFixture(const std::string& name) {
        std::string dir = NewTemporaryDir("lantern-content-");
        std::filesystem::copy(ContentFixtureDir(name), dir,
                              std::filesystem::copy_options::recursive);
        return dir;
    }
    static void WriteTable(const std::string& dir, const std::string& table,
                           const std::string& text) {
        std::ofstream(dir + "/Json/" + table + ".json", std::ios::binary | std::ios::trunc) << text;
    }
    static void RemoveTable(const std::string& dir, const std::string& table) {
        std::filesystem::remove(dir + "/Json/" + table + ".json");
    }

    std::string dataDir;
    KeyValueStore prefs{""};  // memory only

private:
    std::vector<std::string> temporary_;
};

}  // namespace lantern::test
