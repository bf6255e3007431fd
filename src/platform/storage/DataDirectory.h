// The per-user data directory ($XDG_DATA_HOME/lantern, else ~/.local/share/lantern, or the
// --data-dir folder) and the small file operations saves need.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lantern {

class DataDirectory {
public:
    // Sets the folder for this process (empty: the per-user default) and creates it.
    static bool Init(const std::string& overridePath = "");
    static const std::string& Path();

    static bool Exists(const std::string& path);
    static bool CreateDirectories(const std::string& path);
    static std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path);
    // Writes to a temporary file beside `path`, flushes it to disk and renames it over `path`, so a
    // failure never leaves a truncated file in place of a good one.
    static bool WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes);
};

}  // namespace lantern
