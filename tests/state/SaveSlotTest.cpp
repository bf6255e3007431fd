// Save slots: the exact bytes of a slot file, saving and restoring a game, the order in which the
// managers take part, writes that fail without touching the last good save, and damaged files that
// end a load without changing anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "audio/AudioAssets.h"
#include "audio/AudioManager.h"
#include "content/ContentFixture.h"
#include "platform/audio/AudioBackend.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/Nrbf.h"
#include "state/DataManager.h"

namespace lantern::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Drives DataManager through its own calls and checks what it leaves in the slot files, the
// preferences, the log and the live managers. A save gathers the switches, the music and the
// participants' fields into gameData and writes that record; a load reads and checks a whole
// record before it touches the switch store or the managers. Slot paths come from a static
// function, so a second DataManager reads what the first one wrote. Damage is made by writing
// bytes straight to a slot path, past the saving code.
class SaveSlotTest : public ContentFixture {
protected:
    void SetUp() override {
        // Must come first, because the lines below already use the engine.
        ContentFixture::SetUp();
        std::string assets = NewTemporaryDir("lantern-audio-");
        MakeAudioAssets(assets);
        UseAssets(assets);
        // Emptied after the switch of folder, so that a clip cached from another folder is not
        // played in place of one made here.
        AudioClip::ClearCache();
        engine->SetAudio(AudioBackend::CreateDefault(true));
    }

