// Scripted input for headless and windowed runs (--script FILE): a text file of one command a
// line, '#' starting a comment, played one command after another from the first frame on.
//
//   wait SECONDS            real seconds (the pause menu's time scale does not stop it)
//   wait-idle [SECONDS]     until no event, automatic sequence, dialog or scripted scene runs
//                           and a developer start is applied (for three frames in a row); fails
//                           after SECONDS (default 60)
//   tap X Y                 a tap at pixel X, Y of the 1920 x 1080 reference picture, origin top
//                           left as in a screenshot, scaled to the window
//   tap-world X Y           a tap at world point X, Y through the main camera
//   tap-object PATH         a tap at the centre of the object at PATH ("HUD/Main/UseButton"): a
//                           path from a root, else the last object whose path ends with PATH;
//                           waits up to 3 s for it to be shown
//   drag-world X1 Y1 X2 Y2  press at world point 1, move to world point 2 over a few frames, lift
//   drag-object FROM TO     the same from the centre of object FROM to the centre of object TO
//   drag-near PATH X1 Y1 X2 Y2  the same from the object's position moved by X1, Y1 (world units)
//                           to its position moved by X2, Y2: a swipe on a piece
//   key NAME                press and release a key (Space, Escape, Return, Tab, A, D, E, Left,
//                           Right, PadA, PadStart, ...)
//   hold left|right         hold the walk button down (as its key does) ...
//   release left|right      ... and let it go
//   walk-to X [SECONDS]     hold the walk button towards world x X until the player is there or
//                           the game stops him (an event, a panel, a tutorial page); fails when
//                           he stops short for no such reason or the map changes (default 30 s)
//   cross left|right [S]    hold the walk button until the map changes, then wait until the
//                           arrival is over or holds on a dialog (default 30 s)
//   read [SECONDS]          tap through dialogs (Space) until no event runs or a choice waits
//                           (default 120 s)
//   choose TEXT             tap the shown dialog choice labelled TEXT
//   select-item N           open the bag if it is shut and tap the slot holding item N
//   assert-map N            the current map is N
//   assert-switch N 0|1     switch N has that state (never-set switches read 0; not recorded)
//   assert-item N           item N is in the bag
//   assert-no-item N        item N is not in the bag
//   assert-scene NAME       the active scene is NAME
//   assert-shown PATH       the object at PATH (as tap-object finds it) is shown ...
//   assert-hidden PATH      ... is missing or hidden
//   assert-position X Y [T] the player stands within T (default 0.1) of world point X, Y
//   screenshot FILE         writes the last frame as a PNG
//   log TEXT                writes TEXT to the debug log
//   include FILE            plays the commands of FILE (relative to this script's folder) here
//
// A failing command prints "script FILE:LINE: reason" and ends the run with exit code 3; the end
// of the script ends it with 0.
#pragma once

#include <functional>
#include <optional>
#include <set>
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
        WaitDelivered,
        Tap,
        TapWorld,
        TapObject,
        PressObject,
        DragWorld,
        DragObject,
        DragNear,
        Key,
        KeyDown,
        KeyUp,
        Hold,
        Release,
        WalkTo,
        Cross,
        Read,
        Choose,
        SelectItem,
        AssertMap,
        AssertSwitch,
        AssertItem,
        AssertNoItem,
        AssertScene,
        AssertShown,
        AssertHidden,
        AssertPosition,
        Screenshot,
        Log,
        Include,
    };
    Kind kind = Kind::Log;
    int line = 0;
    float seconds = 0.0f;   // Wait, PressObject's hold, and the timeout of WaitIdle, WaitDelivered,
                            // WalkTo, Cross, Read
    glm::vec2 point{0.0f};  // Tap, TapWorld, AssertPosition, DragWorld's start; WalkTo's x
    glm::vec2 to{0.0f};     // DragWorld's end; DragNear's start and end offsets are point, to
    float tolerance = 0.0f;  // AssertPosition
    int number = 0;          // AssertMap, AssertSwitch, AssertItem, AssertNoItem, SelectItem
    bool state = false;      // AssertSwitch
    bool right = false;      // Hold, Release, Cross
    lantern::Key key = lantern::Key::Space;
    std::string
        text;  // TapObject, PressObject, Choose, AssertScene, Screenshot, Log; DragObject's start
    std::string target;  // DragObject's end
    std::string source;  // the script file the command comes from (set by Load)
};

