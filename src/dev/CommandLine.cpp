// Command-line parsing with clear errors for unknown options and malformed values.
#include "dev/CommandLine.h"

#include <charconv>
#include <sstream>

#include "dev/Monkey.h"

namespace lantern {

namespace {

// Every option with its meaning, in the order of the usage line.
struct OptionHelp {
    // Printed as it stands, with its value names; Parse doesn't read it.
    const char* option;
    // May be of any length and needs no line breaks, as Help wraps it.
    const char* meaning;
};
// Serves the help text alone. A new option also needs its branch in CommandLine::Parse and its
// place in Usage, since nothing ties the three together.
constexpr OptionHelp kOptions[] = {
    {"--data-dir DIR",
     "where saves and settings live (default $XDG_DATA_HOME/lantern, else "
     "~/.local/share/lantern)"},
    {"--assets DIR",
     "the assets folder (default: assets beside the program, else ../share/lantern from the "
     "program's folder, else the folder the game was installed to)"},
    {"--windowed, --fullscreen",
     "screen mode for this run (otherwise the player's last choice, else the build's default)"},
    {"--headless", "no window, no audio device, simulated clock"},
    {"--renderer gl|null",
     "gl (the default) draws with OpenGL; null plays the same frames without a window or "
     "pictures, and so headless, for fast scripted runs (no --screenshot then)"},
    {"--size WxH", "the window (or headless picture) size for this run, e.g. 320x180"},
    {"--frames N", "stop after N frames"},
    {"--screenshot FILE.png", "write the last frame as a picture"},
    {"--scene NAME",
     "start in a scene instead of the logo (Logo, StartScene, GameScene, RenderTest)"},
    {"--map N[,x,y]", "start on map N, at x, y (without them where the map is entered)"},
    {"--puzzle N", "open puzzle N over the map of --map"},
    {"--switch N=0|1", "set a story switch first (repeatable)"},
    {"--item N", "put an item in the bag first (repeatable)"},
    {"--skip-tutorial", "put the first-play tutorial behind the player"},
    {"--script FILE", "play scripted input from FILE"},
    {"--monkey SECONDS[,SEED]",
     "play at random (taps, drags, keys, walks) for SECONDS of the game's clock (simulated when "
     "headless), the same play for the same SEED; a story block stuck for a minute ends the run "
     "with exit code 3"},
    {"--log FILE", "also write the debug log to FILE"},
    {"--stats FILE.json", "write the run's frame figures when it ends"},
    {"--end-state FILE",
     "write the map, the player's position, the switches that are on and the bag when the run "
     "ends"},
    {"--debug", "show the HUD's developer test controls"},
    {"--version", "print the version and the build's commit"},
    {"--help, -h", "print this help"},
};

// The number must fill the whole text: "12" and "-3" pass, while "", "+3", "12a" and a value
// beyond int fail.
bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// Ends without a line break, so whoever prints it adds one, as Help does.
const char* CommandLine::Usage() {
    return "usage: lantern [--data-dir DIR] [--assets DIR] [--windowed | --fullscreen]\n"
           "               [--headless] [--renderer gl|null] [--size WxH] [--frames N]\n"
           "               [--screenshot FILE.png] [--scene NAME] [--map N[,x,y]]\n"
           "               [--puzzle N] [--switch N=0|1]... [--item N]... [--skip-tutorial]\n"
           "               [--script FILE] [--monkey SECONDS[,SEED]] [--log FILE]\n"
           "               [--stats FILE.json] [--end-state FILE] [--debug] [--version]\n"
           "               [--help]";
}

// Builds one entry per option, the name on the left and the meaning wrapped in a column on the
// right.
std::string CommandLine::Help() {
    // Meanings wrap at word breaks to stay within 80 columns.
    constexpr std::size_t kColumn = 28, kWidth = 79;
    std::string text = std::string(Usage()) + "\n\noptions:\n";
    for (const OptionHelp& row : kOptions) {
        std::string line = "  " + std::string(row.option);
        // Pads the name to the meaning's column: "  --debug" is 9 characters long and gets 19
        // spaces. A name that reaches the column still gets one space, so the two never run
        // together.
        line.append(kColumn > line.size() + 1 ? kColumn - line.size() : 1, ' ');
        std::size_t lineStart = 0;
        std::string word;
        std::istringstream words(row.meaning);
        // The first word follows the padding directly, with no extra space and no wrapping,
        // however long it is.
        bool first = true;
        while (words >> word) {
            // Measures the current row only, with 1 for the space before the word. A row of 74
            // characters takes a word of 4 (79 in all), but a word of 5 would make 80 and moves to
            // the next row.
            if (!first && line.size() - lineStart + 1 + word.size() > kWidth) {
                line += "\n";
                // Taken after the line break and before the padding, so the indent counts towards
                // the width of the new row.
                lineStart = line.size();
                line.append(kColumn, ' ');
            } else if (!first) {
                line += ' ';
            }
            line += word;
            first = false;
        }
        text += line + "\n";
    }
    return text;
}

// Reads the arguments from left to right and stops at the first error, with its text in `error`.
// `args` must not hold the program's own name, which would be taken for an unknown option. A
// repeated option overwrites its earlier value, except --item and --switch, which collect.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args,
                                              std::string& error) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument, whatever it looks like, and moves `i` past it so the loop
        // doesn't read it as an option. `a` still refers to the option itself, which the messages
        // rely on.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Sets the error for a missing value through value() and for a malformed one itself, so
        // callers only have to return.
        auto number = [&](int& out) {
            std::string text;
            if (!value(text)) return false;
            if (!ParseInt(text, out)) {
                error = a + " needs a whole number, not '" + text + "'";
                return false;
            }
            return true;
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the line is still reported as
            // an error.
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--windowed") {
            // Shares its field with --fullscreen, so the later of the two counts.
            cl.fullscreen = false;
        } else if (a == "--fullscreen") {
            cl.fullscreen = true;
        } else if (a == "--debug") {
            cl.debug = true;
        } else if (a == "--skip-tutorial") {
            cl.skipTutorial = true;
        } else if (a == "--renderer") {
            if (!value(cl.renderer)) return std::nullopt;
            if (cl.renderer != "gl" && cl.renderer != "null") {
                error = "--renderer needs gl or null, not '" + cl.renderer + "'";
                return std::nullopt;
            }
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(cl.assetsDir)) return std::nullopt;
        } else if (a == "--frames") {
            if (!number(cl.frames)) return std::nullopt;
            // Zero is let through; only negative counts are refused.
            if (cl.frames < 0) {
                error = "--frames needs a number of 0 or more";
                return std::nullopt;
            }
        } else if (a == "--size") {
            std::string text;
            if (!value(text)) return std::nullopt;
            auto x = text.find('x');
            // The test for npos must come first, as the pieces are cut at `x`. "320x180" gives 320
            // and 180; "320x180x2" fails because "180x2" is not a whole number. The limits are
            // compared only once both numbers have been read.
            if (x == std::string::npos || !ParseInt(text.substr(0, x), cl.width) ||
                !ParseInt(text.substr(x + 1), cl.height) || cl.width < 64 || cl.height < 36 ||
                cl.width > 7680 || cl.height > 4320) {
                error = "--size needs WIDTHxHEIGHT between 64x36 and 7680x4320, not '" + text + "'";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            if (!value(cl.screenshot)) return std::nullopt;
        } else if (a == "--stats") {
            if (!value(cl.statsFile)) return std::nullopt;
        } else if (a == "--end-state") {
            if (!value(cl.endState)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(cl.scene)) return std::nullopt;
        } else if (a == "--map") {
            // Kept as text; its numbers are not checked here.
            if (!value(cl.map)) return std::nullopt;
        } else if (a == "--puzzle") {
            if (!number(cl.puzzle)) return std::nullopt;
        } else if (a == "--item") {
            int item = 0;
            if (!number(item)) return std::nullopt;
            cl.items.push_back(item);
        } else if (a == "--switch") {
            std::string text;
            if (!value(text)) return std::nullopt;
            auto eq = text.find('=');
            int n = 0;
            // Without a '=' the state stays empty and the check below refuses it. "12=1" adds
            // switch 12 as on, while "12=" and "12=true" are errors.
            std::string state = eq == std::string::npos ? "" : text.substr(eq + 1);
            if (eq == std::string::npos || !ParseInt(text.substr(0, eq), n) ||
                (state != "0" && state != "1")) {
                error = "--switch needs N=0 or N=1, not '" + text + "'";
                return std::nullopt;
            }
            cl.switches.emplace_back(n, state == "1");
        } else if (a == "--script") {
            if (!value(cl.script)) return std::nullopt;
        } else if (a == "--monkey") {
            std::string text;
            if (!value(text)) return std::nullopt;
            if (!Monkey::ParseOption(text, cl.monkeySeconds, cl.monkeySeed, cl.monkeySeeded)) {
                error = "--monkey needs SECONDS (more than 0) or SECONDS,SEED, not '" + text + "'";
                return std::nullopt;
            }
        } else if (a == "--log") {
            if (!value(cl.logFile)) return std::nullopt;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Tested after the loop because the two options may come in either order.
    if (cl.monkeySeconds > 0.0f && !cl.script.empty()) {
        error = "--monkey and --script cannot be used together";
        return std::nullopt;
    }
    // Also left until all arguments are read, so "--screenshot a.png --renderer null" is refused
    // just like the other order. The null renderer turns headless on even when --headless wasn't
    // given.
    if (cl.renderer == "null") {
        if (!cl.screenshot.empty()) {
            error = "--screenshot needs the gl renderer";
            return std::nullopt;
        }
        cl.headless = true;
    }
    return cl;
}

}  // namespace lantern
