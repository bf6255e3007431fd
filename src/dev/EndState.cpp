// The end state of a run as text, for comparing two runs of one script.
#include "dev/EndState.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "core/GameManager.h"
#include "panels/ItemPanel.h"
#include "platform/scene/GameObject.h"
#include "state/DataManager.h"
#include "world/PlayerController.h"
#include "world/SetMapData.h"

namespace lantern {

// Writes four lines in a fixed order, each begun whether or not its source exists, so two texts
// line up. A missing map or player gives "none", while a missing bag reads like an empty one.
std::string EndState::Describe() {
    std::string text = "map ";
    SetMapData* map = SetMapData::Instance();
    text += map ? std::to_string(map->currentMapIndex) : "none";
    text += "\nposition ";
    if (PlayerController* player = PlayerController::Instance()) {
        const glm::vec3 at = player->gameObject()->position();
        char number[64];
        std::snprintf(number, sizeof number, "%.3f %.3f", at.x, at.y);
        text += number;
    } else {
        text += "none";
    }
    text += "\nswitches on";
    GameManager* gm = GameManager::Instance();
    if (gm && gm->dataManager) {
        std::vector<int> on;
        for (const auto& [index, state] : gm->dataManager->_switchList)
            if (state) on.push_back(index);
        // Sorting makes the text independent of the order in which the switches are stored.
        std::sort(on.begin(), on.end());
        for (int index : on) text += " " + std::to_string(index);
    }
    text += "\nbag";
    if (ItemPanel* bag = ItemPanel::Current())
        for (int item : bag->itemList)
            if (item != 0) text += " " + std::to_string(item);  // 0 marks an empty slot
    text += "\n";
    return text;
}

bool EndState::Write(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << Describe();
    // flush() pushes the buffered text out before the stream is tested, so a failed open and a
    // full disk both give false.
    return bool(out.flush());
}

}  // namespace lantern
