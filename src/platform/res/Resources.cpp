// Plain file access under the assets root.
#include "platform/res/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace lantern {

bool Resources::Exists(const std::string& relative) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(PathOf(relative), ec);
}

std::optional<std::string> Resources::ReadText(const std::string& relative) const {
    std::ifstream in(PathOf(relative), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

}  // namespace lantern
