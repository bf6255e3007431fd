// Rasterised pictures kept on disk between runs, so a vector picture is drawn into pixels once per
// size rather than every time it is loaded: one file per picture and size under the cache folder
// ("pictures/<hash of the source>-<width>x<height>.rgba"), keyed by the source file's bytes, so an
// edited picture never finds its old pixels. Files are written to a temporary name and renamed, so
// a reader never sees half a file; one of the wrong length is ignored and made again.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace lantern {

class PictureCache {
public:
    // RGBA bytes, row 0 at the top, of the picture made from `source` at width × height; nothing
    // when there is no cache folder or no usable file.
    static std::optional<std::vector<std::uint8_t>> Read(std::string_view source, int width,
                                                         int height);
    // Keeps `pixels` for later runs; false (and nothing left behind) when it cannot be written.
    static bool Write(std::string_view source, int width, int height,
                      const std::vector<std::uint8_t>& pixels);
};

}  // namespace lantern
