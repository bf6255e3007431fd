// A CPU-side image. Everything drawn (sprites, glyphs, textures written pixel by pixel) is a
// Texture; the GL backend uploads it when its version changes. Most are RGBA; a coverage texture
// (glyph pages) keeps one byte a pixel and draws as white with that byte as its alpha.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Color.h"

namespace lantern {

class Texture {
public:
    enum class Wrap { Clamp, Repeat };
    enum class Filter { Linear, Point };
    enum class Format { Rgba, Coverage };

    Texture(int width, int height, Format format = Format::Rgba);
    static std::shared_ptr<Texture> Create(int width, int height, Format format = Format::Rgba) {
        return std::make_shared<Texture>(width, height, format);
    }
    // A PNG (or any picture SDL_image reads) from a file; null if it cannot be read.
    static std::shared_ptr<Texture> LoadFile(const std::string& path);

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    int bytesPerPixel() const { return format_ == Format::Coverage ? 1 : 4; }
    // Row 0 is the top row of the picture. Null while the pixels are let go (see `reload`).
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    void SetPixel(int x, int y, const Color& c);
    Color GetPixel(int x, int y) const;
    void Fill(const Color& c);
    // Changes the size, keeping each pixel at its place from the top left (new pixels are clear);
    // marks the texture changed.
    void Resize(int width, int height);
    // Marks the pixels changed so the next frame uploads them.
    void Apply() { ++version_; }

    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }
    Wrap wrap = Wrap::Clamp;
    Filter filter = Filter::Linear;
    // Build mipmaps on upload (pictures that do not change: atlas pages); off for written textures.
    bool mipmaps = false;
    std::string name;

    // A picture that never changes may let its pixels go once a renderer has them, and make them
    // again when one needs them once more (a new renderer, a lost context): `reload` fills the
    // texture through RestorePixels and says whether it could.
    std::function<bool(Texture&)> reload;
    bool hasPixels() const { return !pixels_.empty(); }
    // Lets the pixels go when `reload` can make them again; reading them gives clear pixels.
    void ReleasePixels();
    // Takes width × height × bytesPerPixel() bytes back; false (nothing changed) for any other
    // length.
    bool RestorePixels(std::vector<std::uint8_t> pixels);

private:
    int width_, height_;
    Format format_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

}  // namespace lantern
