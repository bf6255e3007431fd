// The pause menu: every button, the save notice shown once for two quick saves, the way back to
// the start menu, and the volume and screen mode kept for the next start.
#include <gtest/gtest.h>

#include <filesystem>

#include "HudFixture.h"
#include "audio/AudioManager.h"
#include "panels/GameDataPanel.h"
#include "platform/audio/AudioMixer.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "scenes/PlayerSettings.h"
#include "scenes/SettingPanel.h"
#include "state/DataManager.h"
#include "support/StoppedSave.h"

namespace lantern::test {
namespace {

// Drives the pause menu through a HUD built for the test. Set-up registers an empty StartScene,
// opens the menu and keeps its component in `menu`, so a test begins with the menu up and time
// stopped. The tests press buttons and move the slider, then read the result from the HUD, the
// time scale, the slot-0 file and the key-value store. The last test cuts one volume change short
// at each of its steps and looks at what the preferences file holds afterwards.
class SettingPanelTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // The return button changes to this scene by name; an empty builder is enough for it to
        // become the active one.
        engine->scenes().RegisterBuilder("StartScene", [](Scene&) {});
        hud = MakeHud();
        Frame();
        hud->OpenSettingPanel();
        Frame();
        menu = hud->settingPanel->GetComponent<SettingPanel>();
    }
    // Null counts as not shown, so EXPECT_TRUE also proves that the object exists. A hidden parent
    // counts too, because the whole hierarchy is asked.
    static bool Shown(GameObject* o) { return o && o->activeInHierarchy(); }
    template <class T>
    static bool Shown(const Ref<T>& c) {
        return c && c->gameObject()->activeInHierarchy();
    }
    bool SlotZeroExists() const {
        return std::filesystem::exists(DataManager::SlotPath("GameData", 0));
    }

    UIManager* hud = nullptr;
    SettingPanel* menu = nullptr;
};

TEST_F(SettingPanelTest, ContinueClosesAndTimeRunsAgain) {
    ASSERT_NE(menu, nullptr);
    // Time has to stand still first, or the 1.0 read after the press would prove nothing.
    ASSERT_EQ(engine->time().timeScale(), 0.0f);
    menu->continueBtn->Press();
    EXPECT_FALSE(hud->IsSettingShown());
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    EXPECT_FALSE(SlotZeroExists()) << "continuing saves nothing";
}

// The first save is at 0 s and the notice is read at 1.0 s, 1.4 s and 3.1 s, with the second save
// just after 1.0 s. A notice restarted by that save would be only about 2.1 s old at the last
// reading.
TEST_F(SettingPanelTest, TwoSavesWithinThreeSecondsShowTheNoticeOnce) {
    menu->saveBtn->Press();
    EXPECT_TRUE(SlotZeroExists());
    EXPECT_FALSE(hud->IsSettingShown());
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    EXPECT_EQ(KeyValueStore::Get().GetInt("SaveGame"), 1);
    Seconds(1.0f);
    const float shown = NoticeAlpha(hud, 1);
    EXPECT_GT(shown, 0.5f);

    hud->OpenSettingPanel();
    Frame();
    menu->saveBtn->Press();
    // The log line is counted because the slot file exists after the first save already and could
    // not show a second write.
    EXPECT_EQ(log.Count("存档0"), 2) << "both saves are written";
    Seconds(0.4f);
    EXPECT_GT(NoticeAlpha(hud, 1), shown) << "the notice goes on rather than starting over";
    Seconds(1.7f);
    EXPECT_EQ(NoticeAlpha(hud, 1), 0.0f) << "one notice, gone 3 s after the first save";
    // Zero alpha could also belong to a notice about to fade in again, so no tween may be left on
    // it.
    EXPECT_FALSE(Tweens::IsTweening(hud->infoTipsPanel->GetChild(1)));
}

TEST_F(SettingPanelTest, ReturnSavesAndGoesToTheStartMenu) {
    // Set to false beforehand, so that the true read below can only come from the button.
    events->isFirst = false;
    menu->returnBtn->Press();
    EXPECT_TRUE(SlotZeroExists()) << "the start menu can resume from here";
    EXPECT_TRUE(events->isFirst);
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    // The save, the flag and the time scale are there right after the press; the active scene is
    // read only once a frame has passed.
    Frame();
    EXPECT_EQ(engine->scenes().active().name(), "StartScene");
}

TEST_F(SettingPanelTest, SettingsGroupAndItsControls) {
    GameObject* audioObject = Prefab::Instantiate("Prefabs/Audio/AudioManager");
    AudioManager* audio = audioObject->GetComponent<AudioManager>();
    // The menu was enabled in set-up before this manager existed, so 0.25 reaches the slider only
    // through the close and reopen that follow.
    audio->audioSEVolume = 0.25f;
    menu->continueBtn->Press();
    hud->OpenSettingPanel();  // enabling the menu again reads the volume
    Frame();

    menu->setBtn->Press();
    EXPECT_FALSE(Shown(menu->panel1.get()));
    EXPECT_TRUE(Shown(menu->panel2.get()));
    EXPECT_FALSE(Shown(menu->fullScreenBtn)) << "the screen modes stay hidden when it opens";
    EXPECT_FALSE(Shown(menu->windowingBtn));
    const glm::vec3 windowed = menu->windowingBtn->gameObject()->position();
    EXPECT_EQ(menu->volumeBtn->gameObject()->position(), windowed)
        << "the volume button takes the windowed button's place";
    EXPECT_FLOAT_EQ(menu->volumeSlider->value(), 0.25f);

    menu->volumeBtn->Press();
    EXPECT_TRUE(Shown(menu->volumeSlider));
    // One move of the slider must reach both the running manager and the store, which keeps whole
    // thousandths: 0.5 becomes 500.
    menu->volumeSlider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(audio->audioSEVolume, 0.5f);
    EXPECT_EQ(KeyValueStore::Get().GetInt(PlayerSettings::kVolumeKey), 500);
    menu->volumeBtn->Press();
    EXPECT_FALSE(Shown(menu->volumeSlider));

    // The screen-mode buttons are hidden whenever the menu opens; their actions still swap them.
    menu->volumeBtn->Press();
    // Called directly, as the button for it is hidden. The slider was opened just before, so this
    // also shows that changing the screen mode closes it.
    menu->Windowing();
    EXPECT_TRUE(Shown(menu->fullScreenBtn));
    EXPECT_FALSE(Shown(menu->windowingBtn));
    EXPECT_FALSE(Shown(menu->volumeSlider));
    menu->fullScreenBtn->Press();
    EXPECT_TRUE(Shown(menu->windowingBtn)) << "a shown button works as a button";
    EXPECT_FALSE(Shown(menu->fullScreenBtn));

    menu->volumeBtn->Press();
    menu->goBackBtn->Press();
    EXPECT_TRUE(Shown(menu->panel1.get()));
    EXPECT_FALSE(Shown(menu->panel2.get()));
    // Reads the slider's own flag: a hidden parent would make Shown() false even if the slider had
    // been left open.
    EXPECT_FALSE(menu->volumeSlider->gameObject()->activeSelf());
}

