// The data directory: where it is, creating it, and atomic writes that never damage the old file.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include "StorageTestSupport.h"
#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"

namespace lantern::test {
namespace {

// The tests point DataDirectory at a temporary folder, through the environment or an override, and
// look at what ends up on disk. Init chooses and creates the folder, and Path then returns that
// choice from static state. The write tests make WriteFileAtomic fail at different points: it
// fills a temporary file next to the target and renames it over the target, so a failure before
// the rename must leave the old content. Both environment variables are under a guard because the
// tests overwrite them.
class DataDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetStderr(false); }
    void TearDown() override { Log::SetStderr(true); }
    TempDir dir;
    EnvGuard env{{"XDG_DATA_HOME", "HOME"}};
};

std::vector<std::uint8_t> BytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST_F(DataDirectoryTest, UsesXdgDataHome) {
    ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    ::setenv("HOME", (dir / "home").c_str(), 1);
    ASSERT_TRUE(DataDirectory::Init());
    EXPECT_EQ(DataDirectory::Path(), dir / "xdg/lantern");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg/lantern"));  // parents created too
}

TEST_F(DataDirectoryTest, FallsBackToHomeWhenXdgIsUnsetEmptyOrRelative) {
    ::setenv("HOME", (dir / "home").c_str(), 1);
    // The cast gives the list one element type: a bare nullptr beside string literals would not
    // deduce. The three values must lead to the same folder under home.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/path"}) {
        if (xdg) {
            ::setenv("XDG_DATA_HOME", xdg, 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        ASSERT_TRUE(DataDirectory::Init());
        EXPECT_EQ(DataDirectory::Path(), dir / "home/.local/share/lantern")
            << (xdg ? xdg : "unset");
        EXPECT_TRUE(std::filesystem::is_directory(DataDirectory::Path()));
    }
}

TEST_F(DataDirectoryTest, OverrideWins) {
    ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    ASSERT_TRUE(DataDirectory::Init(dir / "custom/a/b"));
    // An override is used as given, with no "lantern" added, and the XDG folder is not even
    // created.
    EXPECT_EQ(DataDirectory::Path(), dir / "custom/a/b");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "custom/a/b"));
    EXPECT_FALSE(DataDirectory::Exists(dir / "xdg"));
}

TEST_F(DataDirectoryTest, RelativeOverrideIsMadeAbsolute) {
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    bool ok = DataDirectory::Init("rel/data");
    // The working directory goes back before the first assertion, since a failed ASSERT leaves the
    // test at once and later tests would run in the temporary folder. It also shows that the path
    // was made absolute inside Init.
    std::filesystem::current_path(cwd);
    ASSERT_TRUE(ok);
    EXPECT_EQ(DataDirectory::Path(), dir / "rel/data");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "rel/data"));
}

TEST_F(DataDirectoryTest, NoHomeUsesAFolderInTheCurrentDirectory) {
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("HOME");
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    LogCapture log;
    bool ok = DataDirectory::Init();
    // Restored before the assertions here too, because the working directory belongs to the whole
    // process.
    std::filesystem::current_path(cwd);
    ASSERT_TRUE(ok);
    EXPECT_EQ(DataDirectory::Path(), dir / "lantern-data");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "lantern-data"));
    EXPECT_TRUE(log.Contains("neither XDG_DATA_HOME nor HOME is set")) << log.Lines().size();
}

TEST_F(DataDirectoryTest, UncreatableFolderFailsWithALogLine) {
    // A plain file stands where a parent folder is needed, so the folder cannot be created, even
    // by root.
    WriteText(dir / "file", "x");
    LogCapture log;
    EXPECT_FALSE(DataDirectory::Init(dir / "file/data"));
    EXPECT_TRUE(log.Contains("cannot create the data directory " + (dir / "file/data")));
    // Path already gives the chosen folder although Init failed, so its value does not tell
    // whether the folder exists.
    EXPECT_EQ(DataDirectory::Path(), dir / "file/data");
}

