// Fonts at a pixel size, and their glyph atlases. Glyphs are rasterised on first use with SDL_ttf
// (TTF_RenderGlyph32_Blended) into shared atlas pages (1024 × 1024 coverage textures, one byte a
// pixel, drawn as white with the coverage as alpha); a full page starts a new one. All texts of one
// font and size share the pages, so a canvas of text draws in a few batches.
//
// The font file is a setting: `FontSettings::SetDefaultPath` (or the environment variable
// LANTERN_FONT), by default /usr/share/fonts/truetype/wqy/wqy-microhei.ttc. When that file is
// missing, fontconfig is asked for a match for the language "zh-cn" (FcFontMatch), so some
// CJK-capable font is used; if nothing loads, texts draw nothing and one line is logged.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Texture.h"

struct _TTF_Font;

namespace lantern {

class FontSettings {
public:
    static constexpr const char* kBuiltInDefault = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    static void SetDefaultPath(std::string path);
    // The setting (the environment variable LANTERN_FONT overrides the built-in default).
    static std::string DefaultPath();
    // A file that exists for `path` (empty: the default): the path itself, else fontconfig's match
    // for Chinese; empty if there is none. `faceIndex` receives the face within a collection.
    static std::string Resolve(const std::string& path, int& faceIndex);
};

struct Glyph {
    bool rendered = false;  // has a bitmap (spaces and controls have none)
    int advance = 0;        // pixels
    int left = 0, top = 0;  // bitmap's top-left relative to the pen on the baseline (top: up)
    int width = 0, height = 0;
    int page = -1;  // atlas page
    int atlasX = 0, atlasY = 0;
    bool rasterised = false;  // rasterising was attempted
};

class Font {
public:
    static constexpr int kPageSize = 1024;

    // The font of a file (empty: the default) at a pixel size; cached. Null when no font can be
    // opened.
    static std::shared_ptr<Font> Get(const std::string& path, int pixelSize);
    static void ClearCache();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int pixelSize() const { return pixelSize_; }
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }  // negative: below the baseline
    int lineHeight() const { return lineSkip_; }
    const std::string& file() const { return file_; }

    int Advance(char32_t c);
    // The glyph, rasterised into the atlas if it was not yet.
    const Glyph& GetGlyph(char32_t c);
    bool HasGlyph(char32_t c);

    const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_; }

private:
    Font() = default;
    Glyph& Measure(char32_t c);
    bool Place(int w, int h, int& page, int& x, int& y);

    _TTF_Font* font_ = nullptr;
    std::string file_;
    int pixelSize_ = 0;
    int ascent_ = 0, descent_ = 0, lineSkip_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<std::shared_ptr<Texture>> pages_;
    // Shelf packing on the last page.
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace lantern
