// Cache folder resolution.
#include "platform/storage/CacheDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace lantern {

namespace {

// Holds the process's one cache folder path behind a mutex; Path returns a copy, so a caller's
// string is unaffected by a later Set. Init only chooses a folder and hands it to Set, which makes
// it absolute.
struct State {
    std::mutex mutex;
    std::string path;
};

State& St() {
    static State state;
    return state;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string MakeAbsolute(const std::string& path) {
    // Empty has to stay empty, because it means there is no cache folder.
    if (path.empty()) return path;
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

}  // namespace

void CacheDirectory::Init(const std::string& overridePath) {
    std::string path = Env("LANTERN_CACHE_DIR");
    if (path.empty()) path = overridePath;
    if (path.empty()) {
        std::string xdg = Env("XDG_CACHE_HOME");
        // A relative XDG_CACHE_HOME is passed over for HOME. With neither usable, path stays empty
        // and the cache is off.
        if (!xdg.empty() && xdg.front() == '/')
            path = xdg + "/lantern";
        else if (std::string home = Env("HOME"); !home.empty())
            path = home + "/.cache/lantern";
    }
    Set(path);
}

void CacheDirectory::Set(const std::string& path) {
    State& st = St();
    std::lock_guard lock(st.mutex);
    st.path = MakeAbsolute(path);
}

std::string CacheDirectory::Path() {
    State& st = St();
    std::lock_guard lock(st.mutex);
    return st.path;
}

}  // namespace lantern
