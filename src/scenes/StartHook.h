// What the logo and the start menu ask of a start given on the command line: whether they pass by
// themselves. The developer start lives in dev/, the layer above the scenes, and registers its
// answer here when the program starts; without it the menus are shown as usual.
#pragma once

namespace lantern {

class StartHook {
public:
    static void SetSkipMenus(bool (*skipMenus)()) { skipMenus_ = skipMenus; }
    // The logo and the start menu pass by themselves.
    static bool SkipMenus() { return skipMenus_ != nullptr && skipMenus_(); }

private:
    inline static bool (*skipMenus_)() = nullptr;
};

}  // namespace lantern
