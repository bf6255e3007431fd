// Where the game's assets are when no --assets folder is given: in the build folder (an "assets"
// folder beside the program), in an installation (relative to the installed program, so a moved
// installation still finds them), else at the folder the build was configured to install to.
#pragma once

#include <string>

namespace lantern {

class AssetsDirectory {
public:
    // `overridePath` when it is not empty, as given. Otherwise the first folder holding
    // Scenes/build.json of: `programDir`/assets, `programDir`/`fromProgram` and `installed`
    // (normalised); when none does, `installed`, with a log line naming the folders looked in.
    static std::string Find(const std::string& overridePath, const std::string& fromProgram,
                            const std::string& installed,
                            const std::string& programDir = ProgramDirectory());
    // The folder of the running program, symbolic links resolved; empty when it cannot be told.
    static std::string ProgramDirectory();
};

}  // namespace lantern
