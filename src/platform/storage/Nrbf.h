// Reader and writer of the binary remoting stream whose root object is a single string (the save
// files' format).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lantern {

class Nrbf {
public:
    static std::vector<std::uint8_t> WriteString(const std::string& utf8);
    // The root string of the stream; on a damaged or truncated stream, or a root that is not a
    // string, returns false and describes the fault in `error`.
    static bool ReadString(const std::vector<std::uint8_t>& bytes, std::string& out, std::string& error);
};

}  // namespace lantern
