// Reading and playing input scripts.
#include "dev/ScriptRunner.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>

#include "core/GameManager.h"
#include "dev/DeveloperStart.h"
#include "events/EventManager.h"
#include "minigames/MiniGamePanel.h"
#include "minigames/SceneKit.h"
#include "panels/DialogPanel.h"
#include "panels/GuidePanel.h"
#include "panels/ItemPanel.h"
#include "panels/UIManager.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/RewardedVideoService.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "state/DataManager.h"
#include "world/PlayerController.h"
#include "world/SetMapData.h"

namespace lantern {

namespace {

using Kind = ScriptCommand::Kind;

// The cast to unsigned char matters: std::tolower is undefined for most negative values, which the
// bytes of non-ASCII text can be.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// '\r' is stripped too, so a script with Windows line ends parses the same. A blank text must
// return early, as substr() would throw for npos.
std::string Trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    std::size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The words of a line up to a word that starts a comment.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) {
        // A '#' starts a comment only at the beginning of a word: "wait 2 # pause" yields "wait"
        // and "2", while "a#b" stays one word.
        if (w[0] == '#') break;
        words.push_back(w);
    }
    return words;
}

// The whole text must be a finite number: "1.5s" fails at the 's', and "inf" or "nan", which
// from_chars accepts, fail the last test. `out` may have been written even when false is returned.
bool ToFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ToInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The path of an object from its root, split into names.
std::vector<std::string> PathOf(const GameObject* object) {
    std::vector<std::string> names;
    for (const GameObject* o = object; o; o = o->parent()) names.push_back(o->name());
    std::reverse(names.begin(), names.end());
    return names;
}

// Compares from the last name backwards: {"Canvas", "Panel", "Ok"} ends with {"Panel", "Ok"}. The
// size test comes first because std::equal takes its length from `tail` and would run off a
// shorter path.
bool EndsWith(const std::vector<std::string>& path, const std::vector<std::string>& tail) {
    if (tail.size() > path.size()) return false;
    return std::equal(tail.rbegin(), tail.rend(), path.rbegin());
}

// Empty names are dropped, so "/A//B/" gives A and B, and an empty path or "/" gives an empty
// list, which FindObject treats as no match. When no slash is left, slash - from is a huge length
// that substr() cuts to the rest of the text.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> names;
    std::size_t from = 0;
    while (from <= path.size()) {
        std::size_t slash = path.find('/', from);
        std::string name = path.substr(from, slash - from);
        if (!name.empty()) names.push_back(name);
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    return names;
}

// Parents come before their children and siblings in order, which FindObject relies on to prefer
// later objects. Objects being destroyed are skipped with everything below them. Hidden ones are
// visited, so a callback tests activeInHierarchy() itself when that matters.
void Visit(GameObject* object, const std::function<void(GameObject*)>& visit) {
    if (object->IsDestroyPending() || object->IsDestroyed()) return;
    visit(object);
    for (const auto& child : object->children()) Visit(child.get(), visit);
}

bool ScreenOfWorld(glm::vec3 world, glm::vec2& screen) {
    Camera* camera = Camera::main();
    if (!camera) return false;
    screen = camera->WorldToScreenPoint(world);
    return true;
}

// The dialog panel on the screen, or none.
DialogPanel* ShownDialog() {
    // The live count spares a walk over both scenes when no dialog exists. A live panel may still
    // be hidden, so the count alone does not tell what is on the screen.
    if (DialogPanel::LiveCount() == 0) return nullptr;
    SceneManager& scenes = Engine::Get().scenes();
    DialogPanel* found = nullptr;
    for (Scene* scene : {&scenes.active(), &scenes.persistent()})
        for (const auto& root : scene->roots())
            Visit(root.get(), [&](GameObject* o) {
                if (found || !o->activeInHierarchy()) return;
                found = o->GetComponent<DialogPanel>();
            });
    return found;
}

// Gives 0 when there is no map, so that callers can compare two moments by number alone. The
// assert-map check asks SetMapData itself to tell the two cases apart.
int MapNow() {
    SetMapData* map = SetMapData::Instance();
    return map ? map->currentMapIndex : 0;
}

// Why `object` (found at `path`) cannot be tapped, or nothing, with its screen point in `screen`.
std::optional<std::string> Unplaceable(GameObject* object, const std::string& path,
                                       glm::vec2& screen) {
    if (!object) return "no object '" + path + "'";
    if (!object->activeInHierarchy()) return "'" + path + "' is not shown";
    if (!ScriptRunner::ScreenPointOf(object, screen))
        return "'" + path + "' has no place on the screen";
    return std::nullopt;
}

std::string Number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