TEST_F(DataDirectoryTest, FileOperations) {
    EXPECT_FALSE(DataDirectory::Exists(dir / "a.txt"));
    EXPECT_FALSE(DataDirectory::ReadFile(dir / "a.txt").has_value());
    EXPECT_FALSE(DataDirectory::ReadFile(dir.path()).has_value());  // a folder is not a file

    ASSERT_TRUE(DataDirectory::WriteFileAtomic(dir / "a.txt", BytesOf("first")));
    EXPECT_TRUE(DataDirectory::Exists(dir / "a.txt"));
    EXPECT_EQ(DataDirectory::ReadFile(dir / "a.txt"), BytesOf("first"));
    ASSERT_TRUE(DataDirectory::WriteFileAtomic(dir / "a.txt", BytesOf("second, longer")));
    EXPECT_EQ(DataDirectory::ReadFile(dir / "a.txt"), BytesOf("second, longer"));
    // Writing nothing is a valid write: the file then reads as an empty vector, unlike a missing
    // file, which reads as no value.
    ASSERT_TRUE(DataDirectory::WriteFileAtomic(dir / "a.txt", {}));
    EXPECT_EQ(DataDirectory::ReadFile(dir / "a.txt"), std::vector<std::uint8_t>{});
    // After three writes the target stands alone, so no temporary file was left beside it.
    EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"a.txt"});

    std::vector<std::uint8_t> big(300000);
    // Multiplying by 31 runs through all 256 byte values, zero included, so a write or read that
    // treats the data as text would show.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 31);
    ASSERT_TRUE(DataDirectory::WriteFileAtomic(dir / "big.bin", big));
    EXPECT_EQ(DataDirectory::ReadFile(dir / "big.bin"), big);

    EXPECT_TRUE(DataDirectory::CreateDirectories(dir / "game_SaveData/x"));
    EXPECT_TRUE(DataDirectory::CreateDirectories(dir / "game_SaveData/x"));  // already there
    EXPECT_FALSE(DataDirectory::CreateDirectories(dir / "a.txt/sub"));
    EXPECT_FALSE(DataDirectory::CreateDirectories(dir / "a.txt"));  // a file, not a folder
}

TEST_F(DataDirectoryTest, FailedWriteLeavesTheOldFileIntact) {
    const std::string path = dir / "GameData0.txt";
    ASSERT_TRUE(DataDirectory::WriteFileAtomic(path, BytesOf("good save")));

    // A file size limit makes the write itself fail (EFBIG) even for root.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit also raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, write returns an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Just the soft limit is lowered; with the hard one unchanged, the process may raise it again
    // afterwards.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    // 4096 bytes against a limit of 64 cannot be written in full. The limit and the handler are
    // put back before the checks, since the limit applies to any file this process writes, test
    // output included.
    bool ok = DataDirectory::WriteFileAtomic(path, std::vector<std::uint8_t>(4096, 'x'), error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("write failed"), std::string::npos) << error;
    EXPECT_EQ(ReadText(path), "good save");
    EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"GameData0.txt"});  // temp removed
}

TEST_F(DataDirectoryTest, FailedRenameRemovesTheTemporaryFile) {
    // A non-empty folder where the file should go: the rename fails.
    std::filesystem::create_directories(dir / "target/inner");
    LogCapture log;
    // Called without an error text, the function logs the failure itself; the form with one hands
    // the reason to the caller.
    EXPECT_FALSE(DataDirectory::WriteFileAtomic(dir / "target", BytesOf("data")));
    EXPECT_TRUE(log.Contains("could not write " + (dir / "target")));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "target/inner"));
    EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"target"});
}

TEST_F(DataDirectoryTest, WriteIntoAMissingOrBlockedFolderFails) {
    WriteText(dir / "file", "x");
    std::string error;
    // The write does not create missing folders. It fails at its first step, because the temporary
    // file would have to be made in the target's own folder.
    EXPECT_FALSE(DataDirectory::WriteFileAtomic(dir / "missing/a.txt", BytesOf("x"), error));
    EXPECT_NE(error.find("temporary file"), std::string::npos) << error;
    EXPECT_FALSE(DataDirectory::WriteFileAtomic(dir / "file/a.txt", BytesOf("x"), error));
    EXPECT_FALSE(DataDirectory::WriteFileAtomic("", BytesOf("x"), error));
    EXPECT_EQ(ReadText(dir / "file"), "x");
}

