// File lookups and picture sizes for the content checker.
#include "lint/AssetFolder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/FileText.h"
#include "platform/render/SvgSize.h"
#include "platform/res/JsonLimits.h"
#include "platform/res/Prefab.h"

namespace lantern::lint {

namespace fs = std::filesystem;

namespace {

// The error_code overload keeps a failed lookup from throwing; it simply counts as no file. A
// directory of that name does not count either.
bool IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Size from the PNG header: the signature, then the IHDR chunk whose first fields are the width
// and the height.
std::optional<glm::ivec2> PngSize(const std::string& bytes) {
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P',  'N',  'G',
                                                             '\r', '\n', 0x1a, '\n'};
    // 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk
    // type, then 4 each for width and height.
    if (bytes.size() < 24) return std::nullopt;
    for (std::size_t i = 0; i < kSignature.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) != kSignature[i]) return std::nullopt;
    if (bytes.compare(12, 4, "IHDR") != 0) return std::nullopt;
    // PNG integers are big-endian: the bytes 00 00 07 80 give 1920. The cast to unsigned char
    // stops bytes from 0x80 up being sign-extended into the higher bits.
    auto field = [&](std::size_t at) {
        unsigned value = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            value = (value << 8) | static_cast<unsigned char>(bytes[i]);
        return value;
    };
    const unsigned width = field(16), height = field(20);
    // The upper bound keeps both values within int for the casts below.
    if (width == 0 || width > 1u << 30 || height == 0 || height > 1u << 30) return std::nullopt;
    return glm::ivec2(int(width), int(height));
}

// Pixels per world unit from the sprite's side file, 100 without one.
float PixelsPerUnit(const fs::path& sideFile) {
    auto text = ReadFileText(sideFile);
    if (!text) return 100.0f;
    // With exceptions off, malformed text yields a discarded value, which is not an object and so
    // falls through to 100.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    // Zero and negative values are refused because SpriteSize divides by the result.
    if (j.is_object() && j.contains("pixelsPerUnit") && j["pixelsPerUnit"].is_number() &&
        j["pixelsPerUnit"].get<float>() > 0.0f)
        return j["pixelsPerUnit"].get<float>();
    return 100.0f;
}

}  // namespace

bool AssetFolder::IsFolder() const {
    std::error_code ec;
    return fs::is_directory(root_, ec);
}

std::vector<std::string> AssetFolder::Files(const std::string& folder,
                                            const std::string& extension) const {
    std::vector<std::string> files;
    std::error_code ec;
    const fs::path root(root_);
    // A missing folder sets `ec` at once, so the loop is skipped and the list comes back empty.
    for (fs::recursive_directory_iterator it(root / folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && name.ends_with(extension))
            files.push_back(it->path().lexically_relative(root).generic_string());
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<std::string> AssetFolder::Text(const std::string& relative) const {
    return ReadFileText(fs::path(root_) / relative);
}

std::optional<std::string> AssetFolder::TableText(const std::string& name) const {
    return ReadFileText(fs::path(root_) / "Json" / (name + ".json"));
}

bool AssetFolder::SpriteExists(const std::string& atlas, const std::string& name) const {
    fs::path base = fs::path(root_) / "SpriteAtlas" / atlas / name;
    // The extension is appended to the string, not substituted, so a name that contains a dot
    // keeps all of it.
    return IsFile(base.string() + ".svg") || IsFile(base.string() + ".png");
}

std::optional<glm::vec2> AssetFolder::SpriteSize(const std::string& atlas,
                                                 const std::string& name) const {
    std::string base = (fs::path(root_) / "SpriteAtlas" / atlas / name).string();
    std::optional<glm::ivec2> pixels;
    // The SVG wins when both files exist. If its size cannot be read the result is nothing,
    // without a try at the PNG.
    if (IsFile(base + ".svg")) {
        if (auto text = ReadFileText(base + ".svg")) pixels = SvgSize(*text);
    } else if (IsFile(base + ".png")) {
        if (auto bytes = ReadFileText(base + ".png")) pixels = PngSize(*bytes);
    }
    if (!pixels) return std::nullopt;
    // A picture 1920 by 1080 pixels at 100 pixels per unit measures 19.2 by 10.8 units.
    return glm::vec2(*pixels) / PixelsPerUnit(base + ".json");
}

std::optional<float> AssetFolder::SpriteWidth(const std::string& atlas,
                                              const std::string& name) const {
    if (auto size = SpriteSize(atlas, name)) return size->x;
    return std::nullopt;
}

bool AssetFolder::ClipExists(ClipFolder folder, const std::string& name) const {
    if (name.empty()) return false;
    std::string base =
        (fs::path(root_) / "Audio" / (folder == ClipFolder::BGM ? "BGM" : "SE") / name).string();
    // "bell.ogg" is found as that very file, while "bell" is tried with each extension in turn.
    for (const char* ext : {".ogg", ".wav", ".synth"})
        if ((base.ends_with(ext) && IsFile(base)) || IsFile(base + ext)) return true;
    return false;
}

AssetFolder::TemplateState AssetFolder::Template(const std::string& path) const {
    auto text = ReadFileText(fs::path(root_) / (Prefab::ResolvePath(path) + ".json"));
    if (!text) return TemplateState::Missing;
    LimitedJson parsed = ParseLimitedJson(*text);
    // The document is tested before it is dereferenced, and a file holding valid JSON of another
    // kind, such as an array, is still Unreadable.
    return parsed.document && parsed.document->is_object() ? TemplateState::Present
                                                           : TemplateState::Unreadable;
}

}  // namespace lantern::lint
