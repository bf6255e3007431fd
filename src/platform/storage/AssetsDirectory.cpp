// Finding the assets folder: candidate folders checked for the build list every game has.
#include "platform/storage/AssetsDirectory.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

namespace lantern {
namespace fs = std::filesystem;

namespace {

// Tries candidate folders in a fixed order and takes the first that passes this check, which
// counts a file system error as a no. When none passes, Find says so only in the log, not in its
// result.
bool HoldsAssets(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "Scenes" / "build.json", ec);
}

}  // namespace

std::string AssetsDirectory::Find(const std::string& overridePath, const std::string& fromProgram,
                                  const std::string& installed, const std::string& programDir) {
    // Not checked for the build list, so a mistyped folder is never silently replaced by another
    // one.
    if (!overridePath.empty()) return overridePath;
    std::vector<fs::path> candidates;
    if (!programDir.empty()) {
        candidates.push_back(fs::path(programDir) / "assets");
        if (!fromProgram.empty()) candidates.push_back(fs::path(programDir) / fromProgram);
    }
    candidates.push_back(fs::path(installed));
    std::string tried;
    for (const fs::path& dir : candidates) {
        // Folds ".." by text alone: /opt/bin/ joined with ../share becomes /opt/share, without
        // following links.
        const fs::path normal = dir.lexically_normal();
        if (HoldsAssets(normal)) return normal.string();
        tried += (tried.empty() ? "" : ", ") + normal.string();
    }
    Log::Line("assets not found (looked in ", tried, "); give the folder with --assets");
    return fs::path(installed).lexically_normal().string();
}

std::string AssetsDirectory::ProgramDirectory() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string dir = base;
    // SDL allocated the string, so SDL_free has to release it, after the copy is made.
    SDL_free(base);
    return dir;
}

}  // namespace lantern