TEST_F(DataDirectoryTest, AWriteStoppedAtEachStepLeavesTheOldFileOrTheNewOne) {
    const std::string path = dir / "GameData0.txt";
    std::vector<std::string> steps;
    // This first hook lets everything through and just notes the step names, which gives the loop
    // below its list of places to stop.
    DataDirectory::SetFileStepHook([&](const char* step, const std::string&) {
        steps.push_back(step);
        return true;
    });
    WriteText(path, "old");
    ASSERT_TRUE(DataDirectory::WriteFileAtomic(path, BytesOf("new")));
    EXPECT_EQ(steps,
              (std::vector<std::string>{"create", "write", "fsync", "close", "rename", "syncdir"}));
    for (std::size_t stop = 0; stop < steps.size(); ++stop) {
        WriteText(path, "old");
        std::size_t step = 0;
        // Lets the first stop steps through and refuses the next. With stop = 2, "create" and
        // "write" go ahead and "fsync" is refused.
        DataDirectory::SetFileStepHook(
            [&](const char*, const std::string&) { return step++ < stop; });
        std::string error;
        // The result is left aside on purpose: what counts here is the content on disk.
        DataDirectory::WriteFileAtomic(path, BytesOf("new"), error);
        // The hook refers to the local counter, so it has to go before that counter does.
        DataDirectory::SetFileStepHook({});
        // The hook is asked before a step is done. "rename" has index 4, so refusing it still
        // leaves the old content, and just a stop at "syncdir", index 5, comes after the new file
        // is in place.
        const std::string expected = stop < 5 ? "old" : "new";
        EXPECT_EQ(ReadText(path), expected) << "stopped at " << steps[stop];
        // What a killed writer leaves behind goes at the next start; a live writer's file stays.
        DataDirectory::RemoveStaleTemporaries(dir.path());
        EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{"GameData0.txt"})
            << "stopped at " << steps[stop];
    }
}

TEST_F(DataDirectoryTest, RemovesOnlyTheTemporaryFilesOfProcessesThatAreGone) {
    // Gets the id of a process that has ended. waitpid is needed because an ended child that was
    // not waited for still holds its id. The child leaves with _exit so that it does not flush
    // output buffers copied from the test or run its exit handlers.
    const pid_t gone = [] {
        pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        int status = 0;
        ::waitpid(child, &status, 0);
        return child;
    }();
    const std::string dead = "." + std::string("GameData1.txt.tmp-") + std::to_string(gone) + "-3";
    const std::string live = ".GameData2.txt.tmp-1-0";  // init is always running
    // A temporary file with this process's own id counts as stale too, which is how the test above
    // can clear what its stopped writes left.
    const std::string own = ".prefs.json.tmp-" + std::to_string(::getpid()) + "-7";
    // The last two names miss the pattern: one has no file name before ".tmp-", the other ends in
    // a letter instead of a number. They must stay, whatever process 12 is.
    for (const std::string& name : {dead, live, own, std::string("GameData1.txt"),
                                    std::string(".tmp-12-3"), std::string(".x.tmp-12-a")})
        WriteText(dir / name, "x");
    // Two are removed: the ended process's file and this process's own.
    EXPECT_EQ(DataDirectory::RemoveStaleTemporaries(dir.path()), 2);
    EXPECT_EQ(ListDir(dir.path()), (std::vector<std::string>{".GameData2.txt.tmp-1-0", ".tmp-12-3",
                                                             ".x.tmp-12-a", "GameData1.txt"}));
    EXPECT_EQ(DataDirectory::RemoveStaleTemporaries(dir / "missing"), 0);
}

// The latest damaged file gets the plain ".damaged" name, and the one that held it moves to the
// first free number. "first" moves to .1 when "second" arrives, and "second" to .2 when "third"
// does; files already numbered are not shifted.
TEST_F(DataDirectoryTest, KeepAsideNumbersTheOlderDamagedFiles) {
    const std::string path = dir / "GameData0.txt";
    for (const char* text : {"first", "second", "third"}) {
        WriteText(path, text);
        std::string error;
        EXPECT_EQ(DataDirectory::KeepAside(path, error), path + ".damaged") << error;
    }
    EXPECT_FALSE(DataDirectory::Exists(path));
    EXPECT_EQ(ReadText(path + ".damaged"), "third");
    EXPECT_EQ(ReadText(path + ".damaged.1"), "first");
    EXPECT_EQ(ReadText(path + ".damaged.2"), "second");
    std::string error;
    // With nothing to move, the returned name is empty and the reason is in the error text.
    EXPECT_EQ(DataDirectory::KeepAside(dir / "missing.txt", error), "");
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace lantern::test
