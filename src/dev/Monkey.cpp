// Random play for soak runs (see Monkey.h).
#include "dev/Monkey.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "dev/ScriptRunner.h"
#include "events/EventManager.h"
#include "minigames/MiniGamePanel.h"
#include "panels/PagePanel.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace lantern {

namespace {

// Keys a player might press; never the ones that change the window or open developer aids.
constexpr Key kKeys[] = {Key::Escape,  Key::Space,    Key::Return, Key::Tab,      Key::Backspace,
                         Key::A,       Key::D,        Key::E,      Key::W,        Key::S,
                         Key::Left,    Key::Right,    Key::Up,     Key::Down,     Key::PadA,
                         Key::PadB,    Key::PadX,     Key::PadY,   Key::PadStart, Key::PadBack,
                         Key::PadLeft, Key::PadRight, Key::PadUp,  Key::PadDown};

// Buttons that leave the game or open a web page: a soak run plays, it does not quit.
bool Avoided(const GameObject* o) {
    return o->name() == "QuitBtn" || o->name() == "MoreBtn";
}

// Walks the tree depth first. An object switched off takes its whole subtree with it, since
// nothing below it can be shown. The avoided test comes before the button test, so a quit button
// does not land among the tappable ones; its children are still visited and sorted on their own.
void Visit(GameObject* o, std::vector<GameObject*>& tappable, std::vector<GameObject*>& avoided) {
    if (!o->activeSelf()) return;
    if (Avoided(o))
        avoided.push_back(o);
    else if (o->GetComponent<Button>() || o->GetComponent<Collider2D>())
        tappable.push_back(o);
    for (int i = 0; i < o->childCount(); ++i) Visit(o->GetChild(i), tappable, avoided);
}

// The shown objects a tap can act on, and the shown ones a tap must keep away from.
void Shown(std::vector<GameObject*>& tappable, std::vector<GameObject*>& avoided) {
    SceneManager& scenes = Engine::Get().scenes();
    for (Scene* scene : {&scenes.active(), &scenes.persistent()})
        for (const auto& root : scene->roots()) Visit(root.get(), tappable, avoided);
}

// A screen point that no avoided button covers.
bool Safe(glm::vec2 screen) {
    std::vector<GameObject*> tappable, avoided;
    Shown(tappable, avoided);
    for (GameObject* o : avoided)
        if (auto* rect = o->GetComponent<RectTransform>();
            rect && rect->ContainsScreenPoint(screen))
            return false;
    return true;
}

// Accepts the text only when from_chars consumes it to the end, so "30s" and an empty text both
// fail.
template <class T>
bool Number(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && p == end;
}

}  // namespace

// Splits at the first comma. "90,7" gives 90 seconds, seed 7 and `seeded` true; "90" leaves `seed`
// untouched with `seeded` false; "90," fails because the seed part is empty. from_chars accepts
// "inf", hence the isfinite test. The outputs may be partly written when the result is false, so
// use them only on true.
bool Monkey::ParseOption(const std::string& text, float& seconds, std::uint32_t& seed,
                         bool& seeded) {
    const std::string_view all(text);
    const std::size_t comma = all.find(',');
    if (!Number(all.substr(0, comma), seconds) || !std::isfinite(seconds) || seconds <= 0.0f)
        return false;
    seeded = comma != std::string_view::npos;
    return !seeded || Number(all.substr(comma + 1), seed);
}

void Monkey::Play(float seconds, std::uint32_t seed) {
    random_.seed(seed);
    seconds_ = seconds;
    played_ = 0.0f;
    fault_.clear();
    finished_ = false;
    running_ = true;
    Log::Line("monkey: ", seconds, " s of random play, seed ", seed);
    StartCoroutine(IEPlay());
}

// Runs beside the coroutine and decides both ways a run ends. The timer restarts when the text of
// Blocks() changes, so a block handed to another holder counts as progress. A block first seen at
// 20 s and unchanged since then is a fault at about 80 s. The fault is tested before the time
// limit, so it is not lost when both fall in one frame.
void Monkey::Update() {
    if (!running_) return;
    const float dt = Engine::Get().time().unscaledDeltaTime();
    played_ += dt;
    const std::string blocks = Blocks();
    if (blocks.empty() || blocks != blocks_ || PlayerAwaited()) {
        blocks_ = blocks;
        blockedFor_ = 0.0f;
    } else {
        blockedFor_ += dt;
        if (blockedFor_ >= kStuckSeconds) {
            fault_ = "monkey: the story has been blocked for " + std::to_string(int(blockedFor_)) +
                     " s with nothing waiting for the player: " + blocks;
            Log::Write(fault_);
            Finish();
            return;
        }
    }
    if (played_ >= seconds_) Finish();
}

// A walk cut off by destruction would leave its key down, since IEWalk then does not reach its
// KeyUp. The engine may already be gone here, so it is asked for with Current() and tested.
void Monkey::OnDestroy() {
    if (holding_)
        if (Engine* engine = Engine::Current())
            engine->input().KeyUp(holdRight_ ? Key::Right : Key::Left);
}

// Stopping the coroutines can cut IEWalk between its KeyDown and KeyUp, so the key is released
// here and holding_ cleared, which keeps OnDestroy from releasing it again. A second call does
// nothing.
void Monkey::Finish() {
    if (!running_) return;
    running_ = false;
    finished_ = true;
    StopAllCoroutines();
    if (holding_) Engine::Get().input().KeyUp(holdRight_ ? Key::Right : Key::Left);
    holding_ = false;
    Log::Line("monkey: ", actions_, " actions", failed() ? "" : ", no fault");
    if (quitWhenDone) Engine::Get().Quit();
}

