// Fuzz target: the binary stream reader of the save files.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/storage/Nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text, error;
    lantern::Nrbf::ReadString(std::vector<std::uint8_t>(data, data + size), text, error);
    return 0;
}
