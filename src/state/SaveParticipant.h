// How the managers that own a piece of the live game (the tutorial guide, the map builder, the hint
// panel, the player, the bag, the music, the light manager, the event engine) take part in saving,
// loading and starting a new game. Each implements this interface and registers with DataManager
// for its stage; DataManager calls it at that stage's place in the order of each operation.
#pragma once

namespace lantern {

struct GameData;

// The places in the save and load order where a manager contributes. Saving and loading call them
// in the order of the values (MapEntry only when loading, last); a manager that owns pieces at two
// places registers for both and is told which one it is called for.
enum class SaveStage {
    GuideStep,    // the tutorial step: guideIndex
    CurrentMap,   // the current map number: currentMapIndex
    StoryHint,    // the unlocked story hint: tipIndex
    Player,       // saving: playerPos and playerDir; loading: the facing only (see MapEntry)
    Bag,          // itemList (loading: as many slots as the bag has, then a redraw), itemTipsList
    PuzzleHints,  // miniGameTipsList
    Music,        // bgm, after the switches (the music manager, DataManager::SetMusic)
    Lights,       // mapLightColor and playerLightColor
    MapEntry,     // loading only: going to the saved map with the player at playerPos
};

class SaveParticipant {
public:
    virtual ~SaveParticipant() = default;
    // Writes this manager's part of the live game into the record.
    virtual void Save(SaveStage stage, GameData& data) = 0;
    // Puts this manager's part of the record back into the live game.
    virtual void Restore(SaveStage stage, const GameData& data) = 0;
    // Resets this manager's part for a new game (the first map, no story hint, the tutorial's
    // first step, a white global light and a black player light); nothing by default.
    virtual void NewGame(SaveStage) {}
};

}  // namespace lantern
