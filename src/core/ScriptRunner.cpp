// Reading and playing input scripts.
#include "core/ScriptRunner.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>

#include "core/GameManager.h"
#include "events/EventManager.h"
#include "panels/DialogPanel.h"
#include "panels/ItemPanel.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"
#include "world/SetMapData.h"

namespace lantern {

namespace {

using Kind = ScriptCommand::Kind;

std::string Lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for bytes outside ASCII.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The '\r' is stripped because std::getline removes only the '\n', so a script with Windows line
// ends would otherwise carry it into the text of a log command.
std::string Trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r");
    // A blank line stops here; passing npos on to substr would throw.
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
        // Only a '#' at the start of a word begins a comment: "tap 10 20 # door" gives three
        // words, while "a#b" stays one word. A word read by >> is never empty, so w[0] exists.
        if (w[0] == '#') break;
        words.push_back(w);
    }
    return words;
}

// Accepts a number only when it fills the whole text, so "1.5s" and "" fail, and isfinite turns
// away the "inf" and "nan" that from_chars reads. `out` may already be changed when this returns
// false, so callers must drop it then.
bool ToFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// As strict as ToFloat: "12a", "+3" and a value too large for int all fail, while "-3" passes.
bool ToInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The path of an object from its root, split into names.
std::vector<std::string> PathOf(const GameObject* object) {
    std::vector<std::string> names;
    // Climbs from the object to its root, so the names come out leaf first and are reversed
    // afterwards.
    for (const GameObject* o = object; o; o = o->parent()) names.push_back(o->name());
    std::reverse(names.begin(), names.end());
    return names;
}

bool EndsWith(const std::vector<std::string>& path, const std::vector<std::string>& tail) {
    // This has to come first, as std::equal reads as many names from `path` as `tail` holds. Whole
    // names are compared, from the back: {"B", "C"} ends {"A", "B", "C"} but not {"A", "XB", "C"}.
    if (tail.size() > path.size()) return false;
    return std::equal(tail.rbegin(), tail.rend(), path.rbegin());
}

// Empty names are dropped, so "/HUD//Main/" gives {"HUD", "Main"}. For the last name `slash` is
// npos, and substr cuts the oversized count to what is left.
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

// Goes depth first, a parent before its children. An object that is being destroyed is skipped
// with everything below it, so a tap can't pick something about to vanish.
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

// Stream formatting keeps messages short: 60.0f becomes "60", where std::to_string would give
// "60.000000".
std::string Number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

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
    // Both sides are lower case, so "Space" and "SPACE" match alike; a new row in the table must
    // be written in lower case or it can't be found.
    const std::string lower = Lower(name);
    for (const auto& [n, key] : kNames)
        if (lower == n) return key;
    return std::nullopt;
}

