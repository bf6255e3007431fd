// Reading a whole file: its bytes as they are, and nothing for what is not a readable file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/core/FileText.h"

namespace lantern::test {
namespace {

namespace fs = std::filesystem;

// Writes small files into a randomly named temporary folder, reads them back through ReadFileText
// and compares the result, with the folder made before each test and removed after it.
class FileTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        dir = fs::temp_directory_path() / ("lantern-file-" + std::to_string(random()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(FileTextTest, GivesTheBytesUnchanged) {
    // The explicit length keeps the embedded NUL from ending the string: 3 bytes for the
    // character, 4 for \r, \n, \0 and \xff, and 4 for " end" make 11.
    const std::string bytes("灯\r\n\0\xff end", 11);
    std::ofstream(dir / "a.bin", std::ios::binary) << bytes;
    EXPECT_EQ(ReadFileText((dir / "a.bin").string()), bytes);
    std::ofstream(dir / "empty.txt", std::ios::binary).flush();
    EXPECT_EQ(ReadFileText((dir / "empty.txt").string()), std::string());
}

TEST_F(FileTextTest, GivesNothingForAMissingFileOrAFolder) {
    EXPECT_FALSE(ReadFileText((dir / "missing.txt").string()));
    EXPECT_FALSE(ReadFileText(dir.string()));
}

}  // namespace
}  // namespace lantern::test
