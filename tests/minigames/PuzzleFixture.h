// A headless game scene for puzzle tests: the game manager with its event engine and empty content
// lists (each test writes the few records it needs), the audio manager, a main camera, the HUD with
// its puzzle host, the bag and the close-up page panel. Puzzles are opened the way content opens
// them, pieces are tapped and dragged through real pointer events at their place on the screen, and
// rewarded videos are watched to the end or closed early by hand.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioManager.h"
#include "content/ContentFixture.h"
#include "content/ResManager.h"
#include "core/GameManager.h"
#include "events/EventManager.h"
#include "minigames/MiniGamePanel.h"
#include "panels/DialogPanel.h"
#include "panels/ItemPanel.h"
#include "panels/PagePanel.h"
#include "panels/UIManager.h"
#include "platform/input/PointerEvents.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/res/Prefab.h"
#include "platform/services/RewardedVideoService.h"
#include "platform/ui/Button.h"
#include "services/ADManager.h"
#include "services/BuildSettings.h"
#include "state/DataManager.h"
#include "world/SetMapData.h"

namespace lantern::test {

// Remembers every sound-effect player the audio manager makes, by name, for as long as it lives.
class SoundLog : public Component {
public:
    void LateUpdate() override {
        for (const auto& child : gameObject()->children()) {
            GameObject* player = child.get();
            bool known = std::any_of(seen_.begin(), seen_.end(),
                                     [player](const Ref<GameObject>& r) { return r == player; });
            if (known) continue;
            seen_.emplace_back(player);
            names_.push_back(player->name());
        }
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(names_.begin(), names_.end(), name));
    }
    void Clear() { names_.clear(); }

private:
    std::vector<Ref<GameObject>> seen_;
    std::vector<std::string> names_;
};

// A video that stays on until the test ends it.
class HeldVideo : public RewardedVideoService::Presenter {
public:
    void ShowVideo(float) override { ++shown; }
    int shown = 0;
};

