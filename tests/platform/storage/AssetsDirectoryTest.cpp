// Finding the assets folder without --assets: in the build folder, in a moved installation, at the
// configured installation, and what happens when none holds the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "StorageTestSupport.h"
#include "platform/core/Log.h"
#include "platform/storage/AssetsDirectory.h"

namespace lantern::test {
namespace {

namespace fs = std::filesystem;

// Each test lays out folders under a temporary directory and asks AssetsDirectory::Find for one.
// Its arguments are the folder from the command line, the shared folder relative to the program,
// the configured installation and the program's own folder. With no command line folder it tries
// "assets" beside the program, then the shared folder, then the installation, and takes the first
// that holds Scenes/build.json. Log output to stderr is off while a test runs.
class AssetsDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetStderr(false); }
    void TearDown() override { Log::SetStderr(true); }

    // A folder the finder takes for assets: it has the build list.
    std::string Game(const std::string& rel) {
        fs::create_directories(dir / (rel + "/Scenes"));
        std::ofstream(dir / (rel + "/Scenes/build.json")) << "[\"Logo\"]";
        return dir / rel;
    }
    TempDir dir;
};

// From "prefix/bin" the relative "../share/lantern" leads to "prefix/share/lantern"; from "build"
// it leads to "share/lantern". In the first case all three candidates hold the game, so the order
// alone decides.
TEST_F(AssetsDirectoryTest, TakesTheFirstFolderHoldingTheGame) {
    struct Case {
        const char* name;
        std::string programDir;          // relative to the temporary folder
        std::vector<std::string> games;  // folders holding the game
        std::string expected;
    };
    const Case cases[] = {
        {"build folder", "build", {"build/assets", "share/lantern", "etc/lantern"}, "build/assets"},
        {"moved installation",
         "prefix/bin",
         {"prefix/share/lantern", "etc/lantern"},
         "prefix/share/lantern"},
        {"configured installation", "prefix/bin", {"etc/lantern"}, "etc/lantern"},
        {"an assets folder without the build list", "build", {"etc/lantern"}, "etc/lantern"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Folders from the case before have to go, or the first case's build/assets would keep
        // winning.
        for (const char* top : {"build", "share", "prefix", "etc"}) fs::remove_all(dir / top);
        // In the last case this folder stays without a build list, so its mere existence must not
        // be enough for it to be chosen.
        fs::create_directories(dir / "build/assets/Scenes");  // no build list unless a game's
        fs::create_directories(dir / "prefix/bin");
        for (const std::string& g : c.games) Game(g);
        EXPECT_EQ(
            AssetsDirectory::Find("", "../share/lantern", dir / "etc/lantern", dir / c.programDir),
            dir / c.expected);
    }
}

TEST_F(AssetsDirectoryTest, TheCommandLineWinsEvenOverAFolderHoldingTheGame) {
    Game("build/assets");
    // The given folder comes back exactly as written, still relative, though the test never
    // created it and another folder does hold the game.
    EXPECT_EQ(
        AssetsDirectory::Find("my/assets", "../share/lantern", dir / "etc/lantern", dir / "build"),
        "my/assets");
}

TEST_F(AssetsDirectoryTest, WithoutTheGameAnywhereNamesTheFoldersAndGivesTheInstalledOne) {
    LogCapture log;
    EXPECT_EQ(
        AssetsDirectory::Find("", "../share/lantern", dir / "etc/lantern", dir / "prefix/bin"),
        dir / "etc/lantern");
    // One line names the three candidates in search order, with the ".." already resolved. The
    // installed folder is returned even though it does not exist.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "assets not found (looked in " + (dir / "prefix/bin/assets") + ", " +
                                  (dir / "prefix/share/lantern") + ", " + (dir / "etc/lantern") +
                                  "); give the folder with --assets");
}

TEST_F(AssetsDirectoryTest, AnUnknownProgramFolderLeavesTheInstalledOne) {
    Game("etc/lantern");
    Game("assets");  // the working directory's: never looked at
    // An empty program folder leaves nothing to build the first two candidates from, so the
    // configured installation is the one left.
    EXPECT_EQ(AssetsDirectory::Find("", "../share/lantern", dir / "etc/lantern", ""),
              dir / "etc/lantern");
}

TEST_F(AssetsDirectoryTest, TheRunningProgramsFolderIsKnown) {
    const std::string programDir = AssetsDirectory::ProgramDirectory();
    ASSERT_FALSE(programDir.empty());
    EXPECT_TRUE(fs::is_directory(programDir));
    // The folder is recognised by this test's own executable, so renaming that program means
    // changing the name here as well.
    EXPECT_TRUE(fs::exists(fs::path(programDir) / "test_platform_storage"));
}

}  // namespace
}  // namespace lantern::test
