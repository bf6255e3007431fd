// The per-user cache folder, for files the game can always make again (rasterised pictures):
// $LANTERN_CACHE_DIR when set, else $XDG_CACHE_HOME/lantern (when set to an absolute path), else
// $HOME/.cache/lantern. A run with its own data folder keeps its cache beside its data instead, so
// scripted and test runs leave the player's cache alone.
//
// Until Init is called there is no cache folder (Path() is empty): in-process tests and tools
// never write one unless they ask for it. Safe to call from any thread after Init.
#pragma once

#include <string>

namespace lantern {

class CacheDirectory {
public:
    // Chooses the folder: `overridePath` when not empty (after $LANTERN_CACHE_DIR), else the
    // per-user default. Nothing is created until something is written there.
    static void Init(const std::string& overridePath = "");
    // Sets the folder as it is (tests); empty turns the cache off.
    static void Set(const std::string& path);
    // The folder, absolute; empty when there is none.
    static std::string Path();
};

}  // namespace lantern
