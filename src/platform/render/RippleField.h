// A height-field ripple on a grid of cells: drops raise rings that spread to the eight neighbours
// of every cell, lose a fraction of their height each step and die at the border, which stays flat.
// The field also writes the normal-offset picture a water shader reads (red from the slope along
// x, green along y). Pure arithmetic, no thread and no texture: the water components run it.
#pragma once

#include <cstdint>
#include <vector>

namespace lantern {

class RippleField {
public:
    RippleField(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Sets the heights of the cells within `radius` of (x, y) to a cosine bump: 1 at the centre,
    // near -1 at the rim. Cells outside the grid or on its border are left alone.
    void Drop(int x, int y, int radius);
    // One step of the wave: every inner cell takes a quarter of the sum of its eight neighbours
    // minus its height of the step before, clamped to [-1, 1], then loses `decrement` of it; and
    // the picture of the new heights is written to `rgba` when it is given (width × height × 4
    // bytes, row-major, RGBA; the border's pixels are not written).
    void Step(float decrement, std::uint8_t* rgba = nullptr);
    // Writes the picture of the current heights, as Step does.
    void WritePixels(std::uint8_t* rgba) const;

    // The current height of a cell (row-major: index y × width + x).
    float Height(int x, int y) const { return current_[std::size_t(y) * width_ + x]; }
    const std::vector<float>& heights() const { return current_; }

private:
    void WriteRow(const float* field, int y, std::uint8_t* rgba) const;

    int width_, height_;
    std::vector<float> current_, previous_;
};

}  // namespace lantern