    std::string Slot(int n) const { return DataManager::SlotPath("GameData", n); }
    // A file that is missing or cannot be opened gives an empty vector, not an error, so comparing
    // with known non-empty bytes also proves that the file exists.
    static Bytes FileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteBytes(const std::string& path, const Bytes& bytes) {
        // A test may damage a slot before anything was saved, when the save folder need not exist
        // yet; an existing folder is left as it is.
        fs::create_directories(fs::path(path).parent_path());
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // when the function returns.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static Bytes Stream(const std::string& text) { return Nrbf::WriteString(text); }

    DataManager data;
};

// A record whose text is given as it is, to reach exact lengths.
struct Note {
    // Gives the slot file its name: saved to slot 1, this record lands in Note1.txt.
    static constexpr const char* kRecordName = "Note";
    std::string text;
};
std::string ToJson(const Note& note) {
    return note.text;
}

// Builds the expected file by hand, independently of Nrbf: 17 bytes of stream header, a string
// record (0x06) with its object id, the length prefix, the text and the end mark 0x0B. The prefix
// holds seven bits per byte, lowest first, with the top bit set when another byte follows. Two
// bytes therefore fit only texts of 128 to 16383 bytes.
Bytes SlotBytes(std::uint8_t low, std::uint8_t high, const std::string& json) {
    const std::uint8_t header[] = {0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0,   0,
                                   0,    0, 0, 0, 0, 0x06, 1,    0,    0,    0, low, high};
    // The bytes pass through char and back to unsigned, which keeps values such as 0xFF unchanged;
    // the iterator range also keeps the zeros, where a C string would end at the first one.
    std::string text(std::begin(header), std::end(header));
    text += json;
    text += '\x0B';
    return Bytes(text.begin(), text.end());
}

TEST_F(SaveSlotTest, SlotFileIsTheBinaryStreamOfTheJsonText) {
    // Two quotes and 198 letters make 200 bytes. The prefix is 0xC8 0x01: 0x48 is 72, and 1 times
    // 128 brings it to 200.
    Note note{"\"" + std::string(198, 'n') + "\""};
    ASSERT_TRUE(data.SaveData(note, 1));
    EXPECT_EQ(FileBytes(dataDir + "/game_SaveData/Note1.txt"), SlotBytes(0xC8, 0x01, note.text))
        << "200 bytes of text";

    GameData record;
    // Pads the music name until the whole JSON is 400 bytes: the record is measured with its
    // default name and each added letter is one byte. The empty record must be shorter than 400
    // bytes, or the unsigned subtraction would wrap round. The prefix is then 0x90 0x03, 16 plus 3
    // times 128.
    record.bgm = std::string(400 - ToJson(record).size(), 'a');
    const std::string json = ToJson(record);
    ASSERT_EQ(json.size(), 400u);
    ASSERT_TRUE(data.SaveData(record, 0));
    EXPECT_EQ(Slot(0), dataDir + "/game_SaveData/GameData0.txt");
    EXPECT_EQ(FileBytes(Slot(0)), SlotBytes(0x90, 0x03, json));
    EXPECT_TRUE(log.Contains(dataDir)) << "the data directory is logged";
    EXPECT_EQ(log.Count("存档1"), 1);
    EXPECT_EQ(log.Count("存档0"), 1);
}

TEST_F(SaveSlotTest, SaveAndLoadRestoreSwitchesRecordAndMusic) {
    AudioManager* audio = GameObject::Create("Audio")->AddComponent<AudioManager>();
    audio->PlayBGM("甲", true);
    // Touches switches 99 down to 60. Every third one is only read, the others are set, on for
    // even n: 99 is set off, 98 on, 97 only read. Descending numbers make first-touch order differ
    // from sorted order, so a store that sorted its entries would be noticed.
    for (int n = 1; n <= 40; ++n) {
        if (n % 3 == 0)
            data.GetSwitch(100 - n);  // only read: recorded as off
        else
            data.SetSwitch(100 - n, n % 2 == 0);
    }
    data.gameData.UnableToUnlockAchievement7 = true;
    // A copy taken before the save, so the comparison after the load does not depend on what
    // saving does to the live store.
    const SwitchStore saved = data._switchList;

    ASSERT_TRUE(data.SaveGame(2));
    EXPECT_EQ(prefs.GetInt("SaveGame"), 1);
    EXPECT_EQ(data.gameData.switchIntList.size(), 40u);
    EXPECT_EQ(data.gameData.switchBoolList.size(), 40u);
    EXPECT_EQ(data.gameData.switchIntList.front(), 99) << "the order switches were first touched";
    EXPECT_EQ(data.gameData.bgm, "甲");

    // A second store starts with no switches and no record, so all it holds after the load must
    // have come from the file.
    DataManager other;
    audio->StopBGM();
    // Lets the fade-out finish, so that the music found after the load was started by the load and
    // was not still playing.
    Seconds(1.1f);
    ASSERT_EQ(audio->CurrentBGMName(), "");
    ASSERT_TRUE(other.LoadGame(2));
    EXPECT_EQ(other._switchList.entries(), saved.entries());
    EXPECT_TRUE(other.gameData.UnableToUnlockAchievement7);
    EXPECT_EQ(other.gameData, data.gameData);
    EXPECT_EQ(audio->CurrentBGMName(), "甲") << "the saved music plays again";
    EXPECT_TRUE(audio->bgm->loop());
    EXPECT_EQ(log.Count("数据加载"), 1);
}

TEST_F(SaveSlotTest, LoadingARecordWithoutMusicFadesTheMusicOut) {
    AudioManager* audio = GameObject::Create("Audio")->AddComponent<AudioManager>();
    // Saved while nothing plays, so the record carries an empty music name.
    ASSERT_TRUE(data.SaveGame(0));
    EXPECT_EQ(data.gameData.bgm, "");
    audio->PlayBGM("乙", true);
    Seconds(1.0f);
    ASSERT_TRUE(data.LoadGame(0));
    EXPECT_EQ(audio->CurrentBGMName(), "乙") << "fading out";
    // The name stays until the fade ends, so it is checked once right after the load and once when
    // the fade is over.
    Seconds(1.1f);
    EXPECT_EQ(audio->CurrentBGMName(), "");
}

TEST_F(SaveSlotTest, TheMusicTakesPartWhileItsManagerLives) {
    AudioManager* audio = GameObject::Create("Audio")->AddComponent<AudioManager>();
    audio->PlayBGM("甲", true);
    GameObject::Create("Audio (copy)")->AddComponent<AudioManager>();
    // One frame lets the second manager start up before the save asks for the music.
    Frame();
    ASSERT_TRUE(data.SaveGame(1));
    EXPECT_EQ(data.gameData.bgm, "甲")
        << "a copy of the manager does not take the first one's place";

    // Destruction takes effect with the next frame, so the save has to wait for it.
    GameObject::Destroy(audio->gameObject());
    Frame();
    ASSERT_TRUE(data.SaveGame(2));
    EXPECT_EQ(data.gameData.bgm, "") << "without the manager a save records no music";
    ASSERT_TRUE(data.LoadGame(1)) << "and a load leaves the music alone";
    // The record takes the name from slot 1 although no manager is left to play it.
    EXPECT_EQ(data.gameData.bgm, "甲");
}

TEST_F(SaveSlotTest, AFailedWriteKeepsTheLastGoodSaveAndReportsNoSave) {
    data.SetSwitch(5, true);
    ASSERT_TRUE(data.SaveGame(1));
    const Bytes good = FileBytes(Slot(1));
    // Set back to 0 because the good save raised it to 1; otherwise a failed save that wrongly set
    // it could not be told apart.
    prefs.SetInt("SaveGame", 0);

    // The save folder's place is taken by a regular file, so the slot's parent is not a folder.
    const std::string folder = dataDir + "/game_SaveData";
    const std::string aside = dataDir + "/aside";
    fs::rename(folder, aside);
    std::ofstream(folder) << "not a folder";
    // Makes the new record differ from the saved one, so equal bytes at the end prove that the old
    // file was kept and not rewritten.
    data.SetSwitch(6, true);
    log.Clear();
    EXPECT_FALSE(data.SaveGame(1));
    EXPECT_EQ(log.Count("存档1失败"), 1);
    EXPECT_EQ(prefs.GetInt("SaveGame"), 0) << "a failed save is not reported as a save";

    fs::remove(folder);
    fs::rename(aside, folder);
    EXPECT_EQ(FileBytes(Slot(1)), good);
    // Counts everything in the folder, whatever its name. Slot 1 is the only one saved here, so a
    // second entry would be a leftover of the failed write.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
}

TEST_F(SaveSlotTest, UnsavedProgressIsRaisedByTheStoryAndClearedByASlotOrALoad) {
    using Steps = void (*)(DataManager&);
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas capture nothing and get their
        // store as the argument.
        Steps steps;
        bool unsaved;
    } cases[] = {
        {"a store just made", [](DataManager&) {}, false},
        {"a switch turned on", [](DataManager& d) { d.SetSwitch(5, true); }, true},
        {"a switch set to the state it reads as", [](DataManager& d) { d.SetSwitch(5, false); },
         false},
        {"a switch read for the first time", [](DataManager& d) { d.GetSwitch(9); }, false},
        {"a switch set again to its state after a save",
         [](DataManager& d) {
             d.SetSwitch(5, true);
             d.SaveGame(1);
             // Only a real change of state counts: the switch is already on, so the mark cleared
             // by the save stays down.
             d.SetSwitch(5, true);
         },
         false},
        {"a manual slot written",
         [](DataManager& d) {
             d.SetSwitch(5, true);
             d.SaveGame(2);
         },
         false},
        {"only the automatic save written",
         [](DataManager& d) {
             d.SetSwitch(5, true);
             // Slot 0 is the automatic save and leaves the mark up, where slot 2 in the row above
             // clears it.
             d.SaveGame(0);
         },
         true},
        {"a save that was not written",
         [](DataManager& d) {
             d.SetSwitch(5, true);
             // A slot number below zero makes the save fail, so the progress is still unsaved.
             d.SaveGame(-1);
         },
         true},
        {"a slot loaded",
         [](DataManager& d) {
             d.SaveGame(3);
             d.SetSwitch(6, true);
             d.LoadGame(3);
         },
         false},
        {"a change after a load",
         [](DataManager& d) {
             d.SaveGame(3);
             d.LoadGame(3);
             d.SetSwitch(6, true);
         },
         true},
        {"a load that found nothing",
         [](DataManager& d) {
             d.SetSwitch(6, true);
             // No row writes slot 4 and this store has no record of its own, so the load fails and
             // the mark stays up.
             d.LoadGame(4);
         },
         true},
        {"a new game begun",
         [](DataManager& d) {
             d.SetSwitch(6, true);
             // The new game turns switch 1 on by itself, and that preset does not count as
             // progress.
             d.InitGame();
         },
         false},
    };
    for (const Case& c : cases) {
        // Each row gets its own store, since the mark and the switches would carry over. The slot
        // files do carry over, which is why rows that load slot 3 save it first.
        DataManager store;
        c.steps(store);
        EXPECT_EQ(store.HasUnsavedProgress(), c.unsaved) << c.what;
    }
}

