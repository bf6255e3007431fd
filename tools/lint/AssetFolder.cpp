// File lookups and picture sizes for the content checker.
#include "lint/AssetFolder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/res/Prefab.h"

namespace lantern::lint {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The value of attribute `name` in an element's start tag, if it is quoted.
std::optional<std::string> Attribute(const std::string& tag, const std::string& name) {
    std::size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string::npos) {
        bool boundary = pos == 0 || std::isspace(static_cast<unsigned char>(tag[pos - 1]));
        std::size_t at = pos + name.size();
        while (at < tag.size() && std::isspace(static_cast<unsigned char>(tag[at]))) ++at;
        if (boundary && at < tag.size() && tag[at] == '=') {
            ++at;
            while (at < tag.size() && std::isspace(static_cast<unsigned char>(tag[at]))) ++at;
            if (at < tag.size() && (tag[at] == '"' || tag[at] == '\'')) {
                std::size_t close = tag.find(tag[at], at + 1);
                if (close != std::string::npos) return tag.substr(at + 1, close - at - 1);
            }
        }
        pos += name.size();
    }
    return std::nullopt;
}

// A length in SVG user units ("120" or "120px"); other units (%, mm) are not a pixel size.
std::optional<float> PixelLength(const std::string& value) {
    char* end = nullptr;
    float v = std::strtof(value.c_str(), &end);
    if (end == value.c_str() || v <= 0.0f) return std::nullopt;
    std::string unit(end);
    if (!unit.empty() && unit != "px") return std::nullopt;
    return v;
}

// The SVG's natural width in pixels, rounded as the renderer rounds it.
std::optional<int> SvgWidth(const std::string& text) {
    std::size_t start = text.find("<svg");
    if (start == std::string::npos) return std::nullopt;
    std::size_t end = text.find('>', start);
    if (end == std::string::npos) return std::nullopt;
    std::string tag = text.substr(start, end - start);
    auto w = Attribute(tag, "width"), h = Attribute(tag, "height");
    if (w && h) {
        auto wl = PixelLength(*w), hl = PixelLength(*h);
        if (wl && hl) return int(*wl + 0.5f);
    }
    if (auto box = Attribute(tag, "viewBox")) {
        std::string s = *box;
        std::replace(s.begin(), s.end(), ',', ' ');
        std::istringstream in(s);
        float x, y, vw, vh;
        if (in >> x >> y >> vw >> vh && vw > 0 && vh > 0) return int(vw + 0.5f);
    }
    return std::nullopt;
}

// Width from the PNG header: the signature, then the IHDR chunk whose first field is the width.
std::optional<int> PngWidth(const std::string& bytes) {
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P',  'N',  'G',
                                                             '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24) return std::nullopt;
    for (std::size_t i = 0; i < kSignature.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) != kSignature[i]) return std::nullopt;
    if (bytes.compare(12, 4, "IHDR") != 0) return std::nullopt;
    unsigned width = 0;
    for (std::size_t i = 16; i < 20; ++i)
        width = (width << 8) | static_cast<unsigned char>(bytes[i]);
    if (width == 0 || width > 1u << 30) return std::nullopt;
    return int(width);
}

// Pixels per world unit from the sprite's side file, 100 without one.
float PixelsPerUnit(const fs::path& sideFile) {
    auto text = ReadFile(sideFile);
    if (!text) return 100.0f;
    auto j = nlohmann::json::parse(*text, nullptr, false);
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

std::optional<std::string> AssetFolder::TableText(const std::string& name) const {
    return ReadFile(fs::path(root_) / "Json" / (name + ".json"));
}

bool AssetFolder::SpriteExists(const std::string& atlas, const std::string& name) const {
    fs::path base = fs::path(root_) / "SpriteAtlas" / atlas / name;
    return IsFile(base.string() + ".svg") || IsFile(base.string() + ".png");
}

std::optional<float> AssetFolder::SpriteWidth(const std::string& atlas,
                                              const std::string& name) const {
    std::string base = (fs::path(root_) / "SpriteAtlas" / atlas / name).string();
    std::optional<int> pixels;
    if (IsFile(base + ".svg")) {
        if (auto text = ReadFile(base + ".svg")) pixels = SvgWidth(*text);
    } else if (IsFile(base + ".png")) {
        if (auto bytes = ReadFile(base + ".png")) pixels = PngWidth(*bytes);
    }
    if (!pixels) return std::nullopt;
    return float(*pixels) / PixelsPerUnit(base + ".json");
}

bool AssetFolder::ClipExists(ClipFolder folder, const std::string& name) const {
    if (name.empty()) return false;
    std::string base =
        (fs::path(root_) / "Audio" / (folder == ClipFolder::BGM ? "BGM" : "SE") / name).string();
    for (const char* ext : {".ogg", ".wav", ".synth"})
        if ((base.ends_with(ext) && IsFile(base)) || IsFile(base + ext)) return true;
    return false;
}

AssetFolder::TemplateState AssetFolder::Template(const std::string& path) const {
    auto text = ReadFile(fs::path(root_) / (Prefab::ResolvePath(path) + ".json"));
    if (!text) return TemplateState::Missing;
    auto j = nlohmann::json::parse(*text, nullptr, false);
    return j.is_object() ? TemplateState::Present : TemplateState::Unreadable;
}

}  // namespace lantern::lint
