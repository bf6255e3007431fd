// Scripted input for headless and windowed runs (--script FILE): a text file of one command a
// line, '#' starting a comment, played one command after another from the first frame on.
//
//   wait SECONDS            real seconds (the pause menu's time scale does not stop it)
//   wait-idle [SECONDS]     until no event, automatic sequence or dialog runs (for three frames
//                           in a row); fails after SECONDS (default 60)
//   tap X Y                 a tap at pixel X, Y of the 1920 x 1080 reference picture, origin top
//                           left as in a screenshot, scaled to the window
//   tap-world X Y           a tap at world point X, Y through the main camera
//   tap-object PATH         a tap at the centre of the object at PATH ("HUD/Main/UseButton"): a
//                           path from a root, else the last object whose path ends with PATH
//   key NAME                press and release a key (Space, Escape, Return, Tab, A, D, E, Left,
//                           Right, PadA, PadStart, ...)
//   hold left|right         hold the walk button down (as its key does) ...
//   release left|right      ... and let it go
//   assert-map N            the current map is N
//   assert-switch N 0|1     switch N has that state (never-set switches read 0; not recorded)
//   assert-item N           item N is in the bag
//   assert-no-item N        item N is not in the bag
//   assert-scene NAME       the active scene is NAME
//   screenshot FILE         writes the last frame as a PNG
//   log TEXT                writes TEXT to the debug log
//
// A failing command prints "script FILE:LINE: reason" and ends the run with exit code 3; the end
// of the script ends it with 0.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/co/Task.h"
#include "platform/input/Input.h"
#include "platform/scene/Component.h"

namespace lantern {

struct ScriptCommand {
    enum class Kind {
        Wait,
        WaitIdle,
        Tap,
        TapWorld,
        TapObject,
        Key,
        Hold,
        Release,
        AssertMap,
        AssertSwitch,
        AssertItem,
        AssertNoItem,
        AssertScene,
        Screenshot,
        Log,
    };
    Kind kind = Kind::Log;
    int line = 0;
    float seconds = 0.0f;   // Wait, WaitIdle (timeout)
    glm::vec2 point{0.0f};  // Tap, TapWorld
    int number = 0;         // AssertMap, AssertSwitch, AssertItem, AssertNoItem
    bool state = false;     // AssertSwitch
    bool right = false;     // Hold, Release
    lantern::Key key = lantern::Key::Space;
    std::string text;  // TapObject, AssertScene, Screenshot, Log
};

class ScriptRunner : public Component {
public:
    static constexpr float kDefaultIdleTimeout = 60.0f;
    static constexpr int kIdleFrames = 3;
    static constexpr int kFailed = 3;
    static constexpr glm::vec2 kReference{1920.0f, 1080.0f};

    // The commands of a script, or nothing with "line N: reason" in `error`.
    static std::optional<std::vector<ScriptCommand>> Parse(const std::string& text,
                                                           std::string& error);
    static std::optional<lantern::Key> KeyNamed(const std::string& name);
    // A point of the reference picture (origin top left) in screen pixels (origin bottom left).
    static glm::vec2 ReferenceToScreen(glm::vec2 reference, glm::ivec2 screen);
    // The object a tap-object path names (see the header comment), or none.
    static GameObject* FindObject(const std::string& path);
    // Where a tap on `object` lands, in screen pixels; false when it has no place on the screen.
    static bool ScreenPointOf(GameObject* object, glm::vec2& screen);

    // Plays `commands`; `source` names the script in failure messages.
    void Play(std::vector<ScriptCommand> commands, std::string source);

    // The run ends the program when the script is over (the program sets it).
    bool quitWhenDone = false;

    bool running() const { return running_; }
    bool finished() const { return finished_; }
    bool failed() const { return !failure_.empty(); }
    // "script FILE:LINE: reason" of the failure, empty while none.
    const std::string& failure() const { return failure_; }
    // The line of the command playing now (0 before the first).
    int currentLine() const { return line_; }

    void OnDestroy() override;

private:
    Task IEPlay();
    Task IERun(const ScriptCommand& command);
    Task IETap(glm::vec2 screen);
    void Fail(const ScriptCommand& command, const std::string& reason);
    void Done();
    // The check of an assert command; the reason when it does not hold.
    std::optional<std::string> Check(const ScriptCommand& command) const;
    static bool IsIdle();

    std::vector<ScriptCommand> commands_;
    std::string source_;
    std::string failure_;
    int line_ = 0;
    bool running_ = false;
    bool finished_ = false;
    bool holdLeft_ = false;
    bool holdRight_ = false;
};

}  // namespace lantern
