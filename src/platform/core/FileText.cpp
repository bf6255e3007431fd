// Whole-file reading.
#include "platform/core/FileText.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace lantern {

// Reads the file in one pass as raw bytes, binary mode leaving line endings as stored; an empty
// file gives an empty string, which differs from nothing.
std::optional<std::string> ReadFileText(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return text;
}

}  // namespace lantern