// Joins the raised flags with their holders, as in "isRunEvent (A); isCameraMove (B)". Update
// compares this text from frame to frame, so anything that varies while a block stands still must
// stay out of it.
std::string Monkey::Blocks() {
    EventManager* events = EventManager::Current();
    if (!events) return {};
    std::string text;
    const struct {
        LeaseKind kind;
        bool on;
        const char* name;
    } flags[] = {{LeaseKind::RunEvent, events->isRunEvent, "isRunEvent"},
                 {LeaseKind::RunAutoEvent, events->isRunAutoEvent, "isRunAutoEvent"},
                 {LeaseKind::CameraMove, events->isCameraMove, "isCameraMove"},
                 {LeaseKind::AutoPlot, events->isAutoPlot, "isAutoPlot"}};
    for (const auto& f : flags)
        if (f.on)
            text += std::string(text.empty() ? "" : "; ") + f.name + " (" +
                    events->HolderOf(f.kind) + ")";
    return text;
}

bool Monkey::PlayerAwaited() {
    if (Engine::Get().time().timeScale() == 0.0f) return true;  // the pause menu
    // The prefix means "dialog box": a run event held under such a name is taken as waiting for
    // the player to read on.
    if (EventManager* events = EventManager::Current())
        if (events->HolderOf(LeaseKind::RunEvent).starts_with("对话框")) return true;
    if (PagePanel* page = PagePanel::Current(); page && page->IsShown()) return true;
    if (MiniGamePanel* host = MiniGamePanel::Current(); host && host->IsShown()) return true;
    for (const char* panel : {"NextChapterPanel", "RewardVideoOverlay"})
        if (GameObject* o = ScriptRunner::FindObject(panel); o && o->activeInHierarchy())
            return true;
    return false;
}

// One action runs to its end before the next pause begins, so two actions do not overlap. The
// weights add up to 100 and read as percentages.
Task Monkey::IEPlay() {
    // Weights of the actions: taps on what is shown, taps anywhere, drags, keys, walks.
    std::discrete_distribution<int> action({35, 15, 10, 25, 15});
    std::uniform_real_distribution<float> pause(kMinPause, kMaxPause);
    while (running_) {
        co_await WaitRealtime{pause(random_)};
        // Counted before the action is chosen, so one that finds nothing to tap still counts.
        ++actions_;
        switch (action(random_)) {
            case 0:
                co_await IETapSomething();
                break;
            case 1:
                co_await IETapAnywhere();
                break;
            case 2:
                co_await IEDrag();
                break;
            case 3:
                co_await IEKey();
                break;
            default:
                co_await IEWalk();
                break;
        }
    }
}

Task Monkey::IETapSomething() {
    std::vector<GameObject*> shown, avoided;
    Shown(shown, avoided);
    // An empty list must leave here: size() - 1 would wrap around and give the distribution a huge
    // range.
    if (shown.empty()) co_return;
    GameObject* target =
        shown[std::uniform_int_distribution<std::size_t>(0, shown.size() - 1)(random_)];
    glm::vec2 screen;
    if (ScriptRunner::ScreenPointOf(target, screen)) co_await ScriptRunner::IETap(screen);
}

Task Monkey::IETapAnywhere() {
    const glm::vec2 size = Engine::Get().screenSize();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Braced initialisers are evaluated left to right, so x is drawn before y whatever the
    // compiler, and a seed keeps its meaning.
    const glm::vec2 screen{unit(random_) * size.x, unit(random_) * size.y};
    if (Safe(screen)) co_await ScriptRunner::IETap(screen);
}

Task Monkey::IEDrag() {
    const glm::vec2 size = Engine::Get().screenSize();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const glm::vec2 from{unit(random_) * size.x, unit(random_) * size.y};
    const glm::vec2 to{unit(random_) * size.x, unit(random_) * size.y};
    if (!Safe(from) || !Safe(to)) co_return;
    co_await ScriptRunner::IEDrag(from, to);
}

Task Monkey::IEKey() {
    const Key key =
        kKeys[std::uniform_int_distribution<std::size_t>(0, std::size(kKeys) - 1)(random_)];
    // A confirm key presses the focused control, which must not be one a tap avoids either.
    if (NavActionOf(key) == NavAction::Confirm)
        if (FocusScope* top = FocusScope::Top())
            if (Selectable* focused = top->focused(); focused && Avoided(focused->gameObject()))
                co_return;
    Engine::Get().input().KeyDown(key);
    co_await NextFrame{};
    Engine::Get().input().KeyUp(key);
}

Task Monkey::IEWalk() {
    // The side is kept in a member because Finish() and OnDestroy() must know which key to release
    // when the wait below is cut off.
    holdRight_ = std::bernoulli_distribution(0.5)(random_);
    const float seconds = std::uniform_real_distribution<float>(0.3f, 3.0f)(random_);
    Engine::Get().input().KeyDown(holdRight_ ? Key::Right : Key::Left);
    holding_ = true;
    co_await WaitRealtime{seconds};
    Engine::Get().input().KeyUp(holdRight_ ? Key::Right : Key::Left);
    holding_ = false;
}

LANTERN_COMPONENT(Monkey)

}  // namespace lantern
