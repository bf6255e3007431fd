// A game manager with its event engine in a headless scene, and the content records of a test
// written straight into its lists (the shipped tables are never read).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "content/ContentFixture.h"
#include "content/ResManager.h"
#include "core/GameManager.h"
#include "events/EventManager.h"
#include "platform/render/Camera.h"
#include "state/DataManager.h"

namespace lantern::test {

class EventFixture : public ContentFixture {
public:
    // An automatic event; `changes` are made when its second group runs.
    static AutoEventData Auto(int index, SwitchList require = {}, SwitchChanges changes = {}) {
        AutoEventData a;
        a.index = index;
        a.requireSwitch = std::move(require);
        a.changeSwitch = std::move(changes);
        return a;
    }

protected:
    void SetUp() override {
        ContentFixture::SetUp();
        GameObject* root = GameObject::Create("GameManager");
        events = root->AddComponent<EventManager>();
        gm = root->AddComponent<GameManager>();
        gm->eventManager = Ref<EventManager>(events);
        // Only the records a test writes exist.
        gm->StopAllCoroutines();
        ResManager& r = res();
        r.mapList.clear();
        r.mapEventList.clear();
        r.dialogList.clear();
        r.dialogGroupList.clear();
        r.autoEventList.clear();
        r.itemList.clear();
        r.pageList.clear();
        r.tipsList.clear();
        r.miniGameTipsList.clear();
        data().SetSwitch(1, true);
        log.Clear();
    }

    ResManager& res() { return *gm->resManager; }
    DataManager& data() { return *gm->dataManager; }

    void Add(AutoEventData a) { res().autoEventList.push_back(std::move(a)); }
    void Add(MapEventData m) { res().mapEventList.push_back(std::move(m)); }
    void Add(MapData m) { res().mapList.push_back(std::move(m)); }
    void Add(DialogGroup g) { res().dialogGroupList.push_back(std::move(g)); }
    void Add(DialogData d) { res().dialogList.push_back(std::move(d)); }

    // A panel dialog of one line.
    void AddPanelDialog(int group, int line = 0) {
        DialogData d;
        d.index = line ? line : group * 10;
        d.text = "……";
        Add(d);
        DialogGroup g;
        g.index = group;
        g.dialogList = {d.index};
        Add(g);
    }

    // A camera for the camera moves (the scene's main camera).
    GameObject* AddCamera(float x = 0.0f) {
        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        camera->SetLocalPosition({x, 0.0f, -10.0f});
        return camera;
    }

    // Runs frames until `done` holds or `seconds` of game time have passed; true if it held.
    template <class Pred>
    bool RunUntil(Pred done, float seconds = 10.0f) {
        const double end = engine->time().time() + seconds;
        while (!done()) {
            if (engine->time().time() > end) return false;
            Frame();
        }
        return true;
    }

    // Lines of the log that contain `fragment`, in order.
    std::vector<std::string> LinesWith(const std::string& fragment) const {
        std::vector<std::string> out;
        for (const auto& line : log.Lines())
            if (line.find(fragment) != std::string::npos) out.push_back(line);
        return out;
    }
    bool Logged(const std::string& line) const {
        const auto& lines = log.Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    GameManager* gm = nullptr;
    EventManager* events = nullptr;
};

}  // namespace lantern::test
