// What the code of each written puzzle asks of the content and the assets: the switches it reads
// and sets, the dialog groups it plays, the items it gives and takes, the map it sends the player
// to, the puzzle it opens, the clips and pictures it loads. Each puzzle declares them beside its
// code (src/minigames/MiniGameN.facts.json, embedded at build time; the chapters' generators read
// the same files); a puzzle not written yet has none. The checker holds the content to them.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/ResManager.h"

namespace lantern::lint {

inline constexpr int kPuzzleCount = 43;

// A map change made by code, with where the player arrives.
struct FixedArrival {
    int map;
    float x, y;
    std::string when;  // "when it ends", "the start of chapter 2", ...
};

struct PuzzleFacts {
    int number = 0;
    bool written = false;  // it has a facts file
    std::vector<int> readsSwitches;
    std::vector<int> setsSwitches;  // on or off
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
    // Set on a puzzle written before the maps that open it ("awaitsContent": what it waits for,
    // "chapter 3's second half"): until then nothing opening it, and nothing setting the
    // switches it reads, is expected; once content opens it, the mark must go.
    std::string awaitsContent;
    std::vector<std::string> soundEffects;
    std::vector<std::string> music;
    std::vector<std::string> pageSprites;  // sprites of the "Page" atlas
};

// The text of one facts file as the build embeds it.
struct EmbeddedFacts {
    int number;
    const char* file;  // "MiniGame3.facts.json"
    const char* text;
};
const std::vector<EmbeddedFacts>& EmbeddedPuzzleFacts();

// Reads one facts file. Faults (not JSON, a field of the wrong form, a name in "reads", "sets",
// "awaits", "plays", "gives" or "takes" that its table does not name) are added to `faults`; what
// could be read is kept.
PuzzleFacts ParsePuzzleFacts(int number, std::string_view text, std::vector<std::string>& faults);

// The facts of puzzle `number` (1 to 43); empty (`written` false) for a puzzle without a file.
const PuzzleFacts& Puzzle(int number);

// For the checker's own tests: one puzzle's facts (`replacement.number`) replaced while it lives.
class PuzzleFactsOverride {
public:
    explicit PuzzleFactsOverride(PuzzleFacts replacement);
    ~PuzzleFactsOverride();
    PuzzleFactsOverride(const PuzzleFactsOverride&) = delete;
    PuzzleFactsOverride& operator=(const PuzzleFactsOverride&) = delete;

private:
    PuzzleFacts saved_;
};

// The faults of the embedded facts files: puzzle number -> message.
const std::vector<std::pair<int, std::string>>& PuzzleFactsFaults();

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
// The one switch a new game starts with on.
inline constexpr int kNewGameSwitch = 1;
inline constexpr int kNewGamePuzzle = 6;
inline constexpr int kCaughtPuzzle = 7;

}  // namespace lantern::lint
