// Sprites, clips and object templates: those the records name, those of the puzzles the content
// opens and those the game's own screens always load.
#include "lint/Checks.h"
#include "lint/PuzzleFacts.h"

namespace lantern::lint {

namespace {

using ClipFolder = AssetFolder::ClipFolder;
using TemplateState = AssetFolder::TemplateState;

// Looks up one reference per call and reports an error only when the lookup fails. `where` and
// `record` say who makes the reference, and `use` puts its purpose into the message. It keeps
// references to the folder and the report, so both must outlive it.
class AssetRefs {
public:
    AssetRefs(const AssetFolder& assets, Report& report) : assets_(assets), report_(report) {}

    // There is no exemption for an empty name here, unlike in Clip, so a caller whose sprite is
    // optional has to test for that first.
    void Sprite(const char* where, std::optional<int> record, const std::string& atlas,
                const std::string& name, const std::string& use) {
        if (!assets_.SpriteExists(atlas, name))
            report_.Error(Kind::Sprite, where, record,
                          "sprite " + atlas + "/" + name + " (" + use +
                              ") does not exist: no SpriteAtlas/" + atlas + "/" + name +
                              ".svg or .png");
    }
    void Clip(const char* where, std::optional<int> record, ClipFolder folder,
              const std::string& name, const std::string& use) {
        // An empty clip name means that no sound is wanted, which lets callers pass optional
        // fields without testing them.
        if (name.empty() || assets_.ClipExists(folder, name)) return;
        const char* kind = folder == ClipFolder::BGM ? "music" : "sound effect";
        const char* dir = folder == ClipFolder::BGM ? "BGM" : "SE";
        report_.Error(Kind::Clip, where, record,
                      std::string(kind) + " \"" + name + "\" (" + use +
                          ") does not exist: no Audio/" + dir + "/" + name +
                          ".ogg, .wav or .synth");
    }
    void Template(const char* where, std::optional<int> record, const std::string& path,
                  const std::string& use) {
        // A missing file and one that is there but cannot be read as a template get different
        // messages, since they are mended differently.
        TemplateState state = assets_.Template(path);
        if (state == TemplateState::Present) return;
        report_.Error(
            Kind::Template, where, record,
            "template " + path + " (" + use + ") " +
                (state == TemplateState::Missing ? "does not exist"
                                                 : "is not a JSON object the game can read"));
    }

private:
    const AssetFolder& assets_;
    Report& report_;
};

// Walks each content list and checks the files its records name. Picture numbers become file names
// in decimal, so a map with mapImageIndex 1 needs SpriteAtlas/Map/1.svg or .png. Each record is
// checked by itself: two maps sharing a missing picture lead to two errors, each under its own
// index.
void CheckRecordAssets(const ResManager& c, AssetRefs& refs) {
    for (const MapData& m : c.mapList)
        refs.Sprite(tables::kMapData.name, m.index, "Map", std::to_string(m.mapImageIndex),
                    "its background, \"mapImageIndex\"");
    for (const MapEventData& m : c.mapEventList) {
        refs.Sprite(tables::kMapEventData.name, m.index, "MapEvent", std::to_string(m.imageIndex),
                    "its picture, \"imageIndex\"");
        refs.Clip(tables::kMapEventData.name, m.index, ClipFolder::BGM, m.playBGM, "\"playBGM\"");
    }
    for (const AutoEventData& e : c.autoEventList)
        refs.Clip(tables::kAutoEventData.name, e.index, ClipFolder::BGM, e.playBGM, "\"playBGM\"");
    for (const DialogData& d : c.dialogList) {
        // A line of dialog may have no portrait. Without this test the empty name would be looked
        // up as a sprite and reported.
        if (!d.spriteName.empty())
            refs.Sprite(tables::kDialogData.name, d.index, "NPC", d.spriteName,
                        "its portrait, \"npcImg\"");
        refs.Clip(tables::kDialogData.name, d.index, ClipFolder::SE, d.audio,
                  "its voice, \"audio\"");
    }
    for (const DialogGroup& g : c.dialogGroupList)
        refs.Clip(tables::kDialogGroupData.name, g.index, ClipFolder::SE, g.audio,
                  "its sound cue, \"audio\"");
    // An item has no separate picture number here: its own index names the icon, so renumbering
    // item 7 also means renaming SpriteAtlas/Item/7.
    for (const ItemData& i : c.itemList)
        refs.Sprite(tables::kItemData.name, i.index, "Item", std::to_string(i.index), "its icon");
    for (const PageData& p : c.pageList)
        refs.Sprite(tables::kPageData.name, p.index, "Page", std::to_string(p.imageIndex),
                    "its picture, \"imageIndex\"");
    for (const TipsData& t : c.tipsList)
        refs.Sprite(tables::kTipsData.name, t.index, "Tips", std::to_string(t.tipsImageIndex),
                    "its picture, \"tipsImageIndex\"");
    for (const MiniGameTipsData& t : c.miniGameTipsList)
        refs.Sprite(tables::kMiniGameTipsData.name, t.index, "MiniGameTips",
                    std::to_string(t.tipsImageIndex), "its picture, \"tipsImageIndex\"");
}

// Checks only the puzzles listed in the context as opened, so the missing files of a puzzle that
// the content never opens raise no error. The puzzle's number stands in the place of the record
// index in each message.
void CheckPuzzleAssets(const LintContext& context, AssetRefs& refs) {
    bool chapterPanel = false;
    for (int n : context.openedPuzzles) {
        const PuzzleFacts& p = Puzzle(n);
        refs.Template("puzzle", n, PuzzleTemplate(n), "the puzzle itself");
        for (const std::string& name : p.soundEffects)
            refs.Clip("puzzle", n, ClipFolder::SE, name, "played by the puzzle");
        for (const std::string& name : p.music)
            refs.Clip("puzzle", n, ClipFolder::BGM, name, "played by the puzzle");
        for (const std::string& name : p.pageSprites)
            refs.Sprite("puzzle", n, "Page", name, "shown by the puzzle");
        // Remembered across the loop so that the shared panel is checked once, however many
        // puzzles show it.
        chapterPanel = chapterPanel || p.showsChapterPanel;
    }
    if (chapterPanel)
        refs.Template("game", std::nullopt, "UI/NextChapterPanel", "the end-of-chapter panel");
}

// What the game's own code loads whatever the story: the menu music, the footsteps, the new-item
// sound, the sound player, and the templates of the kinds of record the content uses.
void CheckGameAssets(const ResManager& c, AssetRefs& refs) {
    // These references belong to no record, hence the nullopt. They are checked even when the
    // content lists are empty.
    refs.Clip("game", std::nullopt, ClipFolder::BGM, kMenuMusic, "the start menu's music");
    refs.Clip("game", std::nullopt, ClipFolder::SE, kFootstepSound, "the player's footsteps");
    refs.Clip("game", std::nullopt, ClipFolder::SE, kNewItemSound, "a new item in the bag");
    refs.Template("game", std::nullopt, "Audio/SE", "the sound player");

    // The flags are gathered over all the records first, so each template below is checked at most
    // once and only if some record needs it. Content in which no map has fog, for example, passes
    // without a MapFog template.
    bool objects = false, fog = false, panel = false, bubble = false, enemy = false;
    for (const MapData& m : c.mapList) {
        objects = objects || !m.normalEvent.empty();
        fog = fog || m.hasFog;
    }
    // Pages with events of their own need the same MapItem template as maps do, so either list can
    // set the flag.
    for (const PageData& p : c.pageList) objects = objects || !p.normalEvent.empty();
    for (const DialogGroup& g : c.dialogGroupList) {
        // A group with a sound cue counts towards neither the panel nor the bubble; the cue itself
        // is checked in CheckRecordAssets.
        if (!g.audio.empty()) continue;
        // The position selects the template, by exact comparison: (0, 0) stands for the dialog
        // panel, and anything else, such as (0, 1.5), for a speech bubble.
        bool isPanel = g.pos == glm::vec2(0.0f);
        panel = panel || isPanel;
        bubble = bubble || !isPanel;
    }
    // One automatic event with a non-empty enemyState is enough to make the enemy's sound
    // required.
    for (const AutoEventData& e : c.autoEventList) enemy = enemy || !e.enemyState.empty();

    // Paths with and without the leading "Prefabs/" are both accepted, because
    // AssetFolder::Template resolves them before looking.
    if (objects) refs.Template("game", std::nullopt, "MapObject/MapItem", "every map object");
    if (fog) refs.Template("game", std::nullopt, "Prefabs/MapObject/MapFog", "the fog of a map");
    if (panel) refs.Template("game", std::nullopt, "Prefabs/UI/DialogPanel", "the dialog panel");
    if (bubble)
        refs.Template("game", std::nullopt, "Prefabs/MapObject/DialogItem", "a speech bubble");
    if (enemy)
        refs.Clip("game", std::nullopt, ClipFolder::SE, kEnemySound, "each start of the enemy");
}

}  // namespace

// One AssetRefs serves the three passes, so errors reach the report in a fixed order: the records'
// own files, then the puzzles', then those of the game's code.
void CheckAssets(const LintContext& context, Report& report) {
    AssetRefs refs(context.assets, report);
    CheckRecordAssets(context.content, refs);
    CheckPuzzleAssets(context, refs);
    CheckGameAssets(context.content, refs);
}

}  // namespace lantern::lint
