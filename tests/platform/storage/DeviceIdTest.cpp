// The device identifier: generated once, kept in the data directory, replaced when damaged.
#include <gtest/gtest.h>

#include "StorageTestSupport.h"
#include "platform/app/DeviceId.h"
#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"

namespace lantern::test {
namespace {

// Follows the identifier file through creation, re-reading, repair of bad content and a directory
// that cannot be written. SetUp points the data directory at a fresh temporary folder and then
// drops the identifier held in memory, so the first Get() has to go to the file. A test that
// rewrites the file after a Get() calls ForgetCached() first, since the value in memory could hide
// the edit. TearDown drops it again so that it does not reach the next test.
class DeviceIdTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        ASSERT_TRUE(DataDirectory::Init(dir / "data"));
        DeviceId::ForgetCached();
    }
    void TearDown() override {
        DeviceId::ForgetCached();
        Log::SetStderr(true);
    }
    std::string File() const { return dir / "data/device-id"; }
    TempDir dir;
};

bool IsLowerHex32(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

TEST_F(DeviceIdTest, GeneratedOnceAndStable) {
    const std::string id = DeviceId::Get();
    EXPECT_TRUE(IsLowerHex32(id)) << id;
    EXPECT_EQ(DeviceId::Get(), id);
    EXPECT_EQ(ReadText(File()), id + "\n");

    DeviceId::ForgetCached();  // a later run reads the file back
    EXPECT_EQ(DeviceId::Get(), id);
    EXPECT_EQ(DeviceId::ReadOrCreate(File()), id);
}

TEST_F(DeviceIdTest, GeneratedIdentifiersDiffer) {
    const std::string a = DeviceId::Generate();
    const std::string b = DeviceId::Generate();
    EXPECT_TRUE(IsLowerHex32(a));
    EXPECT_TRUE(IsLowerHex32(b));
    EXPECT_NE(a, b);
}

TEST_F(DeviceIdTest, FollowsTheDataDirectory) {
    const std::string first = DeviceId::Get();
    // No ForgetCached() here: moving the directory must be enough to make Get() give up the first
    // identifier.
    ASSERT_TRUE(DataDirectory::Init(dir / "other"));
    const std::string second = DeviceId::Get();
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadText(dir / "other/device-id"), second + "\n");
}

TEST_F(DeviceIdTest, DamagedFileIsReplaced) {
    // The variant with a space is still 32 characters long, so a check of the length alone would
    // accept it. The last one has its line break in front, where it is not tolerated as a trailing
    // one is.
    const std::string damaged[] = {
        "",
        "short",
        "0123456789abcdef0123456789abcdef0",  // 33 digits
        "0123456789abcdef0123456789abcdeg",   // not hex
        "0123456789abcdef 123456789abcdef",
        "\n0123456789abcdef0123456789abcdef",
    };
    for (const auto& text : damaged) {
        WriteText(File(), text);
        DeviceId::ForgetCached();
        LogCapture log;
        const std::string id = DeviceId::Get();
        EXPECT_TRUE(IsLowerHex32(id)) << id;
        EXPECT_NE(id, text);
        EXPECT_EQ(ReadText(File()), id + "\n");
        EXPECT_TRUE(log.Contains("is damaged")) << text;
        DeviceId::ForgetCached();
        EXPECT_EQ(DeviceId::Get(), id);  // and kept from then on
    }
}

TEST_F(DeviceIdTest, AcceptsAFileWithoutLineBreakOrInCapitals) {
    WriteText(File(), "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(DeviceId::Get(), "0123456789abcdef0123456789abcdef");
    WriteText(File(), "00112233445566778899aabbccddeeff\r\n");
    DeviceId::ForgetCached();
    EXPECT_EQ(DeviceId::Get(), "00112233445566778899aabbccddeeff");
}

TEST_F(DeviceIdTest, UnwritableFileStillGivesAStableIdentifierForTheRun) {
    WriteText(dir / "blocker", "x");
    // The parent of the requested directory is a regular file, so the directory cannot be created.
    ASSERT_FALSE(DataDirectory::Init(dir / "blocker/data"));
    LogCapture log;
    const std::string id = DeviceId::Get();
    EXPECT_TRUE(IsLowerHex32(id));
    // No file could be written, so a repeated value can come only from memory.
    EXPECT_EQ(DeviceId::Get(), id);
    EXPECT_TRUE(log.Contains("could not write"));
}

}  // namespace
}  // namespace lantern::test
