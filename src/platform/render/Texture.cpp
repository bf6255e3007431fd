// CPU-side pixel access.
#include "platform/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace lantern {

namespace {
// Keeps pictures as byte arrays in memory: made blank, loaded from a file or written pixel by
// pixel, and read back as colours. SetPixel and Fill do not raise the version, so a caller ends a
// batch of writes with Apply; Resize does so itself. Once ReleasePixels has emptied the array,
// reads give clear and writes do nothing until RestorePixels or Resize fills it again.
std::atomic<std::uint64_t> gNextTextureId{1};
std::uint8_t ToByte(float v) {
    // Adding 0.5 rounds to the nearest byte where the cast alone would cut: 0.5 gives 127.5, then
    // 128.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

// Sides below 1 become 1. format_ has to be set before pixels_, whose length depends on
// bytesPerPixel().
Texture::Texture(int width, int height, Format format)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      format_(format),
      pixels_(static_cast<std::size_t>(width_) * height_ * bytesPerPixel(), 0),
      id_(gNextTextureId++) {}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * bytesPerPixel()];
    if (format_ == Format::Coverage) {
        p[0] = ToByte(c.a);
        return;
    }
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return Color::Clear();
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * bytesPerPixel()];
    if (format_ == Format::Coverage) return {1.0f, 1.0f, 1.0f, p[0] / 255.0f};
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return nullptr;
    auto t = Create(s->w, s->h);
    SDL_LockSurface(s);
    // Copied row by row because a surface's pitch can be longer than its width × 4 bytes.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(t->data() + std::size_t(y) * s->w * 4,
                    static_cast<const std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch,
                    std::size_t(s->w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    t->name = path;
    return t;
}

void Texture::ReleasePixels() {
    // Swapping with an empty vector frees the memory; clear() would keep the capacity.
    if (reload) std::vector<std::uint8_t>().swap(pixels_);
}

bool Texture::RestorePixels(std::vector<std::uint8_t> pixels) {
    if (pixels.size() != static_cast<std::size_t>(width_) * height_ * bytesPerPixel()) return false;
    pixels_ = std::move(pixels);
    return true;
}

void Texture::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    const int bpp = bytesPerPixel();
    std::vector<std::uint8_t> resized(static_cast<std::size_t>(width) * height * bpp, 0);
    const std::size_t row = static_cast<std::size_t>(std::min(width, width_)) * bpp;
    // Released pixels leave nothing to copy, so the result is all clear. Otherwise, going from 4 x
    // 4 to 2 x 6 copies 2 pixels from each of 4 rows and leaves 2 clear rows below.
    const int rows = pixels_.empty() ? 0 : std::min(height, height_);
    for (int y = 0; y < rows; ++y)
        std::memcpy(&resized[static_cast<std::size_t>(y) * width * bpp],
                    &pixels_[static_cast<std::size_t>(y) * width_ * bpp], row);
    pixels_ = std::move(resized);
    width_ = width;
    height_ = height;
    Apply();
}

void Texture::Fill(const Color& c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, c);
}

}  // namespace lantern
