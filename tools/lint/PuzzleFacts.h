// What the code of each of the 43 puzzles asks of the content and the assets: the dialog groups it
// plays, the items it gives and takes, the map it sends the player to, the puzzle it opens, the
// clips and pictures it loads. The checker holds the content to these numbers.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/ResManager.h"

namespace lantern::lint {

inline constexpr int kPuzzleCount = 43;

// A map change made by code, with where the player arrives.
struct FixedArrival {
    int map;
    float x, y;
    const char* when;  // "when it ends", "the start of chapter 2", ...
};

struct PuzzleFacts {
    int number = 0;
    // Groups the puzzle waits for or gives an end action to: they must be dialog-panel groups,
    // since a speech bubble or a sound cue ends at once and never runs an end action.
    std::vector<int> awaitedGroups;
    // Other groups it plays (hints): any kind will do, but they must exist.
    std::vector<int> otherGroups;
    std::vector<int> givesItems;
    std::vector<int> takesItems;
    std::optional<FixedArrival> arrival;
    int opensPuzzle = 0;  // puzzle 14 opens puzzle 15
    bool showsChapterPanel = false;
    std::vector<const char*> soundEffects;
    std::vector<const char*> music;
    std::vector<const char*> pageSprites;  // sprites of the "Page" atlas
};

// The facts of puzzle `number` (1 to 43).
const PuzzleFacts& Puzzle(int number);

// The template of puzzle `number`: "MiniGame/MiniGame" + number.
std::string PuzzleTemplate(int number);

// Puzzles the content opens (a map object's or automatic event's `miniGame`), those the code then
// opens because of it (the enemy's state 1 opens 7; 14 opens 15) and 6, which every new game opens.
std::set<int> OpenedPuzzles(const ResManager& content);

// Puzzles a map object or an automatic event names in its `miniGame` (only 1 to 43).
std::set<int> PuzzlesOpenedByContent(const ResManager& content);

// Whether some automatic event starts the enemy in state 1 (`PlotKill`), which opens puzzle 7.
bool StartsPlotKill(const ResManager& content);

// Sounds, music and templates the rest of the game's code always uses.
inline constexpr const char* kMenuMusic = "主界面";
inline constexpr const char* kFootstepSound = "walk";
inline constexpr const char* kNewItemSound = "道具1";
inline constexpr const char* kEnemySound = "蜘蛛出现";
// The group shown when the player pushes against a map edge with no neighbour.
inline constexpr int kDeadEndGroup = -1;
inline constexpr int kFirstMap = 1;
inline constexpr int kNewGamePuzzle = 6;
inline constexpr int kCaughtPuzzle = 7;

}  // namespace lantern::lint