TEST_F(SaveSlotTest, DamagedOrForeignFilesEndTheLoadAndChangeNothing) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes truncated = Stream(ToJson(GameData{}));
    // Half the stream still has a valid start, so the damage shows only when the text runs out.
    truncated.resize(truncated.size() / 2);
    Bytes notAString = Stream("x");
    // Index 17 is the first byte after the stream header of 1 + 4 + 4 + 4 + 4 bytes, where the
    // type of the root record stands.
    notAString[17] = 0x05;  // a class record where the string should be
    const std::vector<Case> cases = {
        {"empty file", {}},
        {"plain text", Bytes{'{', '}', '\n'}},
        {"truncated stream", truncated},
        {"root that is not a string", notAString},
        {"text that is not JSON", Stream("存档")},
        {"JSON that is not an object", Stream("[1,2,3]")},
        {"a field of the wrong type", Stream(R"({"currentMapIndex":"three"})")},
        {"switch lists of different lengths",
         Stream(R"({"switchIntList":[1,2],"switchBoolList":[true]})")},
    };
    data.SetSwitch(9, true);
    data.gameData.currentMapIndex = 4;
    // Gives this run a record to fall back on. A missing file would be restored from it, but a
    // damaged one must fail instead, which the rows below check.
    ASSERT_TRUE(data.SaveGame(0));
    const GameData before = data.gameData;
    const auto switches = data._switchList.entries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each row, since a damaged file may have been moved aside by the load
        // before it.
        WriteBytes(Slot(3), c.bytes);
        log.Clear();
        EXPECT_FALSE(data.LoadGame(3));
        EXPECT_EQ(data.gameData, before);
        EXPECT_EQ(data._switchList.entries(), switches);
        EXPECT_EQ(log.Count("读档中止"), 1);
        EXPECT_FALSE(log.Contains("数据加载"));
    }
}

