// A piece that steps along a straight track of stops and turns back at either end, as a bar pushed
// one notch per click: which stop it stands at after a count of steps from the first stop.
#pragma once

namespace lantern {

class BackAndForth {
public:
    // A track of `stops` stops (at least 1).
    explicit BackAndForth(int stops);

    // The stop (0 to stops - 1) after `count` steps from stop 0: out to the last stop and back,
    // again and again. A negative count walks the same path backwards.
    int StopAfter(int count) const;
    // Steps in one trip out and back.
    int Period() const { return period_; }

private:
    int stops_;
    int period_;
};

}  // namespace lantern