// Case does not matter, so "PadA" and "pada" are the same key, and two keys have a second name
// (esc, enter). An unknown name gives nothing, which Parse turns into an error before the script
// starts.
std::optional<Key> ScriptRunner::KeyNamed(const std::string& name) {
    static const std::pair<const char*, Key> kNames[] = {
        {"escape", Key::Escape},
        {"esc", Key::Escape},
        {"space", Key::Space},
        {"return", Key::Return},
        {"enter", Key::Return},
        {"tab", Key::Tab},
        {"backspace", Key::Backspace},
        {"a", Key::A},
        {"d", Key::D},
        {"e", Key::E},
        {"w", Key::W},
        {"s", Key::S},
        {"left", Key::Left},
        {"right", Key::Right},
        {"up", Key::Up},
        {"down", Key::Down},
        {"f1", Key::F1},
        {"f11", Key::F11},
        {"pada", Key::PadA},
        {"padb", Key::PadB},
        {"padx", Key::PadX},
        {"pady", Key::PadY},
        {"padstart", Key::PadStart},
        {"padback", Key::PadBack},
        {"padleft", Key::PadLeft},
        {"padright", Key::PadRight},
        {"padup", Key::PadUp},
        {"paddown", Key::PadDown},
    };
    const std::string lower = Lower(name);
    for (const auto& [n, key] : kNames)
        if (lower == n) return key;
    return std::nullopt;
}

