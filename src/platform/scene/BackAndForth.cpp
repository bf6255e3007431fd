// A piece stepping to and fro along a track of stops (see BackAndForth.h).
#include "platform/scene/BackAndForth.h"

#include <algorithm>

namespace lantern {

BackAndForth::BackAndForth(int stops)
    : stops_(std::max(stops, 1)), period_(std::max(2 * (stops_ - 1), 1)) {}

int BackAndForth::StopAfter(int count) const {
    int phase = count % period_;
    if (phase < 0) phase += period_;
    return phase < stops_ ? phase : period_ - phase;
}

}  // namespace lantern
