// Command-line parsing with clear errors for unknown options and malformed values.
#include "core/CommandLine.h"

#include <charconv>

namespace lantern {

namespace {

// The whole text must be used up, so "12a" and "" fail, as do a leading plus, white space and
// values too large for int. After a failure `out` may already hold the leading digits, so callers
// must not use it.
bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: lantern [--data-dir DIR] [--assets DIR] [--windowed | --fullscreen] "
           "[--headless]\n"
           "               [--renderer gl|null] [--size WxH] [--frames N] [--screenshot FILE.png]\n"
           "               [--scene NAME] [--map N[,x,y]] [--puzzle N] [--switch N=0|1]...\n"
           "               [--item N]... [--skip-tutorial] [--script FILE] [--log FILE]\n"
           "               [--stats FILE.json] [--end-state FILE] [--debug] [--help]";
}

// Reads the arguments once from left to right. A repeated option overwrites its earlier value,
// except --item and --switch, which add to their lists. Each failure sets `error` and returns
// nothing; on success `error` is left as it was.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args,
                                              std::string& error) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument by advancing the loop's own index, so the loop does not read it
        // again as an option. It is taken whatever it looks like: "--log --debug" names the log
        // file "--debug".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto number = [&](int& out) {
            std::string text;
            if (!value(text)) return false;
            if (!ParseInt(text, out)) {
                // `a` is bound to the option's own element, so it still names the option after
                // `value` has moved the index on.
                error = a + " needs a whole number, not '" + text + "'";
                return false;
            }
            return true;
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a later malformed option still makes the whole parse
            // fail.
            cl.help = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--windowed") {
            // Shares one field with --fullscreen, so the later of the two wins.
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
            if (cl.frames < 0) {
                error = "--frames needs a number of 0 or more";
                return std::nullopt;
            }
        } else if (a == "--size") {
            std::string text;
            if (!value(text)) return std::nullopt;
            auto x = text.find('x');
            // The test for a missing 'x' must come first, since the cuts below rely on its
            // position. "1280x720" gives 1280 and 720; in "1280x720x2" the height text is "720x2",
            // which ParseInt refuses.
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
            // The text is stored as given; its form is not checked here.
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
            // The state is compared as text, so "3=1" gives switch 3 with true, while "3=01" and
            // "3=" are refused.
            std::string state = eq == std::string::npos ? "" : text.substr(eq + 1);
            if (eq == std::string::npos || !ParseInt(text.substr(0, eq), n) ||
                (state != "0" && state != "1")) {
                error = "--switch needs N=0 or N=1, not '" + text + "'";
                return std::nullopt;
            }
            cl.switches.emplace_back(n, state == "1");
        } else if (a == "--script") {
            if (!value(cl.script)) return std::nullopt;
        } else if (a == "--log") {
            if (!value(cl.logFile)) return std::nullopt;
        } else {
            // Arguments without dashes end here too, since there are no positional arguments.
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop so that the order of --renderer and --screenshot does not matter. The
    // null renderer also turns on headless, whether or not --headless was given.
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