// Checks the whole text before anything is played, so a mistyped command on the last line is
// reported at once. Each command carries its line number, counted over blank and comment lines
// too, so it matches what an editor shows. The first bad line ends the parse, and no partial list
// is returned.
std::optional<std::vector<ScriptCommand>> ScriptRunner::Parse(const std::string& text,
                                                              std::string& error) {
    std::vector<ScriptCommand> commands;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        const std::string line = Trim(raw);
        std::vector<std::string> w = Words(line);
        if (w.empty()) continue;
        ScriptCommand c;
        c.line = lineNumber;
        const std::string name = Lower(w[0]);
        const std::size_t args = w.size() - 1;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        };
        // This helper and the three after it set the kind, then check the words. The count test
        // comes first in each because w[1] and w[2] exist only when `args` says so. A kind set on
        // a bad line has no effect, as the command is then dropped.
        auto point = [&](Kind kind) {
            c.kind = kind;
            return args == 2 && ToFloat(w[1], c.point.x) && ToFloat(w[2], c.point.y);
        };
        auto whole = [&](Kind kind) {
            c.kind = kind;
            return args == 1 && ToInt(w[1], c.number);
        };
        auto word = [&](Kind kind) {
            c.kind = kind;
            if (args != 1) return false;
            c.text = w[1];
            return true;
        };
        auto side = [&](Kind kind) {
            c.kind = kind;
            if (args != 1) return false;
            const std::string s = Lower(w[1]);
            c.right = s == "right";
            return s == "left" || s == "right";
        };
        if (name == "wait") {
            c.kind = Kind::Wait;
            if (args != 1 || !ToFloat(w[1], c.seconds) || c.seconds < 0.0f)
                return fail("wait needs a number of seconds");
        } else if (name == "wait-idle") {
            c.kind = Kind::WaitIdle;
            // The default goes in first and is overwritten only when a timeout is given:
            // "wait-idle" alone keeps kDefaultIdleTimeout, "wait-idle 5" allows 5 s.
            // wait-delivered, walk-to, cross and read follow the same pattern.
            c.seconds = kDefaultIdleTimeout;
            if (args > 1 || (args == 1 && (!ToFloat(w[1], c.seconds) || c.seconds <= 0.0f)))
                return fail("wait-idle takes at most a timeout in seconds");
        } else if (name == "wait-delivered") {
            c.kind = Kind::WaitDelivered;
            c.seconds = kDefaultIdleTimeout;
            if (args > 1 || (args == 1 && (!ToFloat(w[1], c.seconds) || c.seconds <= 0.0f)))
                return fail("wait-delivered takes at most a timeout in seconds");
        } else if (name == "tap") {
            if (!point(Kind::Tap)) return fail("tap needs X Y");
        } else if (name == "tap-world") {
            if (!point(Kind::TapWorld)) return fail("tap-world needs X Y");
        } else if (name == "tap-object") {
            if (!word(Kind::TapObject)) return fail("tap-object needs a path");
        } else if (name == "press-object") {
            c.kind = Kind::PressObject;
            if (args != 2 || !ToFloat(w[2], c.seconds) || c.seconds < 0.0f)
                return fail("press-object needs a path and SECONDS");
            c.text = w[1];
        } else if (name == "drag-world") {
            c.kind = Kind::DragWorld;
            if (args != 4 || !ToFloat(w[1], c.point.x) || !ToFloat(w[2], c.point.y) ||
                !ToFloat(w[3], c.to.x) || !ToFloat(w[4], c.to.y))
                return fail("drag-world needs X1 Y1 X2 Y2");
        } else if (name == "drag-near") {
            c.kind = Kind::DragNear;
            if (args != 5 || !ToFloat(w[2], c.point.x) || !ToFloat(w[3], c.point.y) ||
                !ToFloat(w[4], c.to.x) || !ToFloat(w[5], c.to.y))
                return fail("drag-near needs PATH X1 Y1 X2 Y2");
            c.text = w[1];
        } else if (name == "drag-object") {
            c.kind = Kind::DragObject;
            if (args != 2) return fail("drag-object needs two object paths");
            c.text = w[1];
            c.target = w[2];
        } else if (name == "key" || name == "key-down" || name == "key-up") {
            c.kind = name == "key" ? Kind::Key : name == "key-down" ? Kind::KeyDown : Kind::KeyUp;
            if (args != 1) return fail(name + " needs a key name");
            auto key = KeyNamed(w[1]);
            if (!key) return fail("unknown key '" + w[1] + "'");
            c.key = *key;
        } else if (name == "hold") {
            if (!side(Kind::Hold)) return fail("hold needs left or right");
        } else if (name == "release") {
            if (!side(Kind::Release)) return fail("release needs left or right");
        } else if (name == "walk-to") {
            c.kind = Kind::WalkTo;
            c.seconds = kDefaultWalkTimeout;
            if (args < 1 || args > 2 || !ToFloat(w[1], c.point.x) ||
                (args == 2 && (!ToFloat(w[2], c.seconds) || c.seconds <= 0.0f)))
                return fail("walk-to needs X and at most a timeout in seconds");
        } else if (name == "cross") {
            c.kind = Kind::Cross;
            c.seconds = kDefaultWalkTimeout;
            const std::string s = args >= 1 ? Lower(w[1]) : "";
            c.right = s == "right";
            if (args < 1 || args > 2 || (s != "left" && s != "right") ||
                (args == 2 && (!ToFloat(w[2], c.seconds) || c.seconds <= 0.0f)))
                return fail("cross needs left or right and at most a timeout in seconds");
        } else if (name == "read") {
            c.kind = Kind::Read;
            c.seconds = kDefaultReadTimeout;
            if (args > 1 || (args == 1 && (!ToFloat(w[1], c.seconds) || c.seconds <= 0.0f)))
                return fail("read takes at most a timeout in seconds");
        } else if (name == "choose") {
            c.kind = Kind::Choose;
            // Taken from the line and not from the words, so a choice with spaces stays whole:
            // "choose Go home" looks for "Go home". The line is already trimmed, so the command
            // word starts at 0 and its length is where to cut. A later '#' becomes part of the
            // text.
            c.text = Trim(line.substr(w[0].size()));
            if (c.text.empty() || c.text[0] == '#') return fail("choose needs the choice's text");
        } else if (name == "select-item") {
            if (!whole(Kind::SelectItem)) return fail("select-item needs an item number");
        } else if (name == "assert-position") {
            c.kind = Kind::AssertPosition;
            c.tolerance = kDefaultTolerance;
            if (args < 2 || args > 3 || !ToFloat(w[1], c.point.x) || !ToFloat(w[2], c.point.y) ||
                (args == 3 && (!ToFloat(w[3], c.tolerance) || c.tolerance < 0.0f)))
                return fail("assert-position needs X Y and at most a tolerance");
        } else if (name == "assert-map") {
            if (!whole(Kind::AssertMap)) return fail("assert-map needs a map number");
        } else if (name == "assert-switch") {
            c.kind = Kind::AssertSwitch;
            // The state is compared as text, so only a plain 0 or 1 passes; "01" or "true" is an
            // error.
            if (args != 2 || !ToInt(w[1], c.number) || (w[2] != "0" && w[2] != "1"))
                return fail("assert-switch needs N 0 or N 1");
            c.state = w[2] == "1";
        } else if (name == "assert-item") {
            if (!whole(Kind::AssertItem)) return fail("assert-item needs an item number");
        } else if (name == "assert-no-item") {
            if (!whole(Kind::AssertNoItem)) return fail("assert-no-item needs an item number");
        } else if (name == "assert-scene") {
            if (!word(Kind::AssertScene)) return fail("assert-scene needs a scene name");
        } else if (name == "assert-shown") {
            if (!word(Kind::AssertShown)) return fail("assert-shown needs an object path");
        } else if (name == "assert-hidden") {
            if (!word(Kind::AssertHidden)) return fail("assert-hidden needs an object path");
        } else if (name == "screenshot") {
            if (!word(Kind::Screenshot)) return fail("screenshot needs a file name");
        } else if (name == "include") {
            if (!word(Kind::Include)) return fail("include needs a file name");
        } else if (name == "log") {
            c.kind = Kind::Log;
            // The whole rest of the line, '#' and all.
            c.text = Trim(line.substr(w[0].size()));
        } else {
            return fail("unknown command '" + w[0] + "'");
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

namespace {

// Reads one script and replaces each include with the commands of the included script, in place,
// so the caller gets one flat list in playing order. `depth` is 0 for the first script and grows
// by one per nesting. On failure `error` already names the script where it happened, and the outer
// levels pass it on unchanged.
std::optional<std::vector<ScriptCommand>> LoadFrom(const std::string& path,
                                                   const ScriptRunner::Reader& read,
                                                   std::string& error, int depth) {
    std::optional<std::string> text = read(path);
    if (!text) {
        error = "cannot read the script " + path;
        return std::nullopt;
    }
    auto parsed = ScriptRunner::Parse(*text, error);
    if (!parsed) {
        error = "script " + path + ": " + error;
        return std::nullopt;
    }
    const std::size_t slash = path.find_last_of('/');
    // The folder keeps its slash: "runs/a.txt" gives "runs/", so its "include b.txt" reads
    // "runs/b.txt". An include is looked up beside the script that names it, not beside the first
    // one; a path starting with '/' is used as it is.
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::vector<ScriptCommand> commands;
    for (ScriptCommand& c : *parsed) {
        c.source = path;
        if (c.kind != ScriptCommand::Kind::Include) {
            commands.push_back(std::move(c));
            continue;
        }
        // Without this limit a script that includes itself would recurse until the stack ran out.
        if (depth >= ScriptRunner::kMaxIncludeDepth) {
            error = "script " + path + ": line " + std::to_string(c.line) +
                    ": includes nested too deep (an include of itself?)";
            return std::nullopt;
        }
        const std::string included = !c.text.empty() && c.text[0] == '/' ? c.text : folder + c.text;
        auto inner = LoadFrom(included, read, error, depth + 1);
        if (!inner) return std::nullopt;
        for (ScriptCommand& i : *inner) commands.push_back(std::move(i));
    }
    return commands;
}

}  // namespace

std::optional<std::vector<ScriptCommand>> ScriptRunner::Load(const std::string& path,
                                                             const Reader& read,
                                                             std::string& error) {
    return LoadFrom(path, read, error, 0);
}

// Scales each axis on its own and turns y over: script points count y upwards from the bottom,
// screen points downwards from the top. So y 0 lands on screen.y, y kReference.y lands on 0, and
// half of each lands in the middle.
glm::vec2 ScriptRunner::ReferenceToScreen(glm::vec2 reference, glm::ivec2 screen) {
    return {reference.x * float(screen.x) / kReference.x,
            (kReference.y - reference.y) * float(screen.y) / kReference.y};
}

GameObject* ScriptRunner::FindObject(const std::string& path) {
    SceneManager& scenes = Engine::Get().scenes();
    // What Find() returns for the path wins, in the active scene first and then in the persistent
    // one, even over a shown object that matches only by the end of its path.
    for (Scene* scene : {&scenes.active(), &scenes.persistent()})
        if (GameObject* exact = scene->Find(path)) return exact;
    const std::vector<std::string> tail = SplitPath(path);
    if (tail.empty()) return nullptr;
    // Several matches: a shown object wins over a hidden one, and a later one (drawn on top) over
    // an earlier one.
    GameObject* best = nullptr;
    for (Scene* scene : {&scenes.active(), &scenes.persistent()})
        for (const auto& root : scene->roots())
            Visit(root.get(), [&](GameObject* o) {
                if (o->name() != tail.back() || !EndsWith(PathOf(o), tail)) return;
                // A hidden object does not replace a shown one. With matches in the order hidden
                // A, shown B, hidden C, shown D, `best` goes A, B, B, D.
                if (!best || o->activeInHierarchy() || !best->activeInHierarchy()) best = o;
            });
    return best;
}

// Tries the kinds of place in a fixed order: a UI rectangle, whose centre is used as a screen
// point directly, then the collider's centre, then the sprite's, and last the bare position. The
// last three need a main camera and give false without one. Whether the object is shown is not
// looked at; Unplaceable() tests that first.
bool ScriptRunner::ScreenPointOf(GameObject* object, glm::vec2& screen) {
    if (!object) return false;
    if (auto* rect = object->GetComponent<RectTransform>()) {
        screen = rect->screenRect().center();
        return true;
    }
    if (auto* collider = object->GetComponent<Collider2D>())
        return ScreenOfWorld(glm::vec3(collider->bounds().center(), 0.0f), screen);
    if (auto* sprite = object->GetComponent<SpriteRenderer>())
        return ScreenOfWorld(sprite->boundsCenter(), screen);
    return ScreenOfWorld(object->position(), screen);
}

// Clears what an earlier run left in failure_ and finished_, then starts IEPlay. IEPlay and the
// commands it runs hold references into commands_, so that list must stay untouched until Done().
void ScriptRunner::Play(std::vector<ScriptCommand> commands, std::string source) {
    commands_ = std::move(commands);
    source_ = std::move(source);
    placeFile_ = source_;
    failure_.clear();
    finished_ = false;
    running_ = true;
    StartCoroutine(IEPlay());
}

Task ScriptRunner::IEPlay() {
    for (const ScriptCommand& command : commands_) {
        line_ = command.line;
        placeFile_ = command.source.empty() ? source_ : command.source;
        co_await IERun(command);
        // The first failure ends the script, as later commands may count on what this one should
        // have done. Done() runs either way and releases the keys still held.
        if (failed()) break;
    }
    Done();
}

// Press and release fall in different frames, and one more frame passes after the release, so the
// game has had a frame to react before the next command looks at the effect. The move comes first
// so that the pointer is in place when it goes down.
Task ScriptRunner::IETap(glm::vec2 screen) {
    Input& input = Engine::Get().input();
    input.PointerMove(screen);
    input.PointerDown(screen);
    co_await NextFrame{};
    input.PointerUp(screen);
    co_await NextFrame{};
}

// Notes the key as held or free besides sending it, so Done() and OnDestroy() know what is left to
// release. The two sides are tracked apart, since a script may hold left and right together.
void ScriptRunner::Walk(bool right, bool down) {
    Engine::Get().input().Queue({down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp,
                                 {},
                                 right ? Key::Right : Key::Left});
    (right ? holdRight_ : holdLeft_) = down;
}

// Wants kIdleFrames calm frames in a row, so a short gap between two events does not pass for the
// end; one busy frame sets the count back to 0. With `orDialog` a dialog on the screen counts as
// calm too, though IsIdle() alone would call it busy. Success wins when the last calm frame and
// the timeout fall together.
Task ScriptRunner::IEIdle(const ScriptCommand& c, float timeout, bool orDialog) {
    Engine& engine = Engine::Get();
    int calm = 0;
    float waited = 0.0f;
    while (calm < kIdleFrames) {
        co_await NextFrame{};
        waited += engine.time().unscaledDeltaTime();
        calm = IsIdle() || (orDialog && ShownDialog()) ? calm + 1 : 0;
        if (calm < kIdleFrames && waited >= timeout) {
            Fail(c, "still busy after " + Number(timeout) + " s");
            co_return;
        }
    }
}

Task ScriptRunner::IEDelivered(const ScriptCommand& c) {
    // The video service reports from a thread of its own, which hands its events (the reward
    // after the video) to the main thread; a script's clock runs far ahead of that thread's on a
    // busy machine, so the script waits for the hand-over rather than for a time.
    Engine& engine = Engine::Get();
    int calm = 0;
    float waited = 0.0f;
    while (calm < kIdleFrames) {
        co_await NextFrame{};
        waited += engine.time().unscaledDeltaTime();
        // Both halves are needed: an event can have left the service and still be queued for the
        // main thread.
        const bool quiet =
            !RewardedVideoService::Get().Delivering() && engine.mainThread().Pending() == 0;
        calm = quiet ? calm + 1 : 0;
        if (calm < kIdleFrames && waited >= c.seconds) {
            Fail(c, "the video service still reports after " + Number(c.seconds) + " s");
            co_return;
        }
    }
}

// Broader than !IsIdle(): a guide page, an open page, a puzzle or the settings count as well, even
// while no event runs. IEWalkTo uses it to tell a stop made by the game from a player who is
// merely stuck.
bool ScriptRunner::GameHoldsThePlayer() {
    if (!IsIdle()) return true;
    if (GuidePanel* guide = GuidePanel::Instance(); guide && guide->AnyPageShown()) return true;
    UIManager* hud = UIManager::Instance();
    return hud && (hud->IsPageShown() || hud->IsMiniGameShown() || hud->IsSettingShown());
}

// Holds the walk key toward the target and watches the position each frame. The command succeeds
// on arrival, and also when the game itself stops the player on the way, so that a following
// `read` or `choose` can deal with it. It fails when the player vanishes, the map changes, the
// player gets stuck or time runs out. The early returns come before the key goes down, so they
// leave no key held.
Task ScriptRunner::IEWalkTo(const ScriptCommand& c) {
    Engine& engine = Engine::Get();
    PlayerController* player = PlayerController::Instance();
    if (!player) {
        Fail(c, "there is no player");
        co_return;
    }
    const int map = MapNow();
    const float target = c.point.x;
    const float start = player->gameObject()->position().x;
    if (std::abs(start - target) <= kArriveDistance) co_return;
    const bool right = target > start;
    Walk(right, true);
    float waited = 0.0f;
    float still = 0.0f;
    float last = start;
    std::string reason;
    for (;;) {
        co_await NextFrame{};
        // Fetched again after each frame, since the player may have been destroyed or replaced
        // while the coroutine was suspended.
        player = PlayerController::Instance();
        if (!player) {
            reason = "the player is gone";
            break;
        }
        const float x = player->gameObject()->position().x;
        // One-sided, so a long step past the target still counts as arrival. Walking right to 10
        // with an arrive distance of 0.1 would end at 9.9 and at 12 alike.
        if (right ? x >= target - kArriveDistance : x <= target + kArriveDistance) break;
        if (MapNow() != map) {
            reason = "the map changed to " + std::to_string(MapNow()) + " on the way";
            break;
        }
        const float dt = engine.time().unscaledDeltaTime();
        waited += dt;
        // Time without movement adds up, and a real step sets it back to 0. The small limit makes
        // tiny float changes count as standing still.
        still = std::abs(x - last) < 1e-4f ? still + dt : 0.0f;
        last = x;
        // Tested before the stuck case and leaves `reason` empty, so a stop made by the game ends
        // the walk without a failure.
        if (still >= kHeldSeconds && GameHoldsThePlayer()) break;
        if (still >= kStuckSeconds) {
            reason = "the player stopped at x " + Number(x) + " short of " + Number(target);
            break;
        }
        if (waited >= c.seconds) {
            reason = "not at x " + Number(target) + " after " + Number(c.seconds) + " s";
            break;
        }
    }
    // Each way out of the loop comes through here, so the key is released before a failure is
    // reported.
    Walk(right, false);
    co_await NextFrame{};
    if (!reason.empty()) Fail(c, reason);
}

// Walks until the map number differs from the one at the start. The settling afterwards gets the
// full timeout again, so "cross right 20" can take about 40 s before it fails.
Task ScriptRunner::IECross(const ScriptCommand& c) {
    Engine& engine = Engine::Get();
    const int map = MapNow();
    Walk(c.right, true);
    float waited = 0.0f;
    while (MapNow() == map && waited < c.seconds) {
        co_await NextFrame{};
        waited += engine.time().unscaledDeltaTime();
    }
    Walk(c.right, false);
    co_await NextFrame{};
    if (MapNow() == map) {
        Fail(c, "still on map " + std::to_string(map) + " after " + Number(c.seconds) + " s");
        co_return;
    }
    // The arrival is over when the story settles, or when it holds on a dialog for `read`.
    co_await IEIdle(c, c.seconds, true);
}

// Presses Space on the shown dialog at intervals of at least kReadInterval until the story is
// idle. It stops early, without failing, at a dialog that offers a choice, because the pick
// belongs to `choose`. Between two dialogs it keeps waiting: the idle count grows only while no
// dialog is alive.
Task ScriptRunner::IERead(const ScriptCommand& c) {
    Engine& engine = Engine::Get();
    int calm = 0;
    float waited = 0.0f;
    // Starts full, so the first dialog is answered in the frame it is seen and not one interval
    // later.
    float sinceTap = kReadInterval;
    for (;;) {
        co_await NextFrame{};
        const float dt = engine.time().unscaledDeltaTime();
        waited += dt;
        sinceTap += dt;
        DialogPanel* panel = ShownDialog();
        if (panel && panel->isShowOption) co_return;
        calm = IsIdle() ? calm + 1 : 0;
        if (calm >= kIdleFrames) co_return;
        if (waited >= c.seconds) {
            Fail(c, "still busy after " + Number(c.seconds) + " s");
            co_return;
        }
        if (panel && sinceTap >= kReadInterval) {
            sinceTap = 0.0f;
            engine.input().KeyDown(Key::Space);
            co_await NextFrame{};
            engine.input().KeyUp(Key::Space);
        }
    }
}

// Looks at the choices as they stand and does not wait for them, so a `read` or a wait normally
// goes before it. The label is the Text on a button's first child and must equal the wanted text
// exactly, case included. The labels passed over are collected for the failure message.
Task ScriptRunner::IEChoose(const ScriptCommand& c) {
    DialogPanel* panel = ShownDialog();
    GameObject* options = panel ? panel->optionsObj.get() : nullptr;
    if (!panel || !panel->isShowOption || !options) {
        Fail(c, "no choice is offered");
        co_return;
    }
    std::vector<std::string> offered;
    for (int i = 0; i < options->childCount(); ++i) {
        GameObject* button = options->GetChild(i);
        if (!button->activeInHierarchy() || button->childCount() == 0) continue;
        Text* label = button->GetChild(0)->GetComponent<Text>();
        if (!label) continue;
        if (label->text == c.text) {
            glm::vec2 screen;
            if (!ScreenPointOf(button, screen)) break;
            co_await IETap(screen);
            co_return;
        }
        offered.push_back("'" + label->text + "'");
    }
    std::string list;
    for (const std::string& o : offered) list += (list.empty() ? "" : ", ") + o;
    Fail(c, "no choice '" + c.text + "' (offered: " + (list.empty() ? "none" : list) + ")");
}

// Works through the bag's own buttons, as a player would. The slot number is the item's index in
// itemList, so empty places count: with {0, 7, 3}, item 3 sits in slot 2. If an item occurs twice,
// the first one is taken.
Task ScriptRunner::IESelectItem(const ScriptCommand& c) {
    ItemPanel* bag = ItemPanel::Current();
    if (!bag) {
        Fail(c, "there is no bag");
        co_return;
    }
    const auto at = std::find(bag->itemList.begin(), bag->itemList.end(), c.number);
    if (at == bag->itemList.end()) {
        Fail(c, "item " + std::to_string(c.number) + " is not in the bag");
        co_return;
    }
    const int slot = static_cast<int>(at - bag->itemList.begin());
    glm::vec2 screen;
    if (!bag->IsOpen()) {
        Button* open = bag->bagBtn.get();
        if (!open || !open->gameObject()->activeInHierarchy() ||
            !ScreenPointOf(open->gameObject(), screen)) {
            Fail(c, "the bag button is not shown");
            co_return;
        }
        co_await IETap(screen);
        // The bag slides out before its slots can be tapped.
        co_await WaitRealtime{0.6f};
        if (!bag->IsOpen()) {
            Fail(c, "the bag did not open");
            co_return;
        }
    }
    Toggle* toggle = bag->SlotToggle(slot);
    if (!toggle || !toggle->gameObject()->activeInHierarchy() ||
        !ScreenPointOf(toggle->gameObject(), screen)) {
        Fail(c, "slot " + std::to_string(slot) + " of the bag is not shown");
        co_return;
    }
    co_await IETap(screen);
    // The selection takes hold a moment after the tap.
    co_await WaitRealtime{0.2f};
}

// Moves in kDragFrames equal steps, one per frame, so code that follows the pointer sees motion
// and not a jump. With 4 steps from 0 to 100 the pointer would stand at 25, 50, 75 and 100; the
// last step reaches `to` before the release.
Task ScriptRunner::IEDrag(glm::vec2 from, glm::vec2 to) {
    Input& input = Engine::Get().input();
    input.PointerMove(from);
    input.PointerDown(from);
    co_await NextFrame{};
    for (int i = 1; i <= kDragFrames; ++i) {
        input.PointerMove(from + (to - from) * (float(i) / float(kDragFrames)));
        co_await NextFrame{};
    }
    input.PointerUp(to);
    co_await NextFrame{};
}

Task ScriptRunner::IEAwaitShown(const std::string& path, GameObject*& object) {
    // An object that is about to appear (a page shown once the player stands still) is waited
    // for a moment rather than failed at once.
    object = FindObject(path);
    float waited = 0.0f;
    // Ends as soon as the object is shown. After kAppearSeconds `object` may still be null or
    // hidden, so callers must check it, as Unplaceable() does.
    while ((!object || !object->activeInHierarchy()) && waited < kAppearSeconds) {
        co_await NextFrame{};
        waited += Engine::Get().time().unscaledDeltaTime();
        object = FindObject(path);
    }
}

// Idle means that no developer start is pending, no run or auto event is on, no scripted scene
// plays in the puzzle panel and no dialog is alive. A puzzle that is not scripted counts as idle,
// so a script can go on to tap its pieces.
bool ScriptRunner::IsIdle() {
    if (DeveloperStart::Busy()) return false;
    if (EventManager* events = EventManager::Current())
        if (events->isRunEvent || events->isRunAutoEvent) return false;
    if (MiniGamePanel* host = MiniGamePanel::Current())
        if (host->IsShown() && scene::IsScripted(host->miniGameIndex)) return false;
    return DialogPanel::LiveCount() == 0;
}

// Runs one command to its end. `c` is an element of commands_, so the reference stays valid across
// the waits. A failed command only records its reason through Fail(); IEPlay looks at it
// afterwards.
Task ScriptRunner::IERun(const ScriptCommand& c) {
    Engine& engine = Engine::Get();
    switch (c.kind) {
        case Kind::Wait:
            co_await WaitRealtime{c.seconds};
            break;
        case Kind::WaitIdle:
            co_await IEIdle(c, c.seconds);
            break;
        case Kind::WaitDelivered:
            co_await IEDelivered(c);
            break;
        case Kind::WalkTo:
            co_await IEWalkTo(c);
            break;
        case Kind::Cross:
            co_await IECross(c);
            break;
        case Kind::Read:
            co_await IERead(c);
            break;
        case Kind::Choose:
            co_await IEChoose(c);
            break;
        case Kind::SelectItem:
            co_await IESelectItem(c);
            break;
        case Kind::Tap:
            co_await IETap(ReferenceToScreen(c.point, engine.screenSize()));
            break;
        case Kind::TapWorld: {
            glm::vec2 screen;
            if (!ScreenOfWorld(glm::vec3(c.point, 0.0f), screen)) {
                Fail(c, "no camera to tap the world through");
                co_return;
            }
            co_await IETap(screen);
            break;
        }
        case Kind::TapObject: {
            GameObject* object = nullptr;
            co_await IEAwaitShown(c.text, object);
            glm::vec2 screen;
            if (auto reason = Unplaceable(object, c.text, screen))
                Fail(c, *reason);
            else
                co_await IETap(screen);
            break;
        }
        case Kind::PressObject: {
            GameObject* object = nullptr;
            co_await IEAwaitShown(c.text, object);
            glm::vec2 screen;
            if (auto reason = Unplaceable(object, c.text, screen)) {
                Fail(c, *reason);
                break;
            }
            Input& input = engine.input();
            input.PointerMove(screen);
            input.PointerDown(screen);
            co_await WaitRealtime{c.seconds};
            input.PointerUp(screen);
            co_await NextFrame{};
            break;
        }
        case Kind::DragWorld: {
            glm::vec2 from, to;
            if (!ScreenOfWorld(glm::vec3(c.point, 0.0f), from) ||
                !ScreenOfWorld(glm::vec3(c.to, 0.0f), to)) {
                Fail(c, "no camera to drag through");
                co_return;
            }
            co_await IEDrag(from, to);
            break;
        }
        case Kind::DragNear: {
            GameObject* object = nullptr;
            co_await IEAwaitShown(c.text, object);
            // Both points are offsets from the object's position in world units: with the object
            // at (10, 2), "drag-near P 0 0 3 1" drags from (10, 2) to (13, 3).
            glm::vec2 from, to;
            if (!object) {
                Fail(c, "no object '" + c.text + "' is shown");
            } else if (!ScreenOfWorld(object->position() + glm::vec3(c.point, 0.0f), from) ||
                       !ScreenOfWorld(object->position() + glm::vec3(c.to, 0.0f), to)) {
                Fail(c, "no camera to drag through");
            } else {
                co_await IEDrag(from, to);
            }
            break;
        }
        case Kind::DragObject: {
            GameObject* start = nullptr;
            GameObject* end = nullptr;
            co_await IEAwaitShown(c.text, start);
            co_await IEAwaitShown(c.target, end);
            glm::vec2 from, to;
            if (auto reason = Unplaceable(start, c.text, from))
                Fail(c, *reason);
            else if (auto why = Unplaceable(end, c.target, to))
                Fail(c, *why);
            else
                co_await IEDrag(from, to);
            break;
        }
        case Kind::Key:
            engine.input().KeyDown(c.key);
            co_await NextFrame{};
            engine.input().KeyUp(c.key);
            co_await NextFrame{};
            break;
        case Kind::KeyDown:
            engine.input().KeyDown(c.key);
            // Remembered so that Done() or OnDestroy() releases the key if the script ends without
            // its key-up.
            keysHeld_.insert(c.key);
            co_await NextFrame{};
            break;
        case Kind::KeyUp:
            engine.input().KeyUp(c.key);
            keysHeld_.erase(c.key);
            co_await NextFrame{};
            break;
        case Kind::Hold:
        case Kind::Release: {
            // The walk buttons follow their keys while these are held.
            Walk(c.right, c.kind == Kind::Hold);
            co_await NextFrame{};
            break;
        }
        case Kind::Screenshot: {
            RenderBackend* renderer = engine.renderer();
            if (!renderer || !renderer->SaveScreenshot(c.text))
                Fail(c, "screenshot not written: " + c.text);
            break;
        }
        case Kind::Log:
            Log::Write(c.text);
            break;
        default:
            if (auto reason = Check(c)) Fail(c, *reason);
            break;
    }
}

// Returns why the assertion does not hold, or nothing when it does. A missing map, player, bag or
// game state is a reason as well, so an assertion about one of them does not pass because its
// subject is absent.
std::optional<std::string> ScriptRunner::Check(const ScriptCommand& c) const {
    GameManager* gm = GameManager::Instance();
    const std::string n = std::to_string(c.number);
    switch (c.kind) {
        case Kind::AssertMap: {
            SetMapData* map = SetMapData::Instance();
            if (!map) return "no map is shown";
            if (map->currentMapIndex != c.number)
                return "the map is " + std::to_string(map->currentMapIndex) + ", not " + n;
            return std::nullopt;
        }
        case Kind::AssertSwitch: {
            if (!gm || !gm->dataManager) return "no game state";
            // Looked at without reading it, so the check does not add the switch to a save.
            const bool state = gm->dataManager->_switchList.Find(c.number).value_or(false);
            if (state != c.state)
                return "switch " + n + " is " + (state ? "1" : "0") + ", not " +
                       (c.state ? "1" : "0");
            return std::nullopt;
        }
        case Kind::AssertItem:
        case Kind::AssertNoItem: {
            ItemPanel* bag = ItemPanel::Current();
            if (!bag) return "there is no bag";
            const bool has = bag->HasItem(c.number);
            if (c.kind == Kind::AssertItem && !has) return "item " + n + " is not in the bag";
            if (c.kind == Kind::AssertNoItem && has) return "item " + n + " is in the bag";
            return std::nullopt;
        }
        case Kind::AssertPosition: {
            PlayerController* player = PlayerController::Instance();
            if (!player) return "there is no player";
            const glm::vec3 at = player->gameObject()->position();
            // Written as "not within" so a NaN position fails too.
            if (!(std::abs(at.x - c.point.x) <= c.tolerance) ||
                !(std::abs(at.y - c.point.y) <= c.tolerance))
                return "the player is at " + Number(at.x) + ", " + Number(at.y) + ", not " +
                       Number(c.point.x) + ", " + Number(c.point.y);
            return std::nullopt;
        }
        case Kind::AssertShown:
        case Kind::AssertHidden: {
            GameObject* object = FindObject(c.text);
            // An object that does not exist counts as hidden, so assert-hidden passes for it and
            // assert-shown fails.
            const bool shown = object && object->activeInHierarchy();
            if (c.kind == Kind::AssertShown && !shown) return "'" + c.text + "' is not shown";
            if (c.kind == Kind::AssertHidden && shown) return "'" + c.text + "' is shown";
            return std::nullopt;
        }
        case Kind::AssertScene: {
            const std::string& active = Engine::Get().scenes().active().name();
            if (active != c.text) return "the scene is " + active + ", not " + c.text;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// Only records and logs, so the caller must leave its command itself. The text reads like "script
// intro.txt:12: there is no player". The command's own script is named, and source_ only when the
// command carries none, as those straight from Parse() do.
void ScriptRunner::Fail(const ScriptCommand& c, const std::string& reason) {
    failure_ = "script " + (c.source.empty() ? source_ : c.source) + ":" + std::to_string(c.line) +
               ": " + reason;
    Log::Write(failure_);
}

// Ends the run after success and failure alike. Keys the script left down are released and their
// records cleared, so OnDestroy() finds nothing to release a second time. The quit comes last,
// when the runner's own state is already settled.
void ScriptRunner::Done() {
    running_ = false;
    finished_ = true;
    Input& input = Engine::Get().input();
    if (holdLeft_) input.KeyUp(Key::Left);
    if (holdRight_) input.KeyUp(Key::Right);
    holdLeft_ = holdRight_ = false;
    for (Key key : keysHeld_) input.KeyUp(key);
    keysHeld_.clear();
    if (quitWhenDone) Engine::Get().Quit();
}

// Covers a runner destroyed in mid-script, before Done() could run. The engine may be gone
// already, so Current() is tested before use.
void ScriptRunner::OnDestroy() {
    if (Engine* engine = Engine::Current()) {
        if (holdLeft_) engine->input().KeyUp(Key::Left);
        if (holdRight_) engine->input().KeyUp(Key::Right);
        for (Key key : keysHeld_) engine->input().KeyUp(key);
    }
}

LANTERN_COMPONENT(ScriptRunner)

}  // namespace lantern
