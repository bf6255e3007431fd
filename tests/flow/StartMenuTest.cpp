// The start menu as laid out in its scene file: the new-game and resume paths over an empty and an
// existing save, the load-complete panel waiting for the content tables, the settings group and
// the volume slider.
#include <gtest/gtest.h>

#include <fstream>

#include "audio/AudioManager.h"
#include "content/ContentFixture.h"
#include "content/ResManager.h"
#include "core/GameManager.h"
#include "dev/ScriptRunner.h"
#include "platform/audio/AudioMixer.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/AsyncLoadScene.h"
#include "scenes/StartScene.h"

namespace lantern::test {
namespace {

// Opens the real start scene with chosen preferences and plays it through taps, keys or direct
// calls. OpenMenu has to come first in a test, since it fills `gm` and `menu`.
class StartMenuTest : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // The game scene itself is not under test here.
        engine->scenes().RegisterBuilder("GameScene", [](Scene&) { GameObject::Create("Game"); });
    }

    // Opens the start menu with the two entries set; the content tables are held back (loaded or
    // not as `tablesLoaded` says) so the test decides when they are ready.
    void OpenMenu(int saveGame, int charter, bool tablesLoaded = true) {
        // Written before the scene is loaded, so the menu finds these entries in place from its
        // very start.
        prefs.SetInt("SaveGame", saveGame);
        prefs.SetInt("Charter", charter);
        ASSERT_TRUE(engine->scenes().LoadSceneNow("StartScene"));
        // Looked up again at each call, as the menu is below, so a test may open the scene several
        // times in a loop without keeping pointers from the last visit.
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr) << "the start menu carries the game manager";
        // The manager's coroutines are stopped before the progress is set by hand; one still
        // running could change the value behind the test's back.
        gm->StopAllCoroutines();
        gm->resManager->progress = tablesLoaded ? 1.0f : 0.0f;
        GameObject* menuObject = engine->scenes().active().Find("Menu");
        ASSERT_NE(menuObject, nullptr);
        menu = menuObject->GetComponent<StartScene>();
        ASSERT_NE(menu, nullptr);
        // With the tables counted as loaded, these frames bring up the buttons, so a test may tap
        // as soon as this returns.
        Frame(3);
    }

    // Hidden objects are found too, which the settings test needs to read the slider's own flag.
    // The result is null when nothing matches.
    GameObject* Find(const std::string& path) const { return ScriptRunner::FindObject(path); }
    // False both for a hidden object and for one that does not exist. A test that needs the
    // difference should use Find.
    bool Shown(const std::string& path) const {
        GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    // A tap on the centre of the object, as a player's would be.
    void TapOn(const std::string& path) {
        // Found, shown and on screen are checked in turn, so a failed tap says which step went
        // wrong. The tap itself goes to a screen position and not to the button's handler, so the
        // layout is tested along with it.
        GameObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path << " is not shown";
        glm::vec2 screen;
        ASSERT_TRUE(ScriptRunner::ScreenPointOf(o, screen)) << path;
        Tap(screen);
    }
    std::string SceneName() { return engine->scenes().active().name(); }
    // Reads the whole event file afresh at each call. If the file cannot be opened the result is
    // an empty string, so "no file yet" reads as "no events sent".
    std::string Analytics() const {
        std::ifstream in(dataDir + "/analytics.jsonl");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Both are filled by OpenMenu and are not owned here. They belong to the scene it opened last,
    // so a test that loads a scene itself must look them up again.
    GameManager* gm = nullptr;
    StartScene* menu = nullptr;
};

// One way through the menu: the two entries before, the buttons tapped in order, and then the
// scene, the entries and the event expected after.
struct MenuPath {
    const char* name;
    int saveGame;
    int charter;
    std::vector<const char*> taps;
    const char* scene;
    int saveGameAfter;
    int charterAfter;
    const char* event;  // the analytics event sent, or empty
};
// Prints the case by its name, since the struct holds a vector and would otherwise be listed as
// raw bytes.
void PrintTo(const MenuPath& p, std::ostream* os) {
    *os << p.name;
}

class StartMenuPathTest : public StartMenuTest, public ::testing::WithParamInterface<MenuPath> {};

TEST_P(StartMenuPathTest, OpensTheGameOrStaysWithTheEntriesAsTheyShouldBe) {
    const MenuPath& p = GetParam();
    OpenMenu(p.saveGame, p.charter);
    // TapOn insists that each button is shown, so the path with ConfirmBtn also proves that the
    // first tap brought up the question.
    for (const char* path : p.taps) TapOn(path);
    Frame(2);
    EXPECT_EQ(SceneName(), p.scene);
    EXPECT_EQ(prefs.GetInt("SaveGame"), p.saveGameAfter);
    EXPECT_EQ(prefs.GetInt("Charter"), p.charterAfter);
    const std::string analytics = Analytics();
    // Both events are looked for in every case, so the wrong one being sent fails as surely as the
    // right one not being sent. An empty `event` equals neither name, so then both must be absent.
    for (const char* name : {"start_game", "resume_game"}) {
        const bool sent =
            analytics.find(std::string("\"name\":\"") + name + "\"") != std::string::npos;
        EXPECT_EQ(sent, std::string(p.event) == name) << name;
    }
}

// A new game clears both entries: 1 and 3 become 0 and 0, and a chapter of 2 is cleared even with
// no save. Cancelling and resuming leave both as they were, so a chapter still pending survives.
INSTANTIATE_TEST_SUITE_P(
    Paths, StartMenuPathTest,
    ::testing::Values(
        MenuPath{"NewGameWithoutASaveOpensAtOnce",
                 0,
                 2,
                 {"StartGameBtn"},
                 "GameScene",
                 0,
                 0,
                 "start_game"},
        MenuPath{"NewGameOverASaveAsksThenConfirms",
                 1,
                 3,
                 {"StartGameBtn", "ConfirmBtn"},
                 "GameScene",
                 0,
                 0,
                 "start_game"},
        MenuPath{"NewGameOverASaveCancelledChangesNothing",
                 1,
                 3,
                 {"StartGameBtn", "CancelBtn"},
                 "StartScene",
                 1,
                 3,
                 ""},
        MenuPath{
            "ResumeKeepsThePendingChapter", 1, 3, {"ResumeBtn"}, "GameScene", 1, 3, "resume_game"},
        MenuPath{"ResumeWithoutASaveStillOpensTheGame",
                 0,
                 0,
                 {"ResumeBtn"},
                 "GameScene",
                 0,
                 0,
                 "resume_game"}),
    [](const auto& info) { return std::string(info.param.name); });

// The notice must be up in the same frame as the choice, before the scene changes and takes it
// away.
TEST_F(StartMenuTest, ResumeSaysAtOnceWhatItOpens) {
    const struct {
        int saveGame;
        const char* said;
    } cases[] = {{0, StartScene::kNoSaveText}, {1, StartScene::kResumingText}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saveGame);
        OpenMenu(c.saveGame, 0);
        // Called directly and not tapped, because a tap lets frames pass and the game scene could
        // already be open by the time the notice is read.
        menu->Resume();
        ASSERT_TRUE(menu->saveNotice);
        EXPECT_TRUE(menu->saveNotice->gameObject()->activeInHierarchy());
        EXPECT_EQ(menu->saveNotice->text, c.said);
        Frame();
        EXPECT_EQ(SceneName(), "GameScene");
    }
}

