// Fuzz target: an object template's text through the resource parse every template and scene
// file goes through before anything builds it.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/res/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lantern;
    static const std::string dir = [] {
        Log::SetStderr(false);
        char pattern[] = "/tmp/lantern-fuzz-template-XXXXXX";
        std::string made = ::mkdtemp(pattern);
        std::filesystem::create_directories(made + "/Prefabs");
        return made;
    }();
    std::ofstream(dir + "/Prefabs/Fuzz.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    Resources resources(dir);
    std::string error;
    resources.ReadJson("Prefabs/Fuzz.json", &error);
    return 0;
}