TEST_F(SaveSlotTest, AtStartTheStoreIsRebuiltFromTheSlotFilesAndDamagedOnesAreKeptAside) {
    data.gameData.currentMapIndex = 21;
    ASSERT_TRUE(data.SaveData(data.gameData, 0));
    ASSERT_TRUE(data.SaveData(data.gameData, 1));
    ASSERT_TRUE(data.SaveData(data.gameData, 2));
    WriteBytes(Slot(3), Stream("not a record"));
    WriteBytes(dataDir + "/prefs.json", Bytes{'{', '"'});  // damaged settings
    // A leftover temporary file of a write that never finished. Its name carries the id of this
    // very process, so the clean-up may not spare files for matching the running process.
    WriteBytes(
        DataManager::SaveDirectory() + "/.GameData1.txt.tmp-" + std::to_string(::getpid()) + "-9",
        Bytes{1, 2});
    // Opened only now, so that it reads the damaged settings and begins without the keys of the
    // earlier saves.
    KeyValueStore store(dataDir + "/prefs.json");
    store.SetInt("SaveGame2", 0);  // cleared by the player: stays cleared
    DataManager::ReconcileSaves(store);

    EXPECT_EQ(store.GetInt("SaveGame"), 1) << "继续游戏 resumes the intact slot 0";
    // Slots 1 and 2 hold the same record and differ only in their keys: a missing key is filled in
    // from the file, while a 0 that was set stays.
    EXPECT_EQ(store.GetInt("SaveGame1"), 1);
    EXPECT_FALSE(store.GetString("SaveGameTime1").empty()) << "the file's time";
    EXPECT_EQ(store.GetInt("SaveGame2"), 0);
    EXPECT_EQ(store.GetInt("SaveGame3"), 0);
    EXPECT_FALSE(fs::exists(Slot(3)));
    EXPECT_EQ(FileBytes(Slot(3) + ".damaged"), Stream("not a record"));
    EXPECT_FALSE(fs::exists(DataManager::SaveDirectory() + "/.GameData1.txt.tmp-" +
                            std::to_string(::getpid()) + "-9"));
    // One notice covers both kinds of damage, the settings file and the slot.
    const std::string notice = DataManager::SavesNotice();
    EXPECT_NE(notice.find("设置文件已损坏"), std::string::npos) << notice;
    EXPECT_NE(notice.find("存档3无法读取"), std::string::npos) << notice;

    DataManager resumed;
    ASSERT_EQ(resumed.LoadData(resumed.gameData, 0), DataManager::SlotRead::Loaded);
    EXPECT_EQ(resumed.gameData.currentMapIndex, 21);
}

