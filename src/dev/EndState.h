// The state a run ends in, as text: the map, the player's position, the switches that are on and
// the bag. Two runs of the same script (say with and without pictures) that end in the same
// state write the same text, so a plain comparison of the files tells whether they agree.
#pragma once

#include <string>

namespace lantern {

class EndState {
public:
    // The state of the running game; lines that cannot be known (no map, no player) say so.
    static std::string Describe();
    // Writes Describe() to `path`; false when the file cannot be written.
    static bool Write(const std::string& path);
};

}  // namespace lantern
