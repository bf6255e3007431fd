// The persistent key-value store: round trip across reopening, damaged files, failed writes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "StorageTestSupport.h"
#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/KeyValueStore.h"

namespace lantern::test {
namespace {

// Checks the store mostly by what a second store sees: one instance changes values, another is
// opened on the same path, and whatever it returns must have come from the file. Problems with the
// file are observed through LogCapture, which has to exist before the store is constructed because
// the constructor already reads and reports. Each test gets its own folder, but the current-store
// pointer is static and shared by the whole process, so the test that uses it resets it first.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetStderr(false); }
    void TearDown() override { Log::SetStderr(true); }
    TempDir dir;
};

TEST_F(KeyValueStoreTest, MissingFileIsAnEmptyStore) {
    LogCapture log;
    KeyValueStore store(dir / "prefs.json");
    EXPECT_FALSE(store.HasKey("SaveGame"));
    EXPECT_EQ(store.GetInt("SaveGame"), 0);
    EXPECT_EQ(store.GetInt("SaveGame", 7), 7);
    EXPECT_EQ(store.GetString("SaveGameTime1", "none"), "none");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(DataDirectory::Exists(dir / "prefs.json"));  // nothing written until a change
}

TEST_F(KeyValueStoreTest, RoundTripAcrossReopen) {
    {
        KeyValueStore store(dir / "prefs.json");
        store.SetInt("SaveGame", 1);
        store.SetInt("SaveGame2", -5);
        // The largest 32-bit signed value must survive the trip through JSON unchanged.
        store.SetInt("Charter", 2147483647);
        store.SetString("SaveGameTime2", "2026/12/23 14:09:40");
        // Covers a non-ASCII key, and a value whose quotes and line break have to be escaped in
        // the JSON text and restored on reading.
        store.SetString("名字", "灯笼 \"quoted\"\n");
        // No Save(): every change is already on disk.
    }
    KeyValueStore store(dir / "prefs.json");
    EXPECT_EQ(store.GetInt("SaveGame"), 1);
    EXPECT_EQ(store.GetInt("SaveGame2"), -5);
    EXPECT_EQ(store.GetInt("Charter"), 2147483647);
    EXPECT_EQ(store.GetString("SaveGameTime2"), "2026/12/23 14:09:40");
    EXPECT_EQ(store.GetString("名字"), "灯笼 \"quoted\"\n");
    EXPECT_TRUE(store.HasKey("SaveGameTime2"));

    auto doc = nlohmann::json::parse(ReadText(dir / "prefs.json"));
    EXPECT_EQ(doc["ints"]["SaveGame"], 1);
    EXPECT_EQ(doc["strings"]["SaveGameTime2"], "2026/12/23 14:09:40");
    // Only the file itself is left in the folder (no temporary files).
    EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"prefs.json"});
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAllPersist) {
    {
        KeyValueStore store(dir / "prefs.json");
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetString("c", "three");
        store.DeleteKey("a");
        store.DeleteKey("c");
        // Deleting a key that does not exist must do no harm to the others: "b" is still 2 after
        // the reopen.
        store.DeleteKey("never there");
    }
    {
        KeyValueStore store(dir / "prefs.json");
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("c"));
        EXPECT_EQ(store.GetInt("b"), 2);
        // Not followed by Save(): the third store below finds "b" gone, so DeleteAll() itself
        // reaches the disk.
        store.DeleteAll();
    }
    KeyValueStore store(dir / "prefs.json");
    EXPECT_FALSE(store.HasKey("b"));
}

TEST_F(KeyValueStoreTest, AKeyHoldsOneType) {
    KeyValueStore store(dir / "prefs.json");
    store.SetString("k", "text");
    // Setting the integer removes the string under the same key, so GetString() below falls back
    // to its default. The second SetString() shows the same in the other direction.
    store.SetInt("k", 4);
    EXPECT_EQ(store.GetInt("k"), 4);
    EXPECT_EQ(store.GetString("k", "fallback"), "fallback");
    store.SetString("k", "again");
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "again");
}

TEST_F(KeyValueStoreTest, EmptyPathIsInMemory) {
    KeyValueStore store("");
    store.SetInt("a", 3);
    EXPECT_EQ(store.GetInt("a"), 3);
    // With no file behind the store there is nothing to write, and Save() reports that as success.
    EXPECT_TRUE(store.Save());
}

// One way to damage the file: name labels a failing check, text is the whole file content, and
// fragment must appear in the logged message.
struct Damaged {
    const char* name;
    const char* text;
    const char* fragment;
};

