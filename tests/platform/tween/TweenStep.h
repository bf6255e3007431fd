// The frame length the tween and sequence tests step by.
#pragma once

namespace lantern::test {

// 1/64 s frames add up exactly in float and double, so timings can be compared exactly.
constexpr float kStep = 1.0f / 64.0f;

}  // namespace lantern::test