TEST_F(SettingPanelTest, SaveSlotsOpenFromTheMenuAndLeadBack) {
    menu->dataBtn->Press();
    Frame();
    ASSERT_TRUE(menu->gameDataPanel);
    EXPECT_TRUE(Shown(menu->gameDataPanel));
    EXPECT_FALSE(Shown(menu->panel1.get()));
    EXPECT_TRUE(Shown(menu->gameDataPanel->dataPanel.get()));
    menu->gameDataPanel->closeBtn->Press();
    EXPECT_FALSE(Shown(menu->gameDataPanel));
    EXPECT_TRUE(Shown(menu->panel1.get()));
}

TEST_F(SettingPanelTest, KeptVolumeIsReadBackWithinRange) {
    GameObject* audioObject = Prefab::Instantiate("Prefabs/Audio/AudioManager");
    AudioManager* audio = audioObject->GetComponent<AudioManager>();
    // Stored values are thousandths, limited to 0 to 1 on reading: 1500 would be 1.5 and gives 1,
    // and -30 gives 0.
    struct Case {
        int stored;
        float volume;
    } cases[] = {{250, 0.25f}, {1000, 1.0f}, {0, 0.0f}, {1500, 1.0f}, {-30, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        KeyValueStore::Get().SetInt(PlayerSettings::kVolumeKey, c.stored);
        ASSERT_TRUE(PlayerSettings::Volume().has_value());
        EXPECT_FLOAT_EQ(*PlayerSettings::Volume(), c.volume);
        PlayerSettings::Apply();
        EXPECT_FLOAT_EQ(audio->audioSEVolume, c.volume);
    }
    // A missing key gives an empty optional, which differs from a stored 0, a real volume that
    // Apply() does set.
    KeyValueStore::Get().DeleteKey(PlayerSettings::kVolumeKey);
    EXPECT_FALSE(PlayerSettings::Volume().has_value());
    audio->audioSEVolume = 0.7f;
    PlayerSettings::Apply();
    EXPECT_FLOAT_EQ(audio->audioSEVolume, 0.7f) << "nothing stored, nothing changed";

    PlayerSettings::StoreScreenMode(true);
    EXPECT_EQ(PlayerSettings::FullScreen(), std::optional<bool>(true));
    PlayerSettings::StoreScreenMode(false);
    EXPECT_EQ(PlayerSettings::FullScreen(), std::optional<bool>(false));
}

TEST_F(SettingPanelTest, AStopAtAnyStepOfKeepingTheVolumeLeavesTheOldOrTheNewOne) {
    StoppedSave saves(dataDir, &prefs);
    Prefab::Instantiate("Prefabs/Audio/AudioManager");
    PlayerSettings::StoreVolume(0.25f);
    saves.Snapshot();
    // The change goes through the slider, so the steps counted are those of the menu's real path
    // to the disk.
    auto path = [this] { menu->volumeSlider->SetValue(0.75f); };
    const int steps = saves.Count(path);
    ASSERT_GT(steps, 0) << "the volume is kept on disk";
    // The old volume until the new file takes its place, the new one from then on.
    bool replaced = false;
    // The bound is inclusive: steps count from 0, so stopping before step `steps` lets the whole
    // change through.
    for (int stop = 0; stop <= steps; ++stop) {
        saves.Reset();
        // Moves the slider back without its handler, which would store the volume again; each
        // round then goes from 0.25 to 0.75.
        menu->volumeSlider->SetValueWithoutNotify(0.25f);
        const std::string step = saves.StopAt(stop, path);
        SCOPED_TRACE("stopped before step " + std::to_string(stop) + " (" + step + ")");
        EXPECT_EQ(saves.ReadBack().faults, std::vector<std::string>{});
        // A second store opened on the file sees what reached the disk, not what the shared store
        // holds in memory.
        KeyValueStore disk(dataDir + "/prefs.json");
        EXPECT_FALSE(disk.openedDamaged());
        const int kept = disk.GetInt(PlayerSettings::kVolumeKey);
        // Once 750 has been seen it must stay: a later 250 fails, and so does a third value at any
        // stop.
        if (kept == 750) replaced = true;
        EXPECT_EQ(kept, replaced ? 750 : 250);
    }
    // Without this the loop would also pass if the new volume never reached the disk.
    EXPECT_TRUE(replaced);
}

}  // namespace
}  // namespace lantern::test