TEST_F(SaveSlotTest, ADamagedSlotIsKeptAsideSoTheNextSaveDoesNotReplaceIt) {
    WriteBytes(Slot(0), Bytes{'x'});
    prefs.SetInt("SaveGame", 1);
    EXPECT_FALSE(data.LoadGame(0));
    EXPECT_EQ(prefs.GetInt("SaveGame"), 0) << "nothing to resume any more";
    // Writes a new file under the slot's own name; the unreadable bytes must survive next to it.
    ASSERT_TRUE(data.SaveGame(0));
    EXPECT_EQ(FileBytes(Slot(0) + ".damaged"), Bytes{'x'});
}

TEST_F(SaveSlotTest, AbsentFileRestoresFromThisRunsRecordOnly) {
    DataManager fresh;
    fresh.SetSwitch(3, true);
    EXPECT_FALSE(fresh.LoadGame(2)) << "nothing saved or loaded in this run";
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(fresh._switchList.entries(), (std::vector<SwitchStore::Entry>{{3, true}}));

    data.SetSwitch(7, true);
    ASSERT_TRUE(data.SaveGame(0));
    data.SetSwitch(8, true);
    // Slot 2 has no file, so the record of the save to slot 0 is used. It was made before switch 8
    // was touched, so 8 is gone and only 7 remains.
    EXPECT_TRUE(data.LoadGame(2)) << "the record of the last save of this run";
    EXPECT_EQ(data._switchList.entries(), (std::vector<SwitchStore::Entry>{{7, true}}));
}

// A stand-in for one of the managers that own part of the live game; it writes down every call
// together with what it saw of the record and the switch store at that moment.
class Recorder : public Component, public SaveParticipant {
public:
    // Neither pointer is owned. Both must be set before the store calls this component, because
    // each call writes through them.
    std::vector<std::string>* calls = nullptr;
    DataManager* data = nullptr;
    std::string name;

    void Save(SaveStage stage, GameData& d) override {
        // Noted before the record is changed, so the line shows what the participant was handed
        // and not what it added.
        calls->push_back("save " + name + Seen(stage, d));
        if (stage == SaveStage::CurrentMap) d.currentMapIndex = 12;
    }
    void Restore(SaveStage stage, const GameData& d) override {
        calls->push_back("restore " + name + Seen(stage, d));
    }
    void NewGame(SaveStage) override { calls->push_back("new " + name); }

private:
    // Gives the number of switches in the record, then in the live store: "0/2" means two live
    // switches not yet copied to the record, "2/0" a loaded record not yet applied.
    std::string Seen(SaveStage, const GameData& d) const {
        return " switches=" + std::to_string(d.switchIntList.size()) + "/" +
               std::to_string(data->_switchList.size()) + " bgm=" + d.bgm;
    }
};

