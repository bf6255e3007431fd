// Font loading (SDL_ttf, fontconfig fallback) and glyph atlas pages.
#include "platform/ui/Font.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/core/Log.h"

namespace lantern {

namespace {

// A function-local static is built on first use, so a setting made while other statics initialise
// is still kept.
std::string& DefaultSetting() {
    static std::string path;
    return path;
}

// The error_code overload makes a failed lookup, such as a denied directory, count as missing
// instead of throwing.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Builds a pattern holding only the language, lets fontconfig fill in the rest and takes the best
// match. Leaves `faceIndex` untouched unless the match carries an index, and returns an empty
// string when fontconfig cannot start or gives no file.
std::string FontconfigChinese(int& faceIndex) {
    std::string out;
    if (!FcInit()) return out;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    // Both substitutions must run before FcFontMatch, which expects a completed pattern; the null
    // config means the current one.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        // `file` points into `match`, so it is copied into `out` before the pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            out = reinterpret_cast<const char*>(file);
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) faceIndex = index;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    // Asked at most once per missing file; releasing fontconfig keeps leak checkers quiet.
    FcFini();
    return out;
}

bool EnsureTtf() {
    // Runs once, and its result is kept: after a failed TTF_Init, later calls return false without
    // trying again. A library that is already running is not initialised a second time.
    static bool ok = TTF_WasInit() > 0 || TTF_Init() == 0;
    return ok;
}

std::map<std::pair<std::string, int>, std::shared_ptr<Font>>& Cache() {
    static std::map<std::pair<std::string, int>, std::shared_ptr<Font>> cache;
    return cache;
}

}  // namespace

// --- settings ------------------------------------------------------------------------------------

void FontSettings::SetDefaultPath(std::string path) {
    DefaultSetting() = std::move(path);
}

std::string FontSettings::DefaultPath() {
    // Precedence is the setting, then a non-empty LANTERN_FONT, then the built-in path. An
    // environment variable set to nothing counts as unset.
    if (!DefaultSetting().empty()) return DefaultSetting();
    if (const char* env = std::getenv("LANTERN_FONT"); env && *env) return env;
    return kBuiltInDefault;
}

std::string FontSettings::Resolve(const std::string& path, int& faceIndex) {
    faceIndex = 0;
    const std::string wanted = path.empty() ? DefaultPath() : path;
    // Checked before the fallback map, so a file that appears later is picked up even if a
    // fallback was recorded for it.
    if (FileExists(wanted)) return wanted;
    // Fontconfig is asked once per missing file.
    static std::map<std::string, std::pair<std::string, int>> fallbacks;
    auto it = fallbacks.find(wanted);
    if (it == fallbacks.end()) {
        int face = 0;
        std::string match = FontconfigChinese(face);
        if (FileExists(match))
            Log::Line("font ", wanted, " is missing; using ", match);
        else
            match.clear(), face = 0;
        // An empty match is stored too, so a failed search is not repeated for the same path.
        it = fallbacks.emplace(wanted, std::make_pair(match, face)).first;
    }
    faceIndex = it->second.second;
    return it->second.first;
}

// --- fonts ---------------------------------------------------------------------------------------

std::shared_ptr<Font> Font::Get(const std::string& path, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    // The default path is put into the key, so an empty path and the default spelled out share one
    // entry. The key holds the requested path, not the fallback that Resolve may choose.
    auto key = std::make_pair(path.empty() ? FontSettings::DefaultPath() : path, pixelSize);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<Font> font;
    int face = 0;
    const std::string file = FontSettings::Resolve(path, face);
    if (file.empty()) {
        Log::Line("no font for text: ", path.empty() ? FontSettings::DefaultPath() : path,
                  " is missing and fontconfig has no Chinese font");
    } else if (!EnsureTtf()) {
        Log::Line("SDL_ttf cannot start: ", TTF_GetError());
    } else if (TTF_Font* ttf = TTF_OpenFontIndex(file.c_str(), pixelSize, face)) {
        font.reset(new Font());
        font->font_ = ttf;
        font->file_ = file;
        font->pixelSize_ = pixelSize;
        font->ascent_ = TTF_FontAscent(ttf);
        font->descent_ = TTF_FontDescent(ttf);
        font->lineSkip_ = std::max(TTF_FontLineSkip(ttf), TTF_FontHeight(ttf));
    } else {
        Log::Line("cannot open font ", file, ": ", TTF_GetError());
    }
    // Null results are cached as well, so a font that failed is neither retried nor logged again
    // until ClearCache.
    cache[key] = font;
    return font;
}

void Font::ClearCache() {
    // Drops only the cache's references: a Font still held elsewhere lives on, while the next Get
    // for its key opens a new one.
    Cache().clear();
}

