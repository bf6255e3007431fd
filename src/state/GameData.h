// The game-state record and its JSON text, what a save slot holds.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Color.h"

namespace lantern {

struct GameData {
    // The save file of slot n is named after the record: "GameData" + n + ".txt".
    static constexpr const char* kRecordName = "GameData";

    int currentMapIndex = 0;
    std::vector<int> itemList;         // one entry per bag slot: item number or 0
    std::vector<int> itemTipsList;     // items whose hint text is unlocked
    std::vector<int> switchIntList;    // switch numbers, in store order
    std::vector<bool> switchBoolList;  // their states, same order and length
    glm::vec2 playerPos{0.0f};
    int playerDir = 0;  // 1 facing right, -1 facing left
    std::string bgm;    // music playing, "" when none
    Color mapLightColor{0, 0, 0, 0};
    Color playerLightColor{0, 0, 0, 0};
    int tipIndex = 0;
    std::vector<int> miniGameTipsList;  // puzzles whose hint is unlocked
    int guideIndex = 0;
    bool UnableToUnlockAchievement7 = false;

    bool operator==(const GameData&) const = default;
};

// The record as one compact JSON object, keys in the save file's fixed order; numbers are written
// so that they read back to the same 32-bit float.
std::string ToJson(const GameData& data);

// Overwrites the fields of `data` that are present in `json` (others keep their values). A text
// that is not a JSON object, or in which a present field has the wrong type, changes nothing and
// returns false with the fault in `error`. Unknown keys are ignored; a null value counts as absent.
bool FromJsonOverwrite(const std::string& json, GameData& data, std::string* error = nullptr);

// The farthest a saved position may lie from the origin, in world units (maps are a few hundred
// wide); a position beyond it is taken for a damaged save.
constexpr float kMaxSavedCoordinate = 100000.0f;

// True when the record can be restored: one switch state per switch number and a position within
// kMaxSavedCoordinate. Otherwise false with the fault in `error`. (Its numbers are finite: the
// reader refuses any other.)
bool IsConsistent(const GameData& data, std::string& error);

// A float as the shortest decimal text that reads back (as a double, then rounded to float, the
// way JSON readers do) to exactly `value`. NaN is written as 0 and infinities as the largest
// finite floats, so the text stays valid JSON; -0 is written "-0.0" so it is not read as an
// integer.
std::string FloatText(float value);

}  // namespace lantern
