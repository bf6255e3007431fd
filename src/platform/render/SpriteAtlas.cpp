// Sprite loading: SVG (rasterised at the screen's density through SDL_image's nanosvg, or taken
// from the picture cache) or PNG files under assets/SpriteAtlas/<atlas>/, packed into shared pages
// per atlas so sprites of one atlas batch into one draw call, with an optional <name>.json side
// file for pivot and pixels per unit.
#include "platform/render/SpriteAtlas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/FileText.h"
#include "platform/core/Log.h"
#include "platform/render/PictureCache.h"
#include "platform/render/SpriteShape.h"
#include "platform/render/SvgSize.h"
#include "platform/res/Resources.h"

namespace lantern {

namespace {

constexpr int kPageSize = 2048;  // the widest and tallest a page grows
constexpr int kFirstPageHeight = 128;
constexpr int kMaxPacked = 512;  // larger pictures get a texture of their own
constexpr int kPadding = 4;  // edge pixels repeated around each packed sprite (filtering, mipmaps)
// The reference screen, on which 100 SVG pixels make one world unit and are shown as 100 pixels.
constexpr float kReferenceWidth = 1920.0f, kReferenceHeight = 1080.0f;

struct Page {
    std::shared_ptr<Texture> texture;
    int x = 0, y = 0, shelfHeight = 0;
};

// Large pictures with a texture of their own (a map's background is tens of megabytes) are kept
// only while something shows them, plus the few used last, so that walking back to the map just
// left does not draw its pictures again; packed sprites and placeholders are kept for good.
constexpr std::size_t kKeptLarge = 4;

struct State {
    std::mutex mutex;
    float rasterScale = 0.0f;  // what the kept sprites were rasterised at
    std::unordered_map<std::string, SpritePtr> sprites;
    std::unordered_map<std::string, std::weak_ptr<const Sprite>> large;
    std::deque<SpritePtr> recentLarge;
    std::unordered_map<std::string, std::vector<Page>> pages;
    std::set<std::string> reportedMissing;
    std::shared_ptr<Texture> placeholderTexture;
};

State& St() {
    static State state;
    return state;
}

std::string AssetsRoot() {
    if (Engine* e = Engine::Current()) return e->resources().root();
    if (const char* env = std::getenv("LANTERN_ASSETS")) return env;
    return "assets";
}

// Screen pixels per SVG pixel: the screen's size against the reference one (the camera keeps the
// reference height in view, and more height than that on screens narrower than it), rounded up to
// a quarter, so that window sizes close to each other share their rasters and a picture is never
// drawn with fewer pixels than the screen shows of it.
float RasterScale() {
    glm::vec2 screen{kReferenceWidth, kReferenceHeight};
    if (Engine* e = Engine::Current()) screen = glm::vec2(e->screenSize());
    float density = std::max(screen.x / kReferenceWidth, screen.y / kReferenceHeight);
    return std::clamp(std::ceil(density * 4.0f - 1e-3f) / 4.0f, 0.25f, 4.0f);
}

// RGBA bytes, row 0 at the top.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

std::optional<Image> FromSurface(SDL_Surface* surface) {
    if (!surface) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return std::nullopt;
    Image img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.pixels.resize(std::size_t(img.width) * img.height * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&img.pixels[std::size_t(y) * img.width * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch,
                    std::size_t(img.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

// Fully transparent pixels take the colour of an opaque neighbour, so linear filtering does not
// darken the edges of shapes (straight alpha).
void BleedEdges(Image& img) {
    const int w = img.width, h = img.height;
    std::vector<std::uint8_t> copy = img.pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &img.pixels[(std::size_t(y) * w + x) * 4];
            if (p[3] != 0) continue;
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const std::uint8_t* q = &copy[(std::size_t(ny) * w + nx) * 4];
                    if (q[3] == 0) continue;
                    r += q[0];
                    g += q[1];
                    b += q[2];
                    ++n;
                }
            if (n) {
                p[0] = std::uint8_t(r / n);
                p[1] = std::uint8_t(g / n);
                p[2] = std::uint8_t(b / n);
            }
        }
}

std::optional<Image> LoadSvg(const std::string& path, float rasterScale) {
    auto text = ReadFileText(path);
    if (!text) return std::nullopt;
    if (auto refusal = SvgRefusal(path, *text)) {
        Log::Line(*refusal);
        return std::nullopt;
    }
    auto natural = SvgSize(*text);
    if (!natural) {
        SDL_RWops* rw = SDL_RWFromConstMem(text->data(), int(text->size()));
        SDL_Surface* s = IMG_LoadSVG_RW(rw);
        SDL_RWclose(rw);
        if (!s) return std::nullopt;
        natural = glm::ivec2(s->w, s->h);
        SDL_FreeSurface(s);
    }
    const int w = std::max(1, int(std::lround(natural->x * rasterScale)));
    const int h = std::max(1, int(std::lround(natural->y * rasterScale)));
    if (auto cached = PictureCache::Read(*text, w, h)) {
        Image img;
        img.width = w;
        img.height = h;
        img.pixels = std::move(*cached);
        return img;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(text->data(), int(text->size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    auto img = FromSurface(s);
    if (img && img->width == w && img->height == h) PictureCache::Write(*text, w, h, img->pixels);
    return img;
}

std::optional<Image> LoadPng(const std::string& path) {
    auto img = FromSurface(IMG_Load(path.c_str()));
    if (img) BleedEdges(*img);
    return img;
}

std::shared_ptr<Texture> PlaceholderTexture(State& st) {
    if (!st.placeholderTexture) {
        auto t = Texture::Create(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                t->SetPixel(x, y,
                            ((x / 16 + y / 16) % 2 == 0) ? Color(1, 0, 1, 1) : Color(0, 0, 0, 1));
        t->filter = Texture::Filter::Point;
        t->name = "placeholder";
        st.placeholderTexture = t;
    }
    return st.placeholderTexture;
}

// Copies `img` into a page of `atlas` (with repeated edge pixels around it); the rectangle it got.
glm::vec4 Pack(State& st, const std::string& atlas, const Image& img,
               std::shared_ptr<Texture>& out) {
    auto& pages = st.pages[atlas];
    const int cw = img.width + 2 * kPadding, ch = img.height + 2 * kPadding;
    Page* page = nullptr;
    for (auto& p : pages) {
        if (p.x + cw > kPageSize) {  // next shelf
            p.y += p.shelfHeight;
            p.x = 0;
            p.shelfHeight = 0;
        }
        if (p.y + ch <= kPageSize) {
            page = &p;
            break;
        }
    }
    if (!page) {
        Page p;
        p.texture = Texture::Create(kPageSize, kFirstPageHeight);
        p.texture->mipmaps = true;
        p.texture->name = atlas + "#" + std::to_string(pages.size());
        pages.push_back(p);
        page = &pages.back();
    }
    // A page is only as tall as what it holds (rounded up to a power of two): sprites keep their
    // pixels' places as it grows, and address them through the texture's size when drawn.
    int height = page->texture->height();
    while (height < page->y + ch) height *= 2;
    if (height != page->texture->height()) page->texture->Resize(kPageSize, height);
    const int ox = page->x, oy = page->y;
    std::uint8_t* dst = page->texture->data();
    for (int y = 0; y < ch; ++y) {
        int sy = std::clamp(y - kPadding, 0, img.height - 1);
        for (int x = 0; x < cw; ++x) {
            int sx = std::clamp(x - kPadding, 0, img.width - 1);
            std::memcpy(&dst[(std::size_t(oy + y) * kPageSize + (ox + x)) * 4],
                        &img.pixels[(std::size_t(sy) * img.width + sx) * 4], 4);
        }
    }
    page->texture->Apply();
    page->x += cw;
    page->shelfHeight = std::max(page->shelfHeight, ch);
    out = page->texture;
    return {float(ox + kPadding), float(oy + kPadding), float(img.width), float(img.height)};
}

// Puts `sprite` first among the large pictures kept warm, letting go of the oldest beyond the few.
void KeepWarm(State& st, const SpritePtr& sprite) {
    auto at = std::find(st.recentLarge.begin(), st.recentLarge.end(), sprite);
    if (at != st.recentLarge.end()) st.recentLarge.erase(at);
    st.recentLarge.push_front(sprite);
    if (st.recentLarge.size() > kKeptLarge) st.recentLarge.pop_back();
}

// `own` tells whether the sprite got a texture of its own.
SpritePtr Load(State& st, const std::string& atlas, const std::string& name, bool& own) {
    own = false;
    const std::string base = AssetsRoot() + "/SpriteAtlas/" + atlas + "/" + name;
    std::error_code ec;
    float rasterScale = 1.0f;
    std::optional<Image> img;
    bool found = false;
    if (std::filesystem::is_regular_file(base + ".svg", ec)) {
        found = true;
        rasterScale = st.rasterScale;
        img = LoadSvg(base + ".svg", rasterScale);
    } else if (std::filesystem::is_regular_file(base + ".png", ec)) {
        found = true;
        img = LoadPng(base + ".png");
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = atlas + "/" + name;
    if (!img || img->width <= 0 || img->height <= 0) {
        if (st.reportedMissing.insert(sprite->name).second) {
            if (found)
                Log::Line("sprite unreadable: ", sprite->name, " (", IMG_GetError(), ")");
            else
                Log::Line("sprite missing: ", sprite->name);
        }
        sprite->texture = PlaceholderTexture(st);
        sprite->rect = {0, 0, 64, 64};
        sprite->pixelsPerUnit = 64.0f;  // one world unit square
        sprite->placeholder = true;
        return sprite;
    }
    sprite->pixelsPerUnit = 100.0f * rasterScale;
    bool ownTexture = img->width > kMaxPacked || img->height > kMaxPacked;
    Texture::Wrap wrap = Texture::Wrap::Clamp;
    if (auto side = ReadFileText(base + ".json")) {
        auto j = nlohmann::json::parse(*side, nullptr, false);
        if (j.is_object()) {
            if (j.contains("pivot") && j["pivot"].is_array() && j["pivot"].size() == 2 &&
                j["pivot"][0].is_number() && j["pivot"][1].is_number())
                sprite->pivot = {j["pivot"][0].get<float>(), j["pivot"][1].get<float>()};
            if (j.contains("pixelsPerUnit") && j["pixelsPerUnit"].is_number() &&
                j["pixelsPerUnit"].get<float>() > 0.0f)
                sprite->pixelsPerUnit = j["pixelsPerUnit"].get<float>() * rasterScale;
            if (j.value("wrap", std::string()) == "repeat") {
                wrap = Texture::Wrap::Repeat;
                ownTexture = true;
            }
            if (j.value("packed", true) == false) ownTexture = true;
        } else {
            Log::Line("sprite side file is not a JSON object: ", base, ".json");
        }
    }
    if (!ownTexture) {
        // Cut too: drawn at the screen's scale or larger, a packed picture samples only its own
        // pixels and their neighbours, as one of its own does.
        sprite->parts = SpriteShape::VisibleParts(img->pixels.data(), img->width, img->height);
        sprite->cut = !(sprite->parts.size() == 1 && !sprite->parts[0].opaque &&
                        sprite->parts[0].rect == glm::vec4(0, 0, img->width, img->height));
        if (!sprite->cut) sprite->parts.clear();
        sprite->rect = Pack(st, atlas, *img, sprite->texture);
    } else {
        own = true;
        // Cut to what shows: a large picture's clear areas (the gaps of a strip, the sky above a
        // layer) are then never filled. A repeating texture wraps its filter and scrolls, so it
        // keeps its whole quad.
        if (wrap == Texture::Wrap::Clamp)
            sprite->parts = SpriteShape::VisibleParts(img->pixels.data(), img->width, img->height);
        sprite->cut = wrap == Texture::Wrap::Clamp &&
                      !(sprite->parts.size() == 1 && !sprite->parts[0].opaque &&
                        sprite->parts[0].rect == glm::vec4(0, 0, img->width, img->height));
        if (!sprite->cut) sprite->parts.clear();
        auto t = Texture::Create(img->width, img->height);
        t->RestorePixels(std::move(img->pixels));
        // Drawn at about the screen's scale, so no smaller copies are needed.
        t->mipmaps = false;
        // Once drawn, its pixels live only in the renderer; read again (from the picture cache,
        // for SVG) should another renderer need them.
        const bool svg = std::filesystem::is_regular_file(base + ".svg", ec);
        t->reload = [file = base + (svg ? ".svg" : ".png"), svg, rasterScale](Texture& tex) {
            auto again = svg ? LoadSvg(file, rasterScale) : LoadPng(file);
            return again && again->width == tex.width() && again->height == tex.height() &&
                   tex.RestorePixels(std::move(again->pixels));
        };
        t->wrap = wrap;
        t->name = sprite->name;
        sprite->texture = t;
        sprite->rect = {0, 0, float(img->width), float(img->height)};
    }
    return sprite;
}

}  // namespace

SpritePtr SpriteAtlas::Get(const std::string& atlas, const std::string& name) {
    State& st = St();
    std::lock_guard lock(st.mutex);
    const std::string key = atlas + "/" + name;
    // After a change of screen size, sprites asked for again are rasterised for the new one
    // (those already in use keep theirs until let go).
    if (const float scale = RasterScale(); scale != st.rasterScale) {
        st.sprites.clear();
        st.large.clear();
        st.recentLarge.clear();
        st.pages.clear();
        st.rasterScale = scale;
    }
    auto it = st.sprites.find(key);
    if (it != st.sprites.end()) return it->second;
    if (auto at = st.large.find(key); at != st.large.end()) {
        if (SpritePtr alive = at->second.lock()) {
            KeepWarm(st, alive);
            return alive;
        }
    }
    bool own = false;
    SpritePtr sprite = Load(st, atlas, name, own);
    if (own) {
        st.large[key] = sprite;
        KeepWarm(st, sprite);
    } else {
        st.sprites.emplace(key, sprite);
    }
    return sprite;
}

SpritePtr SpriteAtlas::GetByPath(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return Get("", path);
    return Get(path.substr(0, slash), path.substr(slash + 1));
}

bool SpriteAtlas::Exists(const std::string& atlas, const std::string& name) {
    const std::string base = AssetsRoot() + "/SpriteAtlas/" + atlas + "/" + name;
    std::error_code ec;
    return std::filesystem::is_regular_file(base + ".svg", ec) ||
           std::filesystem::is_regular_file(base + ".png", ec);
}

SpritePtr SpriteAtlas::Placeholder() {
    State& st = St();
    std::lock_guard lock(st.mutex);
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "placeholder";
    sprite->texture = PlaceholderTexture(st);
    sprite->rect = {0, 0, 64, 64};
    sprite->pixelsPerUnit = 64.0f;
    sprite->placeholder = true;
    return sprite;
}

void SpriteAtlas::ClearCache() {
    State& st = St();
    std::lock_guard lock(st.mutex);
    st.sprites.clear();
    st.large.clear();
    st.recentLarge.clear();
    st.pages.clear();
    st.reportedMissing.clear();
}

}  // namespace lantern