// Turns the whole text into commands before anything is played, so a typing error on the last line
// is reported before the first tap. The first bad line ends the parse, and the commands read so
// far are thrown away.
std::optional<std::vector<ScriptCommand>> ScriptRunner::Parse(const std::string& text,
                                                              std::string& error) {
    std::vector<ScriptCommand> commands;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the number is the one an editor
        // shows.
        ++lineNumber;
        const std::string line = Trim(raw);
        std::vector<std::string> w = Words(line);
        if (w.empty()) continue;
        ScriptCommand c;
        c.line = lineNumber;
        const std::string name = Lower(w[0]);
        const std::size_t args = w.size() - 1;
        // Returns std::nullopt so that a branch can set the error and leave Parse in a single
        // return statement.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        };
        // This and the next three helpers set the kind and read the operands, leaving the error
        // text to the branch that calls them. The count is tested first, which keeps w[1] and w[2]
        // within the vector.
        auto point = [&](Kind kind) {
            c.kind = kind;
            return args == 2 && ToFloat(w[1], c.point.x) && ToFloat(w[2], c.point.y);
        };
        auto whole = [&](Kind kind) {
            c.kind = kind;
            return args == 1 && ToInt(w[1], c.number);
        };
        // Takes exactly one word, so an object path, scene name or file name in a script can't
        // contain spaces.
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
            // Zero is accepted here, unlike for wait-idle.
            if (args != 1 || !ToFloat(w[1], c.seconds) || c.seconds < 0.0f)
                return fail("wait needs a number of seconds");
        } else if (name == "wait-idle") {
            c.kind = Kind::WaitIdle;
            // Set before the optional argument is looked at, so a bare "wait-idle" keeps the
            // default. A timeout of zero is refused: it would run out on the first frame, before
            // enough calm frames could be counted.
            c.seconds = kDefaultIdleTimeout;
            if (args > 1 || (args == 1 && (!ToFloat(w[1], c.seconds) || c.seconds <= 0.0f)))
                return fail("wait-idle takes at most a timeout in seconds");
        } else if (name == "tap") {
            if (!point(Kind::Tap)) return fail("tap needs X Y");
        } else if (name == "tap-world") {
            if (!point(Kind::TapWorld)) return fail("tap-world needs X Y");
        } else if (name == "tap-object") {
            if (!word(Kind::TapObject)) return fail("tap-object needs a path");
        } else if (name == "key") {
            c.kind = Kind::Key;
            if (args != 1) return fail("key needs a key name");
            // Resolved while parsing, so the played command holds a Key and an unknown name never
            // reaches IERun.
            auto key = KeyNamed(w[1]);
            if (!key) return fail("unknown key '" + w[1] + "'");
            c.key = *key;
        } else if (name == "hold") {
            if (!side(Kind::Hold)) return fail("hold needs left or right");
        } else if (name == "release") {
            if (!side(Kind::Release)) return fail("release needs left or right");
        } else if (name == "assert-map") {
            if (!whole(Kind::AssertMap)) return fail("assert-map needs a map number");
        } else if (name == "assert-switch") {
            c.kind = Kind::AssertSwitch;
            if (args != 2 || !ToInt(w[1], c.number) || (w[2] != "0" && w[2] != "1"))
                return fail("assert-switch needs N 0 or N 1");
            c.state = w[2] == "1";
        } else if (name == "assert-item") {
            if (!whole(Kind::AssertItem)) return fail("assert-item needs an item number");
        } else if (name == "assert-no-item") {
            if (!whole(Kind::AssertNoItem)) return fail("assert-no-item needs an item number");
        } else if (name == "assert-scene") {
            if (!word(Kind::AssertScene)) return fail("assert-scene needs a scene name");
        } else if (name == "screenshot") {
            if (!word(Kind::Screenshot)) return fail("screenshot needs a file name");
        } else if (name == "log") {
            // The argument count isn't checked, so a bare "log" gives an empty text. The text is
            // cut from `line`, not from the words, to keep its inner spacing.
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

// Scales each axis on its own and turns y over. In a 1280 x 720 window the reference point (480,
// 270) becomes x = 480 * 1280 / 1920 = 320 and y = (1080 - 270) * 720 / 1080 = 540.
glm::vec2 ScriptRunner::ReferenceToScreen(glm::vec2 reference, glm::ivec2 screen) {
    return {reference.x * float(screen.x) / kReference.x,
            (kReference.y - reference.y) * float(screen.y) / kReference.y};
}

GameObject* ScriptRunner::FindObject(const std::string& path) {
    SceneManager& scenes = Engine::Get().scenes();
    // A full path from a root wins over any match by ending, and the active scene is asked before
    // the persistent one.
    for (Scene* scene : {&scenes.active(), &scenes.persistent()})
        if (GameObject* exact = scene->Find(path)) return exact;
    const std::vector<std::string> tail = SplitPath(path);
    // A path such as "/" holds no names, and tail.back() below needs at least one.
    if (tail.empty()) return nullptr;
    // Several matches: a shown object wins over a hidden one, and a later one (drawn on top) over
    // an earlier one.
    GameObject* best = nullptr;
    for (Scene* scene : {&scenes.active(), &scenes.persistent()})
        for (const auto& root : scene->roots())
            Visit(root.get(), [&](GameObject* o) {
                // The object's own name is compared first, so the full path is built only for
                // likely matches.
                if (o->name() != tail.back() || !EndsWith(PathOf(o), tail)) return;
                // A candidate loses only when it is hidden and the best so far is shown. For
                // matches met as hidden A, shown B, hidden C, the result is B; a shown D after
                // them would replace it. If all are hidden the last one is returned, which lets
                // IERun report "is not shown" instead of "no object".
                if (!best || o->activeInHierarchy() || !best->activeInHierarchy()) best = o;
            });
    return best;
}

bool ScriptRunner::ScreenPointOf(GameObject* object, glm::vec2& screen) {
    if (!object) return false;
    // The order decides where the tap lands: a UI rectangle is already in screen pixels and needs
    // no camera, then come the collider's centre, the sprite's centre and at last the bare
    // position. Those three go through the main camera and give false without one.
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

void ScriptRunner::Play(std::vector<ScriptCommand> commands, std::string source) {
    // The commands are kept in a member because IEPlay and IERun hold references into the vector
    // across frames; it must not change until the run is over.
    commands_ = std::move(commands);
    source_ = std::move(source);
    // An old failure has to go before the start, as IEPlay stops after any command that leaves
    // failed() true.
    failure_.clear();
    finished_ = false;
    running_ = true;
    StartCoroutine(IEPlay());
}

// Awaits each command to its end before the next begins. A failure leaves the loop early, yet both
// ways lead through Done, which lets go of held keys and quits if asked to.
Task ScriptRunner::IEPlay() {
    for (const ScriptCommand& command : commands_) {
        line_ = command.line;
        co_await IERun(command);
        if (failed()) break;
    }
    Done();
}

// Press and release fall on different frames, so code that looks at the input once a frame sees
// both. The last wait gives the release a frame of its own before the next command, so a tap takes
// two frames.
Task ScriptRunner::IETap(glm::vec2 screen) {
    Input& input = Engine::Get().input();
    input.PointerMove(screen);
    input.PointerDown(screen);
    co_await NextFrame{};
    input.PointerUp(screen);
    co_await NextFrame{};
}

// Without an event manager only the open dialogs count.
bool ScriptRunner::IsIdle() {
    if (EventManager* events = EventManager::Current())
        if (events->isRunEvent || events->isRunAutoEvent) return false;
    return DialogPanel::LiveCount() == 0;
}

// Reports trouble through Fail rather than a result, and IEPlay checks failed() afterwards. The
// assert kinds have no case of their own and reach Check through the default.
Task ScriptRunner::IERun(const ScriptCommand& c) {
    Engine& engine = Engine::Get();
    switch (c.kind) {
        case Kind::Wait:
            co_await WaitRealtime{c.seconds};
            break;
        case Kind::WaitIdle: {
            int calm = 0;
            float waited = 0.0f;
            while (calm < kIdleFrames) {
                // A frame passes before the first look, so what the previous command set off has a
                // chance to begin.
                co_await NextFrame{};
                waited += engine.time().unscaledDeltaTime();
                // One busy frame starts the count again: idle, idle, busy, idle, idle, idle ends
                // on the sixth frame. This bridges short gaps between an event and the dialog it
                // opens.
                calm = IsIdle() ? calm + 1 : 0;
                // Time is checked only while calm frames are lacking, so reaching the last one on
                // the very frame the timeout runs out still succeeds.
                if (calm < kIdleFrames && waited >= c.seconds) {
                    Fail(c, "still busy after " + Number(c.seconds) + " s");
                    co_return;
                }
            }
            break;
        }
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
            // Looked up when the command plays, so it can be something an earlier command brought
            // up. Only the point is handed to IETap, so the object may disappear during the tap.
            GameObject* object = FindObject(c.text);
            glm::vec2 screen;
            if (!object) {
                Fail(c, "no object '" + c.text + "'");
            } else if (!object->activeInHierarchy()) {
                Fail(c, "'" + c.text + "' is not shown");
            } else if (!ScreenPointOf(object, screen)) {
                Fail(c, "'" + c.text + "' has no place on the screen");
            } else {
                co_await IETap(screen);
            }
            break;
        }
        case Kind::Key:
            engine.input().KeyDown(c.key);
            co_await NextFrame{};
            engine.input().KeyUp(c.key);
            co_await NextFrame{};
            break;
        case Kind::Hold:
        case Kind::Release: {
            // The walk buttons follow their keys while these are held.
            const bool down = c.kind == Kind::Hold;
            // Unlike the key command, no matching KeyUp follows here: the key stays down over
            // later commands until a release, or until Done or OnDestroy lets go of it.
            engine.input().Queue({down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp,
                                  {},
                                  c.right ? Key::Right : Key::Left});
            (c.right ? holdRight_ : holdLeft_) = down;
            co_await NextFrame{};
            break;
        }
        case Kind::Screenshot: {
            RenderBackend* renderer = engine.renderer();
            // Having no renderer counts as a failure too, so a script can't pass without its
            // picture.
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

// Returns the reason for a failed check and nothing when it holds; it neither logs nor stops the
// run, which is left to IERun.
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
            // A missing bag fails both item checks, even assert-no-item, since nothing can be said
            // about its contents.
            if (!bag) return "there is no bag";
            const bool has = bag->HasItem(c.number);
            if (c.kind == Kind::AssertItem && !has) return "item " + n + " is not in the bag";
            if (c.kind == Kind::AssertNoItem && has) return "item " + n + " is in the bag";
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

// Only records and logs, for example "script intro.txt:12: no bag"; the caller must leave its own
// work. The text must never be empty, because failed() is read from it.
void ScriptRunner::Fail(const ScriptCommand& c, const std::string& reason) {
    failure_ = "script " + source_ + ":" + std::to_string(c.line) + ": " + reason;
    Log::Write(failure_);
}

void ScriptRunner::Done() {
    running_ = false;
    finished_ = true;
    Input& input = Engine::Get().input();
    // A script may end, or fail, between hold and release, and the key would then stay down after
    // it. Clearing the flags afterwards keeps OnDestroy from releasing the keys a second time.
    if (holdLeft_) input.KeyUp(Key::Left);
    if (holdRight_) input.KeyUp(Key::Right);
    holdLeft_ = holdRight_ = false;
    if (quitWhenDone) Engine::Get().Quit();
}

void ScriptRunner::OnDestroy() {
    // Covers a runner destroyed in the middle of a script, when Done never ran. The engine is
    // asked for with Current() and tested, so this does nothing when there is none.
    if (Engine* engine = Engine::Current()) {
        if (holdLeft_) engine->input().KeyUp(Key::Left);
        if (holdRight_) engine->input().KeyUp(Key::Right);
    }
}

LANTERN_COMPONENT(ScriptRunner)

}  // namespace lantern
