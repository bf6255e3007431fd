// Where the picture cache goes: the override variable, a run's own folder, the XDG folder, home.
#include <gtest/gtest.h>

#include "StorageTestSupport.h"
#include "platform/storage/CacheDirectory.h"

namespace lantern {
namespace {

// Each row sets three environment variables and an override, runs CacheDirectory::Init and
// compares the chosen path. The rows drop the sources one by one to show the order:
// LANTERN_CACHE_DIR, the override, an absolute XDG_CACHE_HOME, then HOME. The first two are used
// as they are, while "lantern" is added below the XDG folder and ".cache/lantern" below home.
TEST(CacheDirectoryTest, TheFolderIsChosenInOrder) {
    test::EnvGuard env({"LANTERN_CACHE_DIR", "XDG_CACHE_HOME", "HOME"});
    struct Case {
        const char* lanternCache;  // nullptr: unset
        const char* xdg;
        const char* home;
        std::string override;
        std::string expected;
    };
    const Case cases[] = {
        {"/tmp/pics", "/x/cache", "/home/p", "/data/cache", "/tmp/pics"},
        {nullptr, "/x/cache", "/home/p", "/data/cache", "/data/cache"},
        {nullptr, "/x/cache", "/home/p", "", "/x/cache/lantern"},
        {nullptr, "relative/cache", "/home/p", "", "/home/p/.cache/lantern"},
        {nullptr, nullptr, "/home/p", "", "/home/p/.cache/lantern"},
        {nullptr, nullptr, nullptr, "", ""},  // nowhere to keep it: no cache
    };
    // A null value removes the variable, which is not the same as setting it to an empty text, and
    // setenv cannot take null.
    auto put = [](const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    for (const Case& c : cases) {
        // All three are written for every row, so nothing carries over from the one before.
        put("LANTERN_CACHE_DIR", c.lanternCache);
        put("XDG_CACHE_HOME", c.xdg);
        put("HOME", c.home);
        CacheDirectory::Init(c.override);
        EXPECT_EQ(CacheDirectory::Path(), c.expected) << "override '" << c.override << "'";
    }
    // The path is static and would otherwise outlast this test with the last row's value.
    CacheDirectory::Set("");
}

}  // namespace
}  // namespace lantern
