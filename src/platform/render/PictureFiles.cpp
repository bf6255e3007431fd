// SVG rasterising and PNG writing through SDL_image (nanosvg inside it draws the SVG).
#include "platform/render/PictureFiles.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace lantern {

// Converts between SDL surfaces and the engine's RGBA textures, with each function freeing the
// surfaces it makes. Rasterising reads the SVG from memory, normalises the pixel format and copies
// the result into the middle of a clear texture. Saving goes the other way, wrapping the texture's
// pixels without a copy.
std::shared_ptr<Texture> RasteriseSvg(const std::string& svgText, int width, int height) {
    if (width <= 0 || height <= 0 || svgText.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(svgText.data(), int(svgText.size()));
    if (!rw) return nullptr;
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return nullptr;
    // The drawing keeps its aspect, so it can come out narrower or lower than asked.
    const int w = std::min(s->w, width), h = std::min(s->h, height);
    // A 100 by 50 drawing in a 100 by 100 texture gets left 0 and top 25.
    const int left = (width - w) / 2, top = (height - h) / 2;
    auto texture = Texture::Create(width, height);
    texture->Fill(Color::Clear());
    SDL_LockSurface(s);
    // Rows are copied singly because the surface's pitch may be larger than its width in bytes.
    for (int y = 0; y < h; ++y)
        std::memcpy(texture->data() + (std::size_t(top + y) * width + left) * 4,
                    static_cast<const std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch,
                    std::size_t(w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return texture;
}

bool WritePng(const Texture& texture, const std::string& path, std::string& error) {
    // The surface borrows the texture's pixels, so freeing it below leaves them alone; the cast is
    // needed because SDL takes a non-const pointer.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(texture.data()), texture.width(), texture.height(), 32,
        texture.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    const bool saved = IMG_SavePNG(s, path.c_str()) == 0;
    if (!saved) error = IMG_GetError();
    SDL_FreeSurface(s);
    return saved;
}

}  // namespace lantern
