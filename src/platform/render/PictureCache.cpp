// The on-disk picture cache: a 16-byte header ("LNTPIX01", width, height as little-endian 32-bit
// numbers) and the pixels.
#include "platform/render/PictureCache.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/storage/CacheDirectory.h"

namespace lantern {

namespace {

constexpr char kMagic[8] = {'L', 'N', 'T', 'P', 'I', 'X', '0', '1'};
constexpr std::size_t kHeader = 16;

std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

void PutU32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = std::uint8_t(v >> (8 * i));
}

std::uint32_t GetU32(const std::uint8_t* at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(at[i]) << (8 * i);
    return v;
}

// The file for a source and size; empty when there is no cache folder. The source's length goes
// into the name too, so two sources would have to agree on both to be taken for each other.
std::string FileFor(std::string_view source, int width, int height) {
    std::string dir = CacheDirectory::Path();
    if (dir.empty()) return {};
    char name[96];
    std::snprintf(name, sizeof name, "/pictures/%016llx-%zx-%dx%d.rgba",
                  static_cast<unsigned long long>(Fnv1a(source)), source.size(), width, height);
    return dir + name;
}

bool ValidSize(int width, int height) {
    return width > 0 && height > 0 && width <= 16384 && height <= 16384;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> PictureCache::Read(std::string_view source, int width,
                                                            int height) {
    if (!ValidSize(width, height)) return std::nullopt;
    const std::string path = FileFor(source, width, height);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::array<std::uint8_t, kHeader> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), kHeader)) return std::nullopt;
    if (std::memcmp(header.data(), kMagic, sizeof kMagic) != 0 ||
        GetU32(&header[8]) != std::uint32_t(width) || GetU32(&header[12]) != std::uint32_t(height))
        return std::nullopt;
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    if (!in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size())))
        return std::nullopt;
    if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;  // longer than it says
    return pixels;
}

bool PictureCache::Write(std::string_view source, int width, int height,
                         const std::vector<std::uint8_t>& pixels) {
    if (!ValidSize(width, height) || pixels.size() != std::size_t(width) * height * 4) return false;
    const std::string path = FileFor(source, width, height);
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) return false;
    // A name of its own per writer, so two runs filling the cache at once do not mix their bytes.
    static std::atomic<unsigned> counter{0};
    const std::string temp =
        path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        std::array<std::uint8_t, kHeader> header{};
        std::memcpy(header.data(), kMagic, sizeof kMagic);
        PutU32(&header[8], std::uint32_t(width));
        PutU32(&header[12], std::uint32_t(height));
        out.write(reinterpret_cast<const char*>(header.data()), kHeader);
        out.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace lantern
