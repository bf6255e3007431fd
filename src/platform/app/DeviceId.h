// The unique identifier of this device (installation): 128 random bits as 32 lowercase hex digits,
// generated once and kept in "<data dir>/device-id".
#pragma once

#include <string>

namespace lantern {

class DeviceId {
public:
    // The identifier kept in DataDirectory::Path() + "/device-id": read on first use (and again
    // whenever the data directory has changed), created there if the file is missing or damaged.
    // If the file cannot be written the new identifier is logged and still used for this process.
    // Thread-safe.
    static std::string Get();

    // The identifier kept in `filePath`, reading it or (missing or damaged file: not exactly 32
    // hex digits, optionally followed by a line break) generating and writing a new one. No cache.
    static std::string ReadOrCreate(const std::string& filePath);
    // A fresh random identifier (std::random_device).
    static std::string Generate();
    // True for exactly 32 hex digits.
    static bool IsValid(const std::string& id);
    // Forgets the identifier Get() remembered, so the next call reads the file again (tests).
    static void ForgetCached();
};

}  // namespace lantern