TEST_F(SaveSlotTest, ParticipantsAreCalledAtTheirPlaceInTheOrder) {
    AudioManager* audio = GameObject::Create("Audio")->AddComponent<AudioManager>();
    audio->PlayBGM("甲", true);
    std::vector<std::string> calls;
    const std::vector<std::pair<SaveStage, std::string>> stages = {
        {SaveStage::MapEntry, "entry"},     {SaveStage::Lights, "lights"},
        {SaveStage::PuzzleHints, "puzzle"}, {SaveStage::Bag, "bag"},
        {SaveStage::Player, "player"},      {SaveStage::StoryHint, "hint"},
        {SaveStage::CurrentMap, "map"},     {SaveStage::GuideStep, "guide"},
    };
    // Registered from the map entry to the guide step, the reverse of the order expected below, so
    // that order comes from the stages and not from registration.
    for (const auto& [stage, name] : stages) {
        auto* r = GameObject::Create(name)->AddComponent<Recorder>();
        r->calls = &calls;
        r->data = &data;
        r->name = name;
        data.AddParticipant(stage, r);
        // Were it kept twice, every line expected below would appear twice.
        data.AddParticipant(stage, r);  // a second registration is ignored
    }
    data.SetSwitch(1, true);
    data.SetSwitch(2, false);

    ASSERT_TRUE(data.SaveGame(0));
    EXPECT_EQ(data.gameData.currentMapIndex, 12) << "a participant's field reaches the file";
    // The switches and the music enter the record between the puzzle and the lights stage, so only
    // the lights see "2/2" and a music name.
    const std::vector<std::string> saving = {
        "save guide switches=0/2 bgm=",    "save map switches=0/2 bgm=",
        "save hint switches=0/2 bgm=",     "save player switches=0/2 bgm=",
        "save bag switches=0/2 bgm=",      "save puzzle switches=0/2 bgm=",
        "save lights switches=2/2 bgm=甲",
    };
    EXPECT_EQ(calls, saving) << "the map entry takes no part in saving";

    calls.clear();
    // Emptied so the moment of refilling shows: the record has its two switches from the start,
    // while the live store goes from 0 to 2 just before the lights.
    data._switchList.Clear();
    ASSERT_TRUE(data.LoadGame(0));
    const std::vector<std::string> loading = {
        "restore guide switches=2/0 bgm=甲",  "restore map switches=2/0 bgm=甲",
        "restore hint switches=2/0 bgm=甲",   "restore player switches=2/0 bgm=甲",
        "restore bag switches=2/0 bgm=甲",    "restore puzzle switches=2/0 bgm=甲",
        "restore lights switches=2/2 bgm=甲", "restore entry switches=2/2 bgm=甲",
    };
    EXPECT_EQ(calls, loading);

    calls.clear();
    GameObject::Destroy(engine->scenes().active().Find("map"));
    // Completes the destruction, so the new game finds one participant gone by itself and another
    // removed by hand.
    Frame();
    data.RemoveParticipant(engine->scenes().active().Find("hint")->GetComponent<Recorder>());
    data.InitGame();
    // The bag, the puzzle, the player and the map entry are still registered, but a new game does
    // not call their stages.
    const std::vector<std::string> newGame = {"new guide", "new lights"};
    EXPECT_EQ(calls, newGame) << "destroyed and removed participants are not called";
    EXPECT_EQ(data._switchList.entries(), (std::vector<SwitchStore::Entry>{{1, true}}));
    EXPECT_EQ(prefs.GetInt("SaveGame"), 0);
}

}  // namespace
}  // namespace lantern::test
