// The water's ripple field: drops, the step's spreading, damping and border, and the picture of
// slopes it writes for the water shader; and that its vector step gives the plain loop's heights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "../bench/RippleReference.h"
#include "platform/render/RippleField.h"

namespace lantern {
namespace {

// The share of its height a cell loses in a step: 0.07 keeps 0.93 of it.
constexpr float kDecrement = 0.07f;

// Clamps, then rounds to the nearest byte by adding a half before the cut. A channel of 0.5 gives
// 127.5 + 0.5 = 128, the grey of a flat surface, and 1.0 gives 255.5, cut to 255.
std::uint8_t Byte(float channel) {
    return std::uint8_t(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Squares the heights so that troughs count like crests instead of cancelling them, and adds in
// double so small late heights are not lost in the sum.
double Energy(const RippleField& field) {
    double sum = 0.0;
    for (float h : field.heights()) sum += double(h) * h;
    return sum;
}

TEST(RippleFieldTest, AStillSurfaceIsFlatGreyInsideItsUntouchedBorder) {
    RippleField field(20, 12);
    // Zeroed beforehand, so a border pixel that still reads 0, 0, 0, 0 was left alone by the step;
    // inner pixels get an opaque 255 in alpha.
    std::vector<std::uint8_t> pixels(20 * 12 * 4, 0);
    field.Step(kDecrement, pixels.data());
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            const std::uint8_t* p = &pixels[(y * 20 + x) * 4];
            const bool border = x == 0 || y == 0 || x == 19 || y == 11;
            const std::vector<std::uint8_t> want =
                border ? std::vector<std::uint8_t>{0, 0, 0, 0}
                       : std::vector<std::uint8_t>{128, 128, 0, 255};
            EXPECT_EQ(std::vector<std::uint8_t>(p, p + 4), want) << x << "," << y;
        }
}

TEST(RippleFieldTest, ADropIsACosineBumpWithinItsRadius) {
    RippleField field(32, 32);
    field.Drop(10, 12, 4);
    // The bump is cos(π · d / radius): 1 at the centre, 0 at d = 2 and about -0.71 at d = 3 for a
    // radius of 4.
    EXPECT_FLOAT_EQ(field.Height(10, 12), 1.0f);
    EXPECT_NEAR(field.Height(12, 12), 0.0f, 1e-6);  // half the radius: a quarter of a turn
    EXPECT_NEAR(field.Height(13, 12), std::cos(3.0f * 3.14159265f / 4.0f), 1e-6);
    EXPECT_EQ(field.Height(14, 12), 0.0f);  // on the radius: left alone
    // The cell is 3 across and 3 down from the centre, so d = √18, beyond the radius although both
    // offsets are inside it.
    EXPECT_EQ(field.Height(13, 15), 0.0f);  // d = 4.24
}

TEST(RippleFieldTest, ADropSpreadsTheSameWayInEveryDirection) {
    RippleField field(64, 64);
    field.Drop(32, 32, 4);
    for (int step = 0; step < 12; ++step) field.Step(kDecrement);
    float reach = 0.0f;
    for (int j = -14; j <= 14; ++j)
        for (int i = -14; i <= 14; ++i) {
            const float h = field.Height(32 + i, 32 + j);
            // The comparison becomes 1 or 0, so cells nearer than 10 columns add nothing and reach
            // measures the far rings alone.
            reach = std::max(reach, std::abs(h) * float(std::abs(i) >= 10));
            // Mirrors across both axes, through the centre and across both diagonals. As the loops
            // visit the whole window, the quarter turns follow from these: a swap followed by a
            // mirror is a turn.
            for (auto [u, v] : {std::pair{-i, j}, {i, -j}, {-i, -j}, {j, i}, {-j, -i}})
                EXPECT_NEAR(field.Height(32 + u, 32 + v), h, 1e-5) << i << "," << j;
        }
    EXPECT_GT(reach, 0.01f) << "the rings have not travelled";
}

// Each step keeps 1 - decrement of every cell's new height: one step from a drop is the
// undamped step scaled by it.
TEST(RippleFieldTest, EachStepTakesItsDampingFromEveryCell) {
    for (float decrement : {0.07f, 0.25f, 1.0f}) {
        RippleField damped(24, 24), free(24, 24);
        damped.Drop(12, 12, 4);
        free.Drop(12, 12, 4);
        // Both fields start from the same drop, so after one step they differ by the damping
        // factor alone. A decrement of 0.25 must leave 0.75 of the free height, and 1.0 a flat
        // surface.
        damped.Step(decrement);
        free.Step(0.0f);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                EXPECT_NEAR(damped.Height(x, y), free.Height(x, y) * (1.0f - decrement), 1e-6)
                    << decrement << " at " << x << "," << y;
    }
}

TEST(RippleFieldTest, TheRingsDieAwayWithDampingAndNotWithout) {
    RippleField damped(64, 64), free(64, 64);
    damped.Drop(30, 28, 4);
    free.Drop(30, 28, 4);
    // The two fields hold the same drop at this point, so one starting energy serves for both
    // comparisons.
    const double start = Energy(damped);
    for (int step = 0; step < 200; ++step) {
        damped.Step(kDecrement);
        free.Step(0.0f);
    }
    EXPECT_LT(Energy(damped), start * 1e-3);
    EXPECT_GT(Energy(free), start * 0.1);
}

TEST(RippleFieldTest, TheBorderStaysFlatAndItsPixelsUnwritten) {
    constexpr int w = 19, h = 11;
    RippleField field(w, h);
    // Drops on a corner, beside one, against the right side, on the bottom row and wholly outside
    // the grid: the part that falls on the border or beyond must be clipped.
    for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {w - 1, 5}, {9, h - 1}, {-30, -30}, {400, 5}})
        field.Drop(x, y, 4);
    // A filler that differs from the clear, grey and opaque bytes a step writes, so a touched
    // border pixel would show.
    std::vector<std::uint8_t> pixels(w * h * 4, 0x11);
    for (int step = 0; step < 40; ++step) field.Step(kDecrement, pixels.data());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x != 0 && y != 0 && x != w - 1 && y != h - 1) continue;
            EXPECT_EQ(field.Height(x, y), 0.0f) << x << "," << y;
            for (int c = 0; c < 4; ++c) EXPECT_EQ(pixels[(y * w + x) * 4 + c], 0x11);
        }
    // The cell next to the corner did move, so the flat border is not the result of drops that
    // missed the field.
    EXPECT_NE(field.Height(1, 1), 0.0f);
}

