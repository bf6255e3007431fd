// What the build itself knows: its version, the commit it was built from, and where an
// installation keeps the assets. Defined in a file the build writes (cmake/BuildInfo.cpp.in).
#pragma once

namespace lantern::buildinfo {

extern const char* const kVersion;
// The commit's short hash, with "-dirty" when the tree had changes; "unknown" outside git.
extern const char* const kCommit;
// The installed assets folder relative to the installed program's folder ("../share/lantern").
extern const char* const kAssetsFromProgram;
// The installed assets folder as configured (the prefix given to CMake).
extern const char* const kInstalledAssets;

}  // namespace lantern::buildinfo
