// Reading a whole file into memory: the one way the game and its tools read asset, script and
// shader files.
#pragma once

#include <optional>
#include <string>

namespace lantern {

// The file's bytes, unchanged; nothing when it is missing, a folder or cannot be read to its end.
std::optional<std::string> ReadFileText(const std::string& path);

}  // namespace lantern
