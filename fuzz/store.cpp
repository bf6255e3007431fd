// Fuzz target: the key-value store opening a settings file of any content.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"

// Feeds one input through a settings file on disk: the path is made once per process, each run
// overwrites the file, and the store opens it and looks up a key.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = [] {
        lantern::Log::SetStderr(false);
        char dir[] = "/tmp/lantern-fuzz-store-XXXXXX";
        return std::string(::mkdtemp(dir)) + "/prefs.json";
    }();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    lantern::KeyValueStore store(path);
    store.GetInt("SaveGame");
    // Cleared so that no file under this name carries over into the next input.
    std::remove((path + ".damaged").c_str());
    return 0;
}
