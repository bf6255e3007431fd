// The ripple step written the plain way, cell by cell: two [width][height] grids walked x outer and
// y inner, the eight neighbours read one at a time, and each cell's pixel written as soon as the
// cell is done. The water's own field (platform/render/RippleField) is measured against it and
// must give the same heights.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

namespace lantern::bench {

class RippleReference {
public:
    RippleReference(int width, int height)
        : width_(width), height_(height), a_(std::size_t(width) * height, 0.0f), b_(a_) {}

    float& A(int x, int y) { return a_[std::size_t(x) * height_ + y]; }
    float& B(int x, int y) { return b_[std::size_t(x) * height_ + y]; }

    void Drop(int x, int y, int radius) {
        for (int i = -radius; i <= radius; ++i)
            for (int j = -radius; j <= radius; ++j) {
                if (x + i <= 0 || x + i >= width_ - 1 || y + j <= 0 || y + j >= height_ - 1)
                    continue;
                const float d = std::sqrt(float(i * i + j * j));
                if (d < radius) A(x + i, y + j) = std::cos(d * std::numbers::pi_v<float> / radius);
            }
    }

    void Step(float decrement, std::uint8_t* rgba) {
        for (int x = 1; x < width_ - 1; ++x)
            for (int y = 1; y < height_ - 1; ++y) {
                float b = (A(x - 1, y) + A(x + 1, y) + A(x, y - 1) + A(x, y + 1) + A(x - 1, y - 1) +
                           A(x + 1, y - 1) + A(x - 1, y + 1) + A(x + 1, y + 1)) *
                              0.25f -
                          B(x, y);
                b = std::clamp(b, -1.0f, 1.0f);
                B(x, y) = b;
                std::uint8_t* p = rgba + (std::size_t(y) * width_ + x) * 4;
                p[0] = Byte((B(x - 1, y) - B(x + 1, y)) * 0.5f * 3.0f + 0.5f);
                p[1] = Byte((B(x, y - 1) - B(x, y + 1)) * 0.5f * 3.0f + 0.5f);
                p[2] = 0;
                p[3] = 255;
                B(x, y) = b - b * decrement;
            }
        std::swap(a_, b_);
    }

    // After a step, A is the current field.
    float Height(int x, int y) { return A(x, y); }

private:
    static std::uint8_t Byte(float channel) {
        return std::uint8_t(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
    }

    int width_, height_;
    std::vector<float> a_, b_;
};

}  // namespace lantern::bench
