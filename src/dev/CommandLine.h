// The program's command-line options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lantern {

struct CommandLine {
    std::string dataDir;  // empty: the per-user default
    std::string assetsDir;
    bool headless = false;
    // "null" runs the whole game without a window or pictures (and so headless): scripted runs
    // then cost the game's logic only.
    std::string renderer = "gl";
    std::optional<bool> fullscreen;
    int frames = -1;  // -1: run until quit
    int width = 0;    // --size; 0: the build's window size
    int height = 0;
    std::string screenshot;
    std::string statsFile;  // --stats: frame figures of the run
    std::string endState;   // --end-state: the state the run ends in, as text
    std::string scene;
    std::string map;  // "N" or "N,x,y"
    int puzzle = 0;
    std::vector<std::pair<int, bool>> switches;
    std::vector<int> items;
    std::string script;
    float monkeySeconds = 0.0f;  // --monkey; 0: off
    std::uint32_t monkeySeed = 0;
    bool monkeySeeded = false;  // without a seed the run picks one and logs it
    std::string logFile;
    bool debug = false;
    bool skipTutorial = false;
    bool help = false;
    bool version = false;

    // Parses argv; on a bad option returns nothing and puts the reason in `error`.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args,
                                            std::string& error);
    static const char* Usage();
    // Usage() and a table of every option with its meaning: what --help prints (the manual page
    // is made from it).
    static std::string Help();
};

}  // namespace lantern
