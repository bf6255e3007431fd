// The ripple's step works a row at a time on contiguous rows (index y × width + x), four floats
// at once through the compiler's vector types, and writes each picture row as soon as the rows
// around it are final, while they are still in the cache.
#include "platform/render/RippleField.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace lantern {
namespace {

constexpr int kLanes = 4;
using Floats = float __attribute__((vector_size(kLanes * sizeof(float))));
using Ints = std::int32_t __attribute__((vector_size(kLanes * sizeof(std::int32_t))));

Floats Load(const float* p) {
    Floats v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void Store(float* p, Floats v) {
    std::memcpy(p, &v, sizeof v);
}
Floats Splat(float f) {
    return Floats{} + f;
}
// The compiler makes a compare and three masks of a vector ?:, where SSE has one instruction.
Floats Clamp(Floats v, Floats lo, Floats hi) {
#if defined(__SSE__)
    return _mm_min_ps(_mm_max_ps(v, lo), hi);
#else
    v = v < lo ? lo : v;
    return v > hi ? hi : v;
#endif
}

// A slope as a colour channel: 0.5 for a flat surface, three times the half difference around it.
float Channel(float before, float after) {
    return std::clamp((before - after) * 0.5f * 3.0f + 0.5f, 0.0f, 1.0f);
}
std::uint8_t Byte(float channel) {
    return std::uint8_t(channel * 255.0f + 0.5f);
}

constexpr int kRed = std::endian::native == std::endian::little ? 0 : 24;
constexpr int kGreen = std::endian::native == std::endian::little ? 8 : 16;
constexpr int kAlpha = std::endian::native == std::endian::little ? 24 : 0;

}  // namespace

RippleField::RippleField(int width, int height)
    : width_(std::max(width, 3)),
      height_(std::max(height, 3)),
      current_(std::size_t(width_) * height_, 0.0f),
      previous_(current_.size(), 0.0f) {}

void RippleField::Drop(int x, int y, int radius) {
    for (int j = -radius; j <= radius; ++j) {
        const int cy = y + j;
        if (cy <= 0 || cy >= height_ - 1) continue;
        for (int i = -radius; i <= radius; ++i) {
            const int cx = x + i;
            if (cx <= 0 || cx >= width_ - 1) continue;
            const float d = std::sqrt(float(i * i + j * j));
            if (d < radius)
                current_[std::size_t(cy) * width_ + cx] =
                    std::cos(d * std::numbers::pi_v<float> / float(radius));
        }
    }
}

void RippleField::Step(float decrement, std::uint8_t* rgba) {
    const int w = width_;
    const Floats quarter = Splat(0.25f), lo = Splat(-1.0f), hi = Splat(1.0f),
                 keep = Splat(decrement);
    for (int y = 1; y < height_ - 1; ++y) {
        const float* __restrict up = current_.data() + std::size_t(y - 1) * w;
        const float* __restrict mid = up + w;
        const float* __restrict down = mid + w;
        float* __restrict out = previous_.data() + std::size_t(y) * w;
        int x = 1;
        // The neighbours are summed in one fixed order, so every cell gets the same float as a
        // cell-by-cell loop would give it.
        for (; x + kLanes <= w - 1; x += kLanes) {
            const Floats sum = Load(mid + x - 1) + Load(mid + x + 1) + Load(up + x) +
                               Load(down + x) + Load(up + x - 1) + Load(up + x + 1) +
                               Load(down + x - 1) + Load(down + x + 1);
            const Floats v = Clamp(sum * quarter - Load(out + x), lo, hi);
            Store(out + x, v - v * keep);
        }
        for (; x < w - 1; ++x) {
            const float sum = mid[x - 1] + mid[x + 1] + up[x] + down[x] + up[x - 1] + up[x + 1] +
                              down[x - 1] + down[x + 1];
            const float v = std::clamp(sum * 0.25f - out[x], -1.0f, 1.0f);
            out[x] = v - v * decrement;
        }
        if (rgba && y >= 2) WriteRow(previous_.data(), y - 1, rgba);
    }
    current_.swap(previous_);
    if (rgba) WriteRow(current_.data(), height_ - 2, rgba);
}

void RippleField::WritePixels(std::uint8_t* rgba) const {
    for (int y = 1; y < height_ - 1; ++y) WriteRow(current_.data(), y, rgba);
}

void RippleField::WriteRow(const float* field, int y, std::uint8_t* rgba) const {
    const int w = width_;
    const float* __restrict up = field + std::size_t(y - 1) * w;
    const float* __restrict mid = up + w;
    const float* __restrict down = mid + w;
    std::uint8_t* __restrict row = rgba + std::size_t(y) * w * 4;
    const Floats slope = Splat(1.5f), flat = Splat(0.5f), zero = Splat(0.0f), one = Splat(1.0f),
                 scale = Splat(255.0f);
    const Ints opaque = Ints{} + std::int32_t(0xFFu << kAlpha);
    int x = 1;
    for (; x + kLanes <= w - 1; x += kLanes) {
        const Floats red = Clamp((Load(mid + x - 1) - Load(mid + x + 1)) * slope + flat, zero, one);
        const Floats green = Clamp((Load(up + x) - Load(down + x)) * slope + flat, zero, one);
        const Ints r = __builtin_convertvector(red * scale + flat, Ints);
        const Ints g = __builtin_convertvector(green * scale + flat, Ints);
        const Ints pixel = (r << kRed) | (g << kGreen) | opaque;
        std::memcpy(row + std::size_t(x) * 4, &pixel, sizeof pixel);
    }
    for (; x < w - 1; ++x) {
        std::uint8_t* p = row + std::size_t(x) * 4;
        p[0] = Byte(Channel(mid[x - 1], mid[x + 1]));
        p[1] = Byte(Channel(up[x], down[x]));
        p[2] = 0;
        p[3] = 255;
    }
}

}  // namespace lantern