class PuzzleFixture : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        BuildSettings::Load(LANTERN_SOURCE_DIR "/assets");
        engine->SetScreenSize(1920, 1080);

        GameObject* manager = Prefab::Instantiate("Core/GameManager");
        gm = manager ? manager->GetComponent<GameManager>() : nullptr;
        ASSERT_NE(gm, nullptr) << "the game manager template";
        // Records come from the test, not from the shipped tables.
        gm->StopAllCoroutines();
        ClearContent();
        gm->resManager->progress = 1.0f;
        service().SetPresenter(&video);

        if (GameObject* audio = Prefab::Instantiate("Audio/AudioManager"))
            sounds = audio->AddComponent<SoundLog>();

        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->SetPosition({0.0f, 0.0f, -10.0f});
        camera = cameraObject->AddComponent<Camera>();

        GameObject* hudObject = Prefab::Instantiate("UI/HUD");
        hud = hudObject ? hudObject->GetComponent<UIManager>() : nullptr;
        ASSERT_NE(hud, nullptr) << "the HUD template";
        ASSERT_NE(ItemPanel::Current(), nullptr) << "the HUD carries the bag";
        // The page panel lives beside the HUD in the game scene.
        if (!hud->pagePanel)
            if (GameObject* page = Prefab::Instantiate("UI/PagePanel"))
                hud->pagePanel = Ref<PagePanel>(page->GetComponent<PagePanel>());
        ASSERT_NE(MiniGamePanel::Current(), nullptr) << "the HUD makes the puzzle host";
        Frame();
        log.Clear();
    }

    void TearDown() override {
        service().OnVideoClosed();
        service().SetPresenter(nullptr);
        service().Configure({});
        service().Flush();
        ADManager::Instance()->SetAdNotice(nullptr);
        ADManager::Instance()->rewardCallBack = nullptr;
        BuildSettings::SetCurrent(BuildSettings());
        ContentFixture::TearDown();
    }

    static RewardedVideoService& service() { return RewardedVideoService::Get(); }

    // --- The game's parts. ---
    ResManager& res() { return *gm->resManager; }
    DataManager& data() { return *gm->dataManager; }
    EventManager& events() { return *EventManager::Current(); }
    ItemPanel* bag() { return ItemPanel::Current(); }
    MiniGamePanel* host() { return MiniGamePanel::Current(); }
    GameObject* hostObject() { return host()->gameObject(); }

    // --- Content written by the test. ---
    void ClearContent() {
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
    }
    // A dialog group of one line shown in the dialog panel (it blocks while open).
    void AddDialogGroup(int index, const std::string& text = "……") {
        DialogData line;
        line.index = 100000 + index;
        line.text = text;
        res().dialogList.push_back(line);
        DialogGroup group;
        group.index = index;
        group.dialogList = {line.index};
        res().dialogGroupList.push_back(group);
    }
    void AddItem(int index, const std::string& name = "道具") {
        ItemData item;
        item.index = index;
        item.itemName = name;
        res().itemList.push_back(item);
    }
    // The map builder with the player on map `index` (a record with the given automatic events).
    // The builder is kept from starting, which would begin a new game with the opening scene.
    SetMapData* EnterMap(int index, std::vector<int> autoEvent = {}) {
        MapData map;
        map.index = index;
        map.autoEvent = std::move(autoEvent);
        res().mapList.push_back(map);
        SetMapData* builder = SetMapData::Instance();
        if (!builder) {
            builder = GameObject::Create("Map")->AddComponent<SetMapData>();
            builder->SetEnabled(false);
        }
        builder->listIndex = static_cast<int>(res().mapList.size()) - 1;
        builder->currentMapIndex = index;
        return builder;
    }
    void SetSwitches(std::initializer_list<std::pair<int, bool>> switches) {
        for (const auto& [index, value] : switches) data().SetSwitch(index, value);
    }
    bool SwitchOn(int index) { return data().GetSwitch(index); }

    // --- The bag. ---
    // The item enters the bag and the player closes the information box it opens.
    void Give(int item) {
        ASSERT_NE(bag(), nullptr);
        bag()->GetItem(item);
        CloseItemInfo();
    }
    void CloseItemInfo() {
        ItemPanel* b = bag();
        if (!b || !b->itemTips || !b->itemTips->activeSelf()) return;
        if (b->closeBtn)
            b->closeBtn->Press();
        else
            b->itemTips->SetActive(false);
    }
    bool Holds(int item) {
        ItemPanel* b = bag();
        // 0 marks an empty slot, not an item.
        return b && item != 0 &&
               std::find(b->itemList.begin(), b->itemList.end(), item) != b->itemList.end();
    }
    // The item is in the bag and selected for the next tap.
    void Select(int item) {
        if (!Holds(item)) Give(item);
        bag()->currentItemIndex = item;
    }

    // --- Puzzles. ---
    // Opens puzzle n as content does and lets its start-up run; its root object, or null.
    GameObject* Open(int n) {
        events().ShowMiniGamePanel(n);
        Frame();
        return Puzzle();
    }
    template <class T>
    T* OpenAs(int n) {
        GameObject* root = Open(n);
        return root ? root->GetComponent<T>() : nullptr;
    }
    // The open puzzle's root (the host's one live child), or null.
    GameObject* Puzzle() {
        MiniGamePanel* h = host();
        if (!h) return nullptr;
        for (const auto& child : h->gameObject()->children())
            if (!child->IsDestroyPending() && !child->IsDestroyed()) return child.get();
        return nullptr;
    }
    bool HostShown() { return host() && host()->IsShown(); }
    // A piece of the open puzzle by its path of names under the root.
    GameObject* Piece(const std::string& path) {
        GameObject* root = Puzzle();
        GameObject* piece = root ? root->Find(path) : nullptr;
        EXPECT_NE(piece, nullptr) << "no piece " << path;
        return piece;
    }

    // Screen point of an object: the middle of its live collider, else its position.
    glm::vec2 ScreenOf(GameObject* object) {
        glm::vec3 world = object->position();
        for (Collider2D* c : object->GetComponents<Collider2D>())
            if (c->enabled()) {
                world = glm::vec3(c->bounds().center(), 0.0f);
                break;
            }
        return camera->WorldToScreenPoint(world);
    }
    // Taps an object where it is drawn. The tap must reach that object (or something inside it):
    // a piece covered by another one is a fault of the template.
    void TapObject(GameObject* object) {
        ASSERT_NE(object, nullptr);
        glm::vec2 screen = ScreenOf(object);
        GameObject* hit = engine->pointer().Raycast(screen);
        EXPECT_TRUE(hit && (hit == object || hit->IsChildOf(object)))
            << object->name() << " is covered by " << (hit ? hit->name() : "nothing");
        Tap(screen);
    }
    void TapPiece(const std::string& path) { TapObject(Piece(path)); }
    void TapPieceTimes(const std::string& path, int times) {
        for (int i = 0; i < times; ++i) TapPiece(path);
    }
    // Drags from an object to a world point.
    void DragObject(GameObject* object, glm::vec2 toWorld, int steps = 5) {
        ASSERT_NE(object, nullptr);
        Drag(ScreenOf(object), camera->WorldToScreenPoint(glm::vec3(toWorld, 0.0f)), steps);
    }

    // --- Dialogs. ---
    // The group shown in the open dialog panel, 0 when none is open.
    int ShownDialog() {
        std::vector<DialogPanel*> panels;
        hud->gameObject()->GetComponentsInChildren(panels);
        for (DialogPanel* panel : panels)
            if (!panel->gameObject()->IsDestroyPending()) return panel->dialogGroup.index;
        return 0;
    }
    // Taps the open dialog panel on until it closes (a bounded number of taps).
    void FinishDialog() {
        for (int i = 0; i < 40 && events().isRunEvent; ++i) {
            Seconds(0.25f);
            PressKey(Key::Space);
        }
        Frame();
    }

    // --- Rewarded videos. ---
    // The video runs to its end: the reward reaches the main thread in the next frame.
    void WatchVideo() {
        service().OnVideoFinished();
        service().Flush();
        Frame();
        service().OnVideoClosed();
        service().Flush();
        Frame();
    }
    // The player closes the video before its end.
    void CloseVideoEarly() {
        service().OnVideoClosed();
        service().Flush();
        Frame();
    }
    bool SlotZeroWritten() const {
        return std::filesystem::exists(DataManager::SlotPath("GameData", 0));
    }

    // --- What the player heard and what was reported. ---
    int Sounds(const std::string& name) const { return sounds ? sounds->Count(name) : 0; }
    int Reported(const std::string& event) const {
        std::ifstream in(dataDir + "/analytics.jsonl");
        int n = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find("\"name\":\"" + event + "\"") != std::string::npos) ++n;
        return n;
    }

    GameManager* gm = nullptr;
    UIManager* hud = nullptr;
    Camera* camera = nullptr;
    SoundLog* sounds = nullptr;
    HeldVideo video;
};

}  // namespace lantern::test