TEST_F(KeyValueStoreTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    // Both broken syntax and valid JSON of the wrong shape count as damage. 4294967296 is 2^32:
    // cut down to 32 bits it would silently become 0, so it has to be refused and not narrowed.
    const Damaged cases[] = {
        {"not JSON", "{\"ints\": {\"SaveGame\": 1", "not JSON"},
        {"empty file", "", "not JSON"},
        {"binary", "\x01\x02\xFF", "not JSON"},
        {"array", "[1, 2]", "not a JSON object"},
        {"ints not object", "{\"ints\": [1]}", "\"ints\" is not an object"},
        {"int is text", "{\"ints\": {\"SaveGame\": \"1\"}}",
         "\"ints\".\"SaveGame\" is not an integer"},
        {"int is float", "{\"ints\": {\"SaveGame\": 1.5}}", "is not an integer"},
        {"int too large", "{\"ints\": {\"SaveGame\": 4294967296}}", "out of the 32-bit range"},
        {"string is number", "{\"strings\": {\"t\": 3}}", "\"strings\".\"t\" is not a string"},
    };
    for (const auto& c : cases) {
        const std::string path = dir / "prefs.json";
        // A damaged file from an earlier run already holds the name the new one needs. It must be
        // moved on to ".damaged.1" and not be overwritten.
        WriteText(path + ".damaged", "older damaged file");
        WriteText(path, c.text);
        LogCapture log;
        KeyValueStore store(path);
        EXPECT_FALSE(store.HasKey("SaveGame")) << c.name;
        // One line per damaged file, naming both the path and the reason.
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_NE(log.Lines()[0].find(path), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(c.fragment), std::string::npos) << log.Lines()[0];
        EXPECT_EQ(ReadText(path + ".damaged"), c.text) << c.name;
        EXPECT_EQ(ReadText(path + ".damaged.1"), "older damaged file") << c.name;
        EXPECT_TRUE(store.openedDamaged()) << c.name;
        // The bad file was moved and not copied, so the path stays free until the next change
        // writes a good file.
        EXPECT_FALSE(DataDirectory::Exists(path)) << c.name;

        store.SetInt("SaveGame", 1);  // the store works and writes a good file again
        KeyValueStore reopened(path);
        EXPECT_EQ(reopened.GetInt("SaveGame"), 1) << c.name;
        EXPECT_FALSE(reopened.openedDamaged()) << c.name;
        // Clears the way for the next case, which has to see its own older file arrive at
        // ".damaged.1". The ".damaged" file can stay, because the next case overwrites it.
        std::filesystem::remove(path);
        std::filesystem::remove(path + ".damaged.1");
    }
}

TEST_F(KeyValueStoreTest, MissingSectionsAndUnknownKeysAreAccepted) {
    // There is no "ints" section, and "future" is a key the store does not use. Neither counts as
    // damage, so the log stays empty.
    WriteText(dir / "prefs.json", "{\"strings\": {\"a\": \"b\"}, \"future\": true}");
    LogCapture log;
    KeyValueStore store(dir / "prefs.json");
    EXPECT_EQ(store.GetString("a"), "b");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(KeyValueStoreTest, FailedWriteKeepsTheValues) {
    // Tests run as root, where a read-only folder does not stop writes: a parent that is a regular
    // file does.
    WriteText(dir / "not-a-folder", "x");
    const std::string path = dir / "not-a-folder/prefs.json";
    LogCapture log;
    KeyValueStore store(path);
    EXPECT_TRUE(log.Lines().empty());  // a missing file, not an error
    store.SetInt("SaveGame", 1);
    store.SetString("SaveGameTime1", "now");
    EXPECT_EQ(store.GetInt("SaveGame"), 1);
    EXPECT_EQ(store.GetString("SaveGameTime1"), "now");
    // Each of the two setters tried to write and logged its failure. The explicit Save() below
    // makes the third attempt and also returns false.
    EXPECT_EQ(log.Count("could not write " + path), 2);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count("could not write " + path), 3);
    // The failed Save() did not drop the value held in memory.
    EXPECT_EQ(store.GetInt("SaveGame"), 1);
}

TEST_F(KeyValueStoreTest, AFailedWriteIsRetriedByTheNextChange) {
    const std::string sub = dir / "sub";
    WriteText(sub, "file in the way");
    KeyValueStore store(sub + "/prefs.json");
    // The folder's name is taken by a regular file, so the value is kept in memory only.
    store.SetInt("a", 1);  // fails
    std::filesystem::remove(sub);
    std::filesystem::create_directory(sub);
    // A setter that skipped the write whenever the value is unchanged would leave the file missing
    // here. The earlier failure has to be remembered until a write succeeds.
    store.SetInt("a", 1);  // same value, but the file is still missing: written now
    KeyValueStore reopened(sub + "/prefs.json");
    EXPECT_EQ(reopened.GetInt("a"), 1);
}

TEST_F(KeyValueStoreTest, CurrentStore) {
    // Starts from a known state, as an earlier test in the same process could have left a current
    // store behind.
    KeyValueStore::SetCurrent(nullptr);
    {
        KeyValueStore store(dir / "prefs.json");
        KeyValueStore::SetCurrent(&store);
        EXPECT_EQ(&KeyValueStore::Get(), &store);
        KeyValueStore::Get().SetInt("x", 9);
        EXPECT_EQ(store.GetInt("x"), 9);
    }
    // Destroying the current store unsets it; Get() then opens the fallback in the data directory.
    DataDirectory::Init(dir / "data");
    // The reference stays valid for the rest of the test: later calls to Get() without a current
    // store return this same object.
    KeyValueStore& fallback = KeyValueStore::Get();
    // Created once per process: in this folder, or in an earlier one under --gtest_repeat.
    EXPECT_TRUE(fallback.path() == dir / "data/prefs.json" ||
                fallback.path().ends_with("/data/prefs.json"))
        << fallback.path();
    EXPECT_EQ(&KeyValueStore::Get(), &fallback);
    KeyValueStore other(dir / "other.json");
    KeyValueStore::SetCurrent(&other);
    EXPECT_EQ(&KeyValueStore::Get(), &other);
    // Passing null returns to the existing fallback and does not create a second one.
    KeyValueStore::SetCurrent(nullptr);
    EXPECT_EQ(&KeyValueStore::Get(), &fallback);
}

}  // namespace
}  // namespace lantern::test
