// Applying the developer start options once the game scene has started its game.
#include "dev/DeveloperStart.h"

#include <charconv>
#include <cmath>

#include "content/ResManager.h"
#include "core/GameManager.h"
#include "events/EventManager.h"
#include "minigames/MiniGamePanel.h"
#include "panels/GuidePanel.h"
#include "panels/ItemPanel.h"
#include "panels/UIManager.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/KeyValueStore.h"
#include "scenes/StartHook.h"
#include "state/DataManager.h"
#include "world/SetMapData.h"

namespace lantern {

namespace {

// Long enough for any map change; a story that never settles does not hold the options forever.
constexpr float kSettleTimeout = 10.0f;

bool ParseNumber(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseWhole(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool Settled() {
    EventManager* events = EventManager::Current();
    return !events || !events->isRunEvent;
}

// Waits until no map change or other blocking action runs, at most kSettleTimeout real seconds.
Task IESettle() {
    float waited = 0.0f;
    while (!Settled() && waited < kSettleTimeout) {
        co_await NextFrame{};
        waited += Engine::Get().time().unscaledDeltaTime();
    }
}

}  // namespace

DeveloperStart::Options& DeveloperStart::options() {
    static Options current;
    return current;
}

bool DeveloperStart::ParseMap(const std::string& text, Options& out, std::string& error) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        std::size_t comma = text.find(',', from);
        parts.push_back(text.substr(from, comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    int map = 0;
    glm::vec2 position{0.0f};
    bool ok = (parts.size() == 1 || parts.size() == 3) && ParseWhole(parts[0], map) &&
              (parts.size() == 1 ||
               (ParseNumber(parts[1], position.x) && ParseNumber(parts[2], position.y)));
    if (!ok) {
        error = "--map needs N or N,x,y, not '" + text + "'";
        return false;
    }
    out.map = map;
    if (parts.size() == 3)
        out.position = position;
    else
        out.position.reset();
    return true;
}

void DeveloperStart::Start() {
    if (!pending || !options().any()) return;
    pending = false;
    applying_ = true;
    StartCoroutine(IEApply());
}

void DeveloperStart::OnDestroy() {
    applying_ = false;
}

Task DeveloperStart::IEApply() {
    const Options options = DeveloperStart::options();
    // The map builder starts the new game or loads slot 0 in its own first frame.
    co_await NextFrame{};
    // A new game has cleared "SaveGame"; a resumed one stands on its saved map already.
    const bool resumed = KeyValueStore::Get().GetInt("SaveGame") != 0;
    std::optional<int> target = options.map;
    // A puzzle asked for on its own gets the new game's first map behind it.
    if (!target && options.puzzle != 0 && !resumed)
        if (SetMapData* builder = SetMapData::Instance()) target = builder->currentMapIndex;
    // The opening scene of a new game gives way to the map asked for, before it holds the story.
    if (target)
        if (MiniGamePanel* host = MiniGamePanel::Current(); host && host->IsShown()) {
            host->CloseAndDiscard();
            if (UIManager* hud = UIManager::Instance())
                if (GameObject* main = hud->mainPanel.get()) main->SetActive(true);
        }
    co_await IESettle();
    if (options.skipTutorial)
        if (GuidePanel* guide = GuidePanel::Instance()) {
            guide->Guide(false);
            guide->guideIndex = GuidePanel::kOver;
        }
    GameManager* gm = GameManager::Instance();
    if (gm && gm->dataManager)
        for (const auto& [number, state] : options.switches)
            gm->dataManager->SetSwitch(number, state);
    if (!options.items.empty()) {
        if (ItemPanel* bag = ItemPanel::Current()) {
            for (int item : options.items) bag->GetItem(item);
            // Items given by hand are no finds: the run starts with the bag's information box
            // shut, as it stands at that point of a played game, so the player can walk.
            if (GameObject* box = bag->itemTips.get()) box->SetActive(false);
        } else
            Log::Write("没有背包，--item 未生效");
    }
    EventManager* events = EventManager::Current();
    if (target && events) {
        glm::vec2 position = kDefaultPosition;
        if (options.position) {
            position = *options.position;
        } else if (gm && gm->resManager) {
            if (const MapData* map = gm->resManager->GetMapData(*target);
                map && !map->playerPos.empty())
                position = map->playerPos.front();
        }
        // A jump made by hand is not a moment to write the automatic save.
        events->isFirst = true;
        events->SwitchMap(OrderedMap<int, glm::vec2>{{*target, position}});
        co_await NextFrame{};
        co_await IESettle();
    }
    if (options.puzzle != 0 && events) events->ShowMiniGamePanel(options.puzzle);
    applying_ = false;
}

LANTERN_COMPONENT(DeveloperStart)

// The logo and the start menu ask whether to pass by themselves.
[[maybe_unused]] const bool kSkipMenus = [] {
    StartHook::SetSkipMenus(&DeveloperStart::SkipMenus);
    return true;
}();

}  // namespace lantern
