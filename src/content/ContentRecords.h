// The content records. Plain, read-only data filled once by the table loaders of ResManager and
// shared by every subsystem through GameManager's resManager.
//
// Constructors leave every field at zero, false, empty text and empty lists and maps; the special
// defaults of the records (playerPos two (0, 0) entries, playerScale (1, 1), ...) are what the
// loader gives a field whose table value is "". A record with a fault keeps the fields read before
// it; the list and map fields after it stay empty (our stand-in for "absent"), and so do the typed
// values (content/ContentValues.h), which are empty wherever the table leaves them "".
//
// Reference fields (`...Index`, `leftMap`, `rightMap`, `nextIndex`) hold another record's `index`;
// 0 means none. Colours are six or eight hex digits without "#" (Color::ParseHtml("#" + text)).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/ContentValues.h"
#include "content/OrderedMap.h"

namespace lantern {

// One automatic event: a step of a scripted sequence.
struct AutoEventData {
    int index = 0;
    bool isEmpty = false;
    OrderedMap<float, float> playerWalk;  // at most one entry: target x -> seconds
    int dialogGroupIndex = 0;
    std::optional<CameraPan> cameraMove;
    int getItemIndex = 0;
    int lostItemIndex = 0;
    float waitTime = 0.0f;
    SwitchList requireSwitch;
    SwitchChanges changeSwitch;
    std::optional<ObjectMove> mapEventMove;
    OrderedMap<int, glm::vec2> switchMap;  // at most one entry: map -> player position
    std::string mapLightColor;
    std::string playerLightColor;
    OrderedMap<int, glm::vec2> enemyState;  // at most one entry: state -> start position
    bool isStopBGM = false;
    std::string playBGM;
    int miniGameIndex = 0;
};

// One map: a screen-wide stretch of the world.
struct MapData {
    int index = 0;
    int mapImageIndex = 0;
    SwitchCondition requireSwitch;
    std::vector<int> normalEvent;
    std::vector<int> autoEvent;
    int leftMap = 0;
    int rightMap = 0;
    std::vector<TriggerStrip> touchAutoEvent;
    std::vector<glm::vec2> playerPos;  // [0] from the left, [1] from the right
    glm::vec2 playerScale{0.0f};
    std::string mapLightColor;
    std::string playerLightColor;
    float playerLightOuterRadius = 0.0f;
    bool hasFog = false;
    OrderedMap<float, SwitchList> mapLeftLimit;  // at most one entry: x -> switch list
    OrderedMap<float, SwitchList> mapRightLimit;
};

// The light state of a map object.
struct LightData {
    int type = 0;
    float intensity = 0.0f;
    std::string color;
};

// One interactive object on a map or a close-up page.
struct MapEventData {
    int index = 0;
    int imageIndex = 0;
    glm::vec2 pos{0.0f};
    int btnIconIndex = 0;
    int dialogGroupIndex = 0;
    int triggerDialogGroupIndex = 0;
    OrderedMap<int, glm::vec2> switchMap;
    int showPanelIndex = 0;
    int getItemIndex = 0;
    int lostItemIndex = 0;
    SwitchList requireSwitch;
    SwitchChanges changeSwitch;
    bool useItem = false;
    bool isFadeIn = false;
    bool isFadeOut = false;
    std::optional<LightTwinkle> startLightTwinkle;
    std::optional<LightRamp> lightRadiusGradient;
    IntensityGradient lightIntensityGradient;
    std::vector<LightData> lightState;  // at most one entry
    int animIndex = 0;
    bool isScenery = false;
    bool isPerson = false;  // drawn in front of the player, who walks up to and talks with them
    int miniGameIndex = 0;
    bool isStopBGM = false;
    std::string playBGM;
};

// One line of dialog.
struct DialogData {
    int index = 0;
    std::string name;
    std::string text;
    std::string spriteName;
    std::string audio;
};

// One choice of a dialog group.
struct DialogOptionData {
    std::string optionName;
    int nextIndex = 0;
    SwitchChanges changeSwitch;
};

// A conversation: lines with optional choices at the end.
struct DialogGroup {
    int index = 0;
    std::vector<int> dialogList;
    std::vector<DialogOptionData> dialogOptionsList;
    SwitchCondition closeOption1;
    SwitchCondition closeOption2;
    SwitchCondition closeOption3;
    std::vector<int> autoEvent;
    glm::vec2 pos{0.0f};
    std::string audio;
    bool isEnforce = false;
};

// One item that can be carried in the bag.
struct ItemData {
    int index = 0;
    std::string itemName;
    std::string itemDescription;
    std::string itemTips;
    std::vector<int> targetIndexList;
};

// One close-up page.
struct PageData {
    int index = 0;
    int imageIndex = 0;
    std::vector<int> autoEvent;
    std::vector<int> normalEvent;
    std::vector<int> exitAutoEvent;
};

// One hint of the main story.
struct TipsData {
    int index = 0;
    int tipsImageIndex = 0;
    SwitchCondition switchDic;
};

// One hint of a puzzle.
struct MiniGameTipsData {
    int index = 0;
    int miniGameIndex = 0;
    int tipsImageIndex = 0;
    SwitchCondition switchDic;
};

}  // namespace lantern