TEST(RippleFieldTest, ThePictureIsTheSlopesOfTheNewHeights) {
    constexpr int w = 37, h = 29;  // not a whole number of vector lanes wide
    RippleField field(w, h);
    field.Drop(18, 14, 4);
    // A second drop of another radius, off the centre, breaks the symmetry; otherwise swapped or
    // mirrored slopes could look right.
    field.Drop(5, 20, 3);
    std::vector<std::uint8_t> stepped(w * h * 4, 0), written(w * h * 4, 0);
    // The steps overwrite one buffer, which ends up holding the ninth picture. WritePixels then
    // draws the same heights without stepping, so the two buffers must agree byte for byte.
    for (int step = 0; step < 9; ++step) field.Step(kDecrement, stepped.data());
    field.WritePixels(written.data());
    EXPECT_EQ(stepped, written);
    int sloped = 0;
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            const std::uint8_t* p = &stepped[(y * w + x) * 4];
            // Left minus right, scaled by 1.5 around the middle grey: a difference of 0.2 gives
            // 0.8, or byte 204, and differences past a third either way are clamped. Green does
            // the same with the cell above minus the cell below.
            const std::uint8_t red =
                Byte((field.Height(x - 1, y) - field.Height(x + 1, y)) * 1.5f + 0.5f);
            const std::uint8_t green =
                Byte((field.Height(x, y - 1) - field.Height(x, y + 1)) * 1.5f + 0.5f);
            EXPECT_EQ(p[0], red) << x << "," << y;
            EXPECT_EQ(p[1], green) << x << "," << y;
            EXPECT_EQ(p[2], 0);
            EXPECT_EQ(p[3], 255);
            // Counts the inner pixels that are not flat grey, of 35 × 27 = 945, so that a picture
            // without ripples cannot pass.
            sloped += red != 128 || green != 128;
        }
    EXPECT_GT(sloped, 100);
}

// The vector step must be the plain cell-by-cell loop's arithmetic, on grids that fill the vector
// lanes exactly and on ones that leave a tail.
TEST(RippleFieldTest, GivesThePlainLoopsHeights) {
    // The 3 × 3 grid has a single inner cell, the least a field can step.
    for (auto [w, h] : {std::pair{256, 256}, {13, 9}, {3, 3}, {41, 70}}) {
        RippleField field(w, h);
        bench::RippleReference plain(w, h);
        std::vector<std::uint8_t> pixels(std::size_t(w) * h * 4);
        for (int step = 0; step < 80; ++step) {
            // Drops fall at steps 0 and 40, the second on water already moving. The spot scales
            // with the grid: (115, 102) on 256 × 256 and (1, 1), the one inner cell, on 3 × 3.
            if (step % 40 == 0) {
                field.Drop(w * 45 / 100, h * 40 / 100, 4);
                plain.Drop(w * 45 / 100, h * 40 / 100, 4);
            }
            field.Step(kDecrement, pixels.data());
            plain.Step(kDecrement, pixels.data());
        }
        float worst = 0.0f;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                worst = std::max(worst, std::abs(field.Height(x, y) - plain.Height(x, y)));
        // Leaves room for rounding in the last digits but for no difference in the arithmetic; 80
        // steps would let one build up.
        EXPECT_LE(worst, 1e-6f) << w << " x " << h;
    }
}

}  // namespace
}  // namespace lantern