Font::~Font() {
    // TTF_Quit may already have run when the static cache is destroyed at exit, and a font must
    // not be closed after that.
    if (font_ && TTF_WasInit()) TTF_CloseFont(font_);
}

// Creates the entry with its advance but no bitmap, so text can be measured without using atlas
// space. A failed metrics call leaves the advance at 0 and is not retried. References into an
// unordered_map survive rehashing, so callers may keep them while the Font lives.
Glyph& Font::Measure(char32_t c) {
    auto [it, inserted] = glyphs_.try_emplace(c);
    Glyph& g = it->second;
    if (inserted) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(font_, c, &minx, &maxx, &miny, &maxy, &advance) == 0)
            g.advance = advance;
    }
    return g;
}

int Font::Advance(char32_t c) {
    return Measure(c).advance;
}

bool Font::HasGlyph(char32_t c) {
    return TTF_GlyphIsProvided32(font_, c) != 0;
}

// Fills shelves left to right, each as high as its tallest glyph. With one pixel of padding, a 20
// × 24 bitmap at (1, 1) puts the next at (22, 1), and a following shelf starts at y = 26 if
// nothing taller joined. Returns false for bitmaps over 1023 pixels a side.
bool Font::Place(int w, int h, int& page, int& x, int& y) {
    constexpr int kPad = 1;
    w += kPad;
    h += kPad;
    if (w > kPageSize || h > kPageSize) return false;
    auto newPage = [&] {
        // Coverage only: drawn as white, so filtering at glyph edges never darkens them.
        auto tex = Texture::Create(kPageSize, kPageSize, Texture::Format::Coverage);
        tex->name = "glyphs " + file_ + " " + std::to_string(pixelSize_) + "px #" +
                    std::to_string(pages_.size());
        tex->filter = Texture::Filter::Linear;
        pages_.push_back(tex);
        shelfX_ = kPad;
        shelfY_ = kPad;
        shelfHeight_ = 0;
    };
    if (pages_.empty()) newPage();
    if (shelfX_ + w > kPageSize) {
        shelfX_ = kPad;
        shelfY_ += shelfHeight_;
        shelfHeight_ = 0;
    }
    // Only the last page is filled; space left on earlier pages is not revisited.
    if (shelfY_ + h > kPageSize) newPage();
    page = static_cast<int>(pages_.size()) - 1;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const Glyph& Font::GetGlyph(char32_t c) {
    Glyph& g = Measure(c);
    if (g.rasterised) return g;
    // Set before the attempt, so a glyph that fails or has no ink is not rendered again on each
    // call.
    g.rasterised = true;
    // Controls and blank spaces need no bitmap; they keep the advance that Measure stored.
    if (c < 0x21 || c == 0x00A0 || c == 0x3000 || (c >= 0x7F && c < 0xA0)) return g;
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font_, c, SDL_Color{255, 255, 255, 255});
    if (!surface) return g;
    SDL_Surface* argb = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888)
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
        SDL_LockSurface(argb);
        auto alphaAt = [&](int x, int y) -> std::uint8_t {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
            return static_cast<std::uint8_t>(row[x] >> 24);
        };
        // Starts as an inverted box, so a surface without any coverage leaves x1 < x0 and takes no
        // atlas space.
        int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
        for (int y = 0; y < argb->h; ++y)
            for (int x = 0; x < argb->w; ++x)
                if (alphaAt(x, y)) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y);
                    x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        int page = -1, ax = 0, ay = 0;
        if (x1 >= x0 && Place(x1 - x0 + 1, y1 - y0 + 1, page, ax, ay)) {
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            TTF_GlyphMetrics32(font_, c, &minx, &maxx, &miny, &maxy, &advance);
            g.rendered = true;
            g.width = x1 - x0 + 1;
            g.height = y1 - y0 + 1;
            // The surface's x = 0 is the pen, moved right by any negative left bearing.
            g.left = x0 + std::min(0, minx);
            // The baseline lies `ascent_` rows below the surface's top: with an ascent of 30 and
            // the first inked row at 8, top is 22.
            g.top = ascent_ - y0;
            g.page = page;
            g.atlasX = ax;
            g.atlasY = ay;
            Texture& tex = *pages_[page];
            for (int y = 0; y < g.height; ++y) {
                std::uint8_t* dst = tex.data() + static_cast<std::size_t>(ay + y) * kPageSize + ax;
                for (int x = 0; x < g.width; ++x) dst[x] = alphaAt(x0 + x, y0 + y);
            }
            tex.Apply();
        }
        SDL_UnlockSurface(argb);
        // The converted copy is a separate surface; when no conversion was needed both pointers
        // are the same and it must be freed once.
        if (argb != surface) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(surface);
    return g;
}

}  // namespace lantern