// Nothing has the focus at first: one Down reaches the new game, two the resume button and three
// the settings. The resume case has a save on purpose, since pressing the new-game button by
// mistake would then bring up the question and stay in StartScene.
TEST_F(StartMenuTest, TheMenuAnswersTheArrowsAndEnterAndThePad) {
    const struct {
        const char* name;
        int saveGame;
        std::vector<Key> keys;
        const char* shown;  // what is on screen after
        const char* scene;
    } cases[] = {
        {"enter_on_new_game", 0, {Key::Down, Key::Return}, "", "GameScene"},
        {"pad_a_on_resume", 1, {Key::PadDown, Key::PadDown, Key::PadA}, "", "GameScene"},
        {"new_game_over_a_save_asks", 1, {Key::Down, Key::Return}, "NewGamePanel", "StartScene"},
        {"the_question_cancelled_by_back",
         1,
         {Key::Down, Key::Return, Key::Escape},
         "ButtonPanel1",
         "StartScene"},
        {"settings_and_back",
         0,
         {Key::Down, Key::Down, Key::Down, Key::Return, Key::PadB},
         "ButtonPanel1",
         "StartScene"},
        {"settings",
         0,
         {Key::Down, Key::Down, Key::Down, Key::Return},
         "ButtonPanel2",
         "StartScene"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keyboard mode is static and outlives a scene, so each case starts with it off, and it is
        // put back after the loop so that later tests do not inherit it.
        FocusScope::SetKeyboardMode(false);
        OpenMenu(c.saveGame, 0);
        for (Key key : c.keys) {
            PressKey(key);
            // The wait uses the scope's own constant, so every key meets a focus that has settled
            // after the one before, even where a panel has just changed.
            Seconds(FocusScope::kSettleSeconds);
        }
        EXPECT_EQ(SceneName(), c.scene);
        // An empty name means the menu is gone and the scene's name says enough.
        if (*c.shown) {
            EXPECT_TRUE(Shown(c.shown));
        }
    }
    FocusScope::SetKeyboardMode(false);
}

TEST_F(StartMenuTest, NewGameOverASaveShowsTheQuestionInPlaceOfTheButtons) {
    OpenMenu(1, 0);
    TapOn("StartGameBtn");
    EXPECT_FALSE(Shown("ButtonPanel1"));
    EXPECT_TRUE(Shown("NewGamePanel"));
    Frame(5);
    // The taps and the five frames give an early scene change ample time to show itself.
    EXPECT_EQ(SceneName(), "StartScene") << "nothing opens while the question is asked";
    TapOn("CancelBtn");
    EXPECT_TRUE(Shown("ButtonPanel1"));
    EXPECT_FALSE(Shown("NewGamePanel"));
    EXPECT_TRUE(Shown("StartGameBtn"));
}

TEST_F(StartMenuTest, TheLoadCompletePanelWaitsForTheContentTables) {
    // Only the tables are held back here; the loading of the game scene runs on as usual.
    OpenMenu(0, 0, /*tablesLoaded=*/false);
    Seconds(2.0f);
    // Checked first, so that the panel staying away can be put down to the tables and not to a
    // scene that is still loading.
    ASSERT_GE(menu->asyncLoadScene->operation->progress, 0.9f) << "the game scene is ready";
    EXPECT_FALSE(Shown("LoadCompletePanel"));
    EXPECT_FALSE(Shown("StartGameBtn"));
    // Called directly because their buttons are hidden, and TapOn refuses a hidden object. The
    // guard tested is the one inside the two methods.
    menu->NewGame();
    menu->Resume();
    Frame(2);
    EXPECT_EQ(SceneName(), "StartScene") << "the buttons do nothing before the panel shows";

    // The tables are the last thing waited for, so a single frame is enough to bring up the panel.
    gm->resManager->progress = 1.0f;
    Frame();
    EXPECT_TRUE(Shown("LoadCompletePanel"));
    TapOn("StartGameBtn");
    Frame();
    EXPECT_EQ(SceneName(), "GameScene");
}

TEST_F(StartMenuTest, EachVisitLoadsTheGameSceneAfresh) {
    OpenMenu(0, 0);
    TapOn("StartGameBtn");
    Frame();
    ASSERT_EQ(SceneName(), "GameScene");
    // Loaded directly and not through OpenMenu, so the preferences stay as the first visit left
    // them.
    engine->scenes().LoadSceneNow("StartScene");
    // The manager is asked for again because `gm` dates from the first visit. The panel and the
    // tap that follow show that the second visit has a scene load of its own to complete.
    GameManager::Instance()->resManager->progress = 1.0f;
    Frame(3);
    EXPECT_TRUE(Shown("LoadCompletePanel"));
    TapOn("ResumeBtn");
    Frame();
    EXPECT_EQ(SceneName(), "GameScene");
}

TEST_F(StartMenuTest, TheSettingsGroupHidesTheScreenModesAndPlacesTheVolumeControls) {
    OpenMenu(0, 0);
    // Works for hidden objects as well, but expects the path to exist and to have a RectTransform.
    auto anchored = [this](const char* path) {
        return Find(path)->GetComponent<RectTransform>()->anchoredPosition();
    };
    // Read before the settings open, since that is when the volume button is moved to this place.
    const glm::vec2 windowed = anchored("WindowingBtn");
    TapOn("SetBtn");
    EXPECT_FALSE(Shown("ButtonPanel1"));
    EXPECT_TRUE(Shown("ButtonPanel2"));
    EXPECT_FALSE(Shown("FullScreenBtn"));
    EXPECT_FALSE(Shown("WindowingBtn"));
    // Compared exactly, as one position should be a plain copy of the other; the slider's is
    // computed, hence the small tolerance there.
    EXPECT_EQ(anchored("VolumeBtn"), windowed)
        << "the volume button takes the windowed one's place";
    EXPECT_FALSE(Shown("VolumeSlider"));
    TapOn("VolumeBtn");
    ASSERT_TRUE(Shown("VolumeSlider"));
    const glm::vec2 slider = anchored("VolumeSlider");
    EXPECT_NEAR(slider.x, windowed.x, 1e-3f);
    // UI positions count upwards, so subtracting the distance puts the slider below the button.
    EXPECT_NEAR(slider.y, windowed.y - StartScene::kSliderBelow, 1e-3f);
    TapOn("VolumeBtn");
    EXPECT_FALSE(Shown("VolumeSlider"));
    // The slider is opened once more so that leaving the settings has something to close.
    TapOn("VolumeBtn");
    TapOn("GoBackBtn");
    EXPECT_TRUE(Shown("ButtonPanel1"));
    EXPECT_FALSE(Shown("ButtonPanel2"));
    // The slider's own flag is read and not Shown, which would be false anyway while its panel is
    // hidden. An open slider would otherwise reappear with the panel at the next visit.
    EXPECT_FALSE(Find("VolumeSlider")->activeSelf());
}

TEST_F(StartMenuTest, TheSliderSetsTheMusicLevelOnTheCurveAndTheSoundVolumeAndKeepsIt) {
    OpenMenu(0, 0);
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(audio->audioMixer(), nullptr);
    struct Case {
        float value;
        // The four levels lie on 80 * (value - 1)^3: 0.5 gives 80 * -0.125 = -10, 0.25 gives 80 *
        // -0.421875 = -33.75, and the ends give -80 and 0.
        float decibels;
        // The preference is a whole number, the value times 1000, so 0.25 is kept as 250.
        int kept;
    };
    // The slider starts at 1, so the first value is another.
    for (const Case& c : {Case{0.5f, -10.0f, 500}, Case{0.0f, -80.0f, 0}, Case{1.0f, 0.0f, 1000},
                          Case{0.25f, -33.75f, 250}}) {
        menu->volumeSlider->SetValue(c.value);
        // Starts at a level that no case expects, so a GetFloat that left it alone would be
        // noticed.
        float decibels = 1.0f;
        ASSERT_TRUE(audio->audioMixer()->GetFloat("BGMVolume", decibels));
        EXPECT_NEAR(decibels, c.decibels, 1e-3f) << c.value;
        // The sound volume takes the slider's value as it is; only the music goes through the
        // curve.
        EXPECT_FLOAT_EQ(audio->audioSEVolume, c.value);
        // The default of -1 tells "never stored" from a stored 0, which the silent case needs.
        EXPECT_EQ(prefs.GetInt("Volume", -1), c.kept) << "kept for the next start";
    }
}

TEST_F(StartMenuTest, TheSliderShowsTheSoundVolumeWhenTheMenuOpens) {
    OpenMenu(0, 0);
    // Changed between two openings of the menu, so the second one must read the volume back from
    // the manager; a slider left at its usual 1 would fail.
    AudioManager::Instance()->audioSEVolume = 0.3f;
    engine->scenes().LoadSceneNow("StartScene");
    Frame();
    auto* slider = Find("VolumeSlider")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
}

TEST_F(StartMenuTest, TheSettingsGroupHoldsTheReadingRowsByKeysAndByTap) {
    OpenMenu(0, 0);
    // Reads the text of the button's first child. A button that does not exist gives "(none)", so
    // the comparison fails with readable text and no null is followed.
    auto label = [this](const char* path) {
        GameObject* button = Find(path);
        return button ? button->GetChild(0)->GetComponent<Text>()->text : std::string("(none)");
    };
    // Presses the keys one by one with the same settling time as in the arrows test, so no key
    // arrives while the focus is still changing.
    auto keys = [this](std::initializer_list<Key> pressed) {
        for (Key key : pressed) {
            PressKey(key);
            Seconds(FocusScope::kSettleSeconds);
        }
    };
    // Three steps down reach the settings button, as in the arrows test, and Return opens its
    // group.
    keys({Key::Down, Key::Down, Key::Down, Key::Return});
    ASSERT_TRUE(Shown("ButtonPanel2"));
    EXPECT_EQ(label("TextSpeedBtn"), "文字速度：标准");
    EXPECT_EQ(label("AutoAdvanceBtn"), "自动播放：关");
    // The group opens on the volume; the rows follow it.
    keys({Key::Down, Key::Return});
    EXPECT_EQ(label("TextSpeedBtn"), "文字速度：快");
    // Each press moves the speed one step up and stores it: 2 here, then 3 after the tap at the
    // end. The label and the stored number are checked together so that they cannot drift apart.
    EXPECT_EQ(prefs.GetInt("TextSpeed", -1), 2);
    keys({Key::Down, Key::PadA});
    EXPECT_EQ(label("AutoAdvanceBtn"), "自动播放：开");
    EXPECT_EQ(prefs.GetInt("AutoAdvance", -1), 1);
    // Turned off before the tap, so the last step is made as by a player without keys, and so that
    // the static mode is not left on for later tests.
    FocusScope::SetKeyboardMode(false);
    TapOn("TextSpeedBtn");
    Frame();
    EXPECT_EQ(label("TextSpeedBtn"), "文字速度：很快");
    EXPECT_EQ(prefs.GetInt("TextSpeed", -1), 3);
}

}  // namespace
}  // namespace lantern::test
