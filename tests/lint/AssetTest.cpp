// Pictures, clips and templates: those the records name, those of the opened puzzles and those the
// game always loads. Each case removes or renames one and expects exactly that finding.
#include "lint/LintFixture.h"

namespace lantern::lint::test {
namespace {

class AssetTest : public LintCaseTest {};
TEST_P(AssetTest, ReportsExactlyTheMissingAsset) {
    RunCase();
}

// Builds the change for a case that only deletes a file. The path is captured by value because the
// lambda runs long after this call has returned.
auto Remove(std::string file) {
    return [=](LintFixture& f) { f.RemoveFile(file); };
}

// Each entry gives a name, the change made to the story, the complete list of findings expected
// and, optionally, a piece of the report's text. An empty list means the change must go
// unreported. Findings about assets the game itself needs are charged to "game" and carry no
// record number.
const Case kAssets[] = {
    {"MapBackground",
     [](LintFixture& f) { f.Record("MapData", 13)["mapImageIndex"] = "5"; },
     {Err(Kind::Sprite, "MapData", 13)},
     "sprite Map/5 (its background, \"mapImageIndex\") does not exist"},
    {"MapBackgroundAsPng",
     [](LintFixture& f) {
         // Only a PNG is written for this background, so the case shows that an SVG is not
         // required. Its width matters too: 9000 pixels at 100 per unit is 90 units, walkable to
         // 90 / 2 - 1.7 = 43.3 on either side, and a background too narrow for the arrivals on map
         // 13 would add a finding of its own.
         f.Record("MapData", 13)["mapImageIndex"] = "6";
         f.Png("Map", "6", 9000, 1080);
     },
     {}},
    {"ObjectPicture",
     [](LintFixture& f) { f.Record("MapEventData", kObject)["imageIndex"] = "2"; },
     {Err(Kind::Sprite, "MapEventData", kObject)},
     "sprite MapEvent/2"},
    {"ItemIcon", Remove("SpriteAtlas/Item/3.svg"), {Err(Kind::Sprite, "ItemData", 3)}, "Item/3"},
    {"PagePicture",
     [](LintFixture& f) {
         // The missing picture is charged to the page that names it, not to the object that shows
         // the page.
         f.Record("PageData", 1)["imageIndex"] = "3";
         f.Record("MapEventData", kObject)["showPanel"] = "1";
     },
     {Err(Kind::Sprite, "PageData", 1)},
     "sprite Page/3"},
    {"HintPicture",
     [](LintFixture& f) { f.Record("TipsData", 1)["tipsImageIndex"] = "2"; },
     {Err(Kind::Sprite, "TipsData", 1)},
     "sprite Tips/2"},
    {"PuzzleHintPicture",
     [](LintFixture& f) { f.Record("MiniGameTipsData", 1)["tipsImageIndex"] = "4"; },
     {Err(Kind::Sprite, "MiniGameTipsData", 1)},
     "sprite MiniGameTips/4"},
    {"Portrait",
     [](LintFixture& f) { f.Record("DialogData", 1)["npcImg"] = "守夜人"; },
     {Err(Kind::Sprite, "DialogData", 1)},
     "sprite NPC/守夜人"},
    {"PortraitPresent",
     [](LintFixture& f) {
         // The same portrait name as in the case before, this time with its picture supplied, so
         // the two differ only in whether the file exists.
         f.Record("DialogData", 1)["npcImg"] = "守夜人";
         f.Svg("NPC", "守夜人", 600, 800);
     },
     {}},
    {"Voice",
     [](LintFixture& f) { f.Record("DialogData", 1)["audio"] = "低语"; },
     {Err(Kind::Clip, "DialogData", 1)},
     "sound effect \"低语\" (its voice, \"audio\") does not exist: no Audio/SE/低语.ogg"},
    {"VoiceNamedWithItsExtension",
     [](LintFixture& f) {
         // The record writes the name with an extension while the sound is created under the bare
         // name; the two must still be matched.
         f.Record("DialogData", 1)["audio"] = "低语.wav";
         f.Sound("低语");
     },
     {}},
    {"SoundCue",
     [](LintFixture& f) { f.Record("DialogGroupData", kHint)["audio"] = "敲门"; },
     {Err(Kind::Clip, "DialogGroupData", kHint)},
     "its sound cue"},
    {"ObjectMusic",
     [](LintFixture& f) { f.Record("MapEventData", kObject)["playBGM"] = "夜歌"; },
     {Err(Kind::Clip, "MapEventData", kObject)},
     "music \"夜歌\" (\"playBGM\") does not exist: no Audio/BGM/夜歌.ogg"},
    {"EventMusic",
     [](LintFixture& f) {
         // Same missing music as for the object above, but the finding must point at the automatic
         // event's own record.
         f.Record("AutoEventData", LintFixture::kEnemyEvent)["playBGM"] = "夜歌";
     },
     {Err(Kind::Clip, "AutoEventData", LintFixture::kEnemyEvent)}},
    // Three puzzles play this sound; each is told.
    {"PuzzleSound",
     Remove("Audio/SE/效果音8.wav"),
     {Err(Kind::Clip, "puzzle", 3), Err(Kind::Clip, "puzzle", 5), Err(Kind::Clip, "puzzle", 32)},
     "sound effect \"效果音8\" (played by the puzzle)"},
    {"PuzzleMusic", Remove("Audio/BGM/第三章1.ogg"), {Err(Kind::Clip, "puzzle", 6)}},
    {"PuzzlePicture",
     Remove("SpriteAtlas/Page/1.svg"),
     {Err(Kind::Sprite, "puzzle", 6), Err(Kind::Sprite, "puzzle", 7)}},
    {"PuzzleTemplate",
     Remove("Prefabs/MiniGame/MiniGame12.json"),
     {Err(Kind::Template, "puzzle", 12)},
     "template MiniGame/MiniGame12 (the puzzle itself) does not exist"},
    // Nothing opens puzzle 12 any more, so its template is not needed (and without one the
    // puzzle is only not in the game yet).
    {"TemplateOfAnUnopenedPuzzle",
     [](LintFixture& f) {
         f.RemoveFile("Prefabs/MiniGame/MiniGame12.json");
         // Clearing this field is what separates the case from PuzzleTemplate: the same file is
         // gone, but with no object opening the puzzle the template error must give way to a
         // single warning.
         f.Record("MapEventData", LintFixture::PuzzleObject(12))["miniGame"] = "";
     },
     {Warn(Kind::PuzzleUnopened, "puzzle", 12)}},
    {"TemplateNotAnObject",
     [](LintFixture& f) { f.Template("MapObject/MapItem", "[1]"); },
     {Err(Kind::Template, "game")},
     "template MapObject/MapItem (every map object) is not a JSON object the game can read"},
    {"DialogPanel", Remove("Prefabs/UI/DialogPanel.json"), {Err(Kind::Template, "game")}},
    {"ChapterPanel", Remove("Prefabs/UI/NextChapterPanel.json"), {Err(Kind::Template, "game")}},
    {"BubbleTemplate",
     [](LintFixture& f) {
         // Removing the template is paired with a position on a dialog group, so that a record
         // calls for a speech bubble. The dialog and chapter panels above are reported on removal
         // alone.
         f.RemoveFile("Prefabs/MapObject/DialogItem.json");
         f.Record("DialogGroupData", kHint)["pos"] = "1,2";
     },
     {Err(Kind::Template, "game")},
     "Prefabs/MapObject/DialogItem (a speech bubble)"},
    {"FogTemplate",
     [](LintFixture& f) {
         // Fog is switched on for a map in the same step, so the removed template has a user. The
         // error is still charged to the game, not to map 13.
         f.RemoveFile("Prefabs/MapObject/MapFog.json");
         f.Record("MapData", 13)["hasFog"] = "1";
     },
     {Err(Kind::Template, "game")},
     "Prefabs/MapObject/MapFog"},
    {"Footsteps", Remove("Audio/SE/walk.wav"), {Err(Kind::Clip, "game")}, "the player's footsteps"},
    {"EnemySound", Remove("Audio/SE/蜘蛛出现.wav"), {Err(Kind::Clip, "game")}},
    {"MenuMusic", Remove("Audio/BGM/主界面.ogg"), {Err(Kind::Clip, "game")}},
};
// Every entry becomes a separate test named through CaseName, so the names in the table must stay
// unique.
INSTANTIATE_TEST_SUITE_P(Cases, AssetTest, ::testing::ValuesIn(kAssets), CaseName);

}  // namespace
}  // namespace lantern::lint::test
