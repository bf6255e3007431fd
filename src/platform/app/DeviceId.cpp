// Device identifier: random, kept in the data directory.
#include "platform/app/DeviceId.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <random>
#include <vector>

#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"

namespace lantern {
namespace {

// Get answers from one process-wide cache while the data directory's path stays the same, and
// otherwise goes through ReadOrCreate, which reads and checks the file or generates an identifier
// and tries to store it. The mutex guards the cached path and identifier, which Get and
// ForgetCached share. ReadOrCreate takes no lock itself, so direct callers get no protection from
// it.
struct Cache {
    std::mutex mutex;
    std::string path;  // file the identifier was read from
    std::string id;
};

Cache& cache() {
    static Cache c;
    return c;
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

bool DeviceId::IsValid(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id) {
        if (!IsHex(c)) return false;
    }
    return true;
}

std::string DeviceId::Generate() {
    std::uint32_t words[4] = {};
    try {
        std::random_device device;
        for (auto& w : words) w = device();
    } catch (const std::exception& e) {
        // No random device: fall back to a generator seeded from the clock, the process id and an
        // address, which is still unique enough for an installation identifier.
        Log::Line("DeviceId: std::random_device failed (", e.what(), "); using a seeded generator");
        std::seed_seq seed{
            static_cast<std::uint64_t>(
                std::chrono::high_resolution_clock::now().time_since_epoch().count()),
            static_cast<std::uint64_t>(::getpid()),
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&words))};
        std::mt19937 generator(seed);
        // Overwrites all four words, including those filled before the random device threw.
        for (auto& w : words) w = static_cast<std::uint32_t>(generator());
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string id;
    id.reserve(32);
    for (std::uint32_t w : words) {
        // Takes the highest four bits first and keeps leading zeros, so each word gives exactly
        // eight digits: 0x1f becomes "0000001f".
        for (int shift = 28; shift >= 0; shift -= 4) id.push_back(kDigits[(w >> shift) & 0xFu]);
    }
    return id;
}

std::string DeviceId::ReadOrCreate(const std::string& filePath) {
    if (auto bytes = DataDirectory::ReadFile(filePath)) {
        std::string text(bytes->begin(), bytes->end());
        // The line feed must go before the carriage return for a CRLF ending to vanish: 34 bytes
        // become 32. A second line break would remain and fail the length check.
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (IsValid(text)) {
            // Uppercase digits are valid but returned in lowercase; the file itself is left as it
            // is.
            for (char& c : text) {
                if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
            }
            return text;
        }
        Log::Line("DeviceId: ", filePath, " is damaged (expected 32 hex digits, found ",
                  bytes->size(), " bytes); making a new identifier");
    }
    std::string id = Generate();
    std::string line = id + "\n";
    std::string error;
    if (!DataDirectory::WriteFileAtomic(
            filePath, std::vector<std::uint8_t>(line.begin(), line.end()), error)) {
        Log::Line("DeviceId: could not write ", filePath, " (", error, "); using ", id,
                  " for this run only");
    }
    return id;
}

std::string DeviceId::Get() {
    std::string path = DataDirectory::Path() + "/device-id";
    auto& c = cache();
    // Held through the file work too, so two threads making the first call cannot generate
    // different identifiers.
    std::lock_guard lock(c.mutex);
    if (c.id.empty() || c.path != path) {
        c.id = ReadOrCreate(path);
        c.path = path;
    }
    return c.id;
}

void DeviceId::ForgetCached() {
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    // An empty identifier is what makes the next Get read the file again.
    c.id.clear();
    c.path.clear();
}

}  // namespace lantern