class ScriptRunner : public Component {
public:
    static constexpr float kDefaultIdleTimeout = 60.0f;
    static constexpr float kDefaultWalkTimeout = 30.0f;
    static constexpr float kDefaultReadTimeout = 120.0f;
    static constexpr float kDefaultTolerance = 0.1f;
    // How close walk-to brings the player, and how long he may stand still before it gives up.
    static constexpr float kArriveDistance = 0.1f;
    static constexpr float kStuckSeconds = 1.5f;
    // A walk the game has stopped (an event, a panel, a tutorial page) ends after this long.
    static constexpr float kHeldSeconds = 0.3f;
    // How long tap-object waits for its object to be shown.
    static constexpr float kAppearSeconds = 3.0f;
    // Frames a drag takes between press and lift.
    static constexpr int kDragFrames = 12;
    // Space presses while reading: slower than the dialog's 0.2-s rule, so none is swallowed.
    static constexpr float kReadInterval = 0.25f;
    static constexpr int kIdleFrames = 3;
    static constexpr int kFailed = 3;
    static constexpr glm::vec2 kReference{1920.0f, 1080.0f};

    // The commands of a script, or nothing with "line N: reason" in `error`.
    static std::optional<std::vector<ScriptCommand>> Parse(const std::string& text,
                                                           std::string& error);
    // The text of a script file, or nothing when it cannot be read.
    using Reader = std::function<std::optional<std::string>(const std::string& path)>;
    // The commands of the script at `path` with its includes played in place (each command
    // knows its file), or nothing with "script FILE: line N: reason" or "cannot read the script
    // FILE" in `error`.
    static std::optional<std::vector<ScriptCommand>> Load(const std::string& path,
                                                          const Reader& read, std::string& error);
    static constexpr int kMaxIncludeDepth = 8;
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
    // "FILE:LINE" of the command playing now.
    std::string currentPlace() const { return placeFile_ + ":" + std::to_string(line_); }

    void OnDestroy() override;

    // A tap at a screen point (press and lift a frame apart), and a drag from one point to
    // another over kDragFrames: the pointer input a player's finger makes.
    static Task IETap(glm::vec2 screen);
    static Task IEDrag(glm::vec2 from, glm::vec2 to);

private:
    Task IEPlay();
    Task IERun(const ScriptCommand& command);
    // The object at `path` once it is shown (waiting up to kAppearSeconds), or none.
    Task IEAwaitShown(const std::string& path, GameObject*& object);
    Task IEWalkTo(const ScriptCommand& command);
    Task IECross(const ScriptCommand& command);
    Task IERead(const ScriptCommand& command);
    Task IEChoose(const ScriptCommand& command);
    Task IESelectItem(const ScriptCommand& command);
    // Until the game is idle for kIdleFrames frames (or, with `orDialog`, holds on a dialog).
    Task IEIdle(const ScriptCommand& command, float timeout, bool orDialog = false);
    Task IEDelivered(const ScriptCommand& c);
    void Walk(bool right, bool down);
    void Fail(const ScriptCommand& command, const std::string& reason);
    void Done();
    // The check of an assert command; the reason when it does not hold.
    std::optional<std::string> Check(const ScriptCommand& command) const;
    static bool IsIdle();
    // Something in the game has stopped the player: an event, a dialog, a page, a puzzle, the
    // pause menu, a tutorial page.
    static bool GameHoldsThePlayer();

    std::vector<ScriptCommand> commands_;
    std::string source_;
    std::string failure_;
    int line_ = 0;
    std::string placeFile_;
    bool running_ = false;
    bool finished_ = false;
    bool holdLeft_ = false;
    bool holdRight_ = false;
    // Keys put down by key-down and not yet let go: the end of the script lets them go.
    std::set<lantern::Key> keysHeld_;
};

}  // namespace lantern
