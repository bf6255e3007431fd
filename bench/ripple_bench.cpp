// One step of the water's ripple on puzzle 29's 256 × 256 grid, the water's own row-wise vector
// step against the plain cell-by-cell loop, in the same run and on the same waves. The side-by-side
// figure alternates the two over the same steps and gives their ratio ("vector_to_plain": at most
// 0.25 is what the water is held to).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "RippleReference.h"
#include "platform/render/RippleField.h"

namespace lantern {
namespace {

constexpr int kSide = 256;
constexpr float kDecrement = 0.07f;

// Both fields get a drop every 50 steps, so rings run over the grid while it is measured.
void BM_RippleStepVector(benchmark::State& state) {
    RippleField field(kSide, kSide);
    std::vector<std::uint8_t> pixels(kSide * kSide * 4);
    int step = 0;
    for (auto _ : state) {
        if (step++ % 50 == 0) field.Drop(115, 102, 4);
        field.Step(kDecrement, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
}

void BM_RippleStepPlain(benchmark::State& state) {
    bench::RippleReference field(kSide, kSide);
    std::vector<std::uint8_t> pixels(kSide * kSide * 4);
    int step = 0;
    for (auto _ : state) {
        if (step++ % 50 == 0) field.Drop(115, 102, 4);
        field.Step(kDecrement, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
}

void BM_RippleSideBySide(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    RippleField vector(kSide, kSide);
    bench::RippleReference plain(kSide, kSide);
    std::vector<std::uint8_t> pixels(kSide * kSide * 4);
    Clock::duration vectorTime{}, plainTime{};
    std::int64_t steps = 0;
    for (auto _ : state) {
        if (steps % 50 == 0) {
            vector.Drop(115, 102, 4);
            plain.Drop(115, 102, 4);
        }
        const auto t0 = Clock::now();
        vector.Step(kDecrement, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
        const auto t1 = Clock::now();
        plain.Step(kDecrement, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
        const auto t2 = Clock::now();
        vectorTime += t1 - t0;
        plainTime += t2 - t1;
        ++steps;
    }
    const auto us = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / double(steps);
    };
    state.counters["vector_us"] = us(vectorTime);
    state.counters["plain_us"] = us(plainTime);
    state.counters["vector_to_plain"] = us(vectorTime) / us(plainTime);
}

BENCHMARK(BM_RippleStepVector)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RippleStepPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RippleSideBySide)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lantern

BENCHMARK_MAIN();
