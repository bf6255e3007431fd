// The eight achievements the story can unlock, by number.
#pragma once

namespace lantern {

enum class Achievement {
    Night_Dream = 0,
    Insect_Sacrifice = 1,
    Disaster_Game = 2,
    Long_Night = 3,
    Immersion_Memory = 4,
    See_The_Light_Again = 5,
    Home = 6,
    Homeless = 7,
};

inline constexpr int kAchievementCount = 8;

// The enumerator's name ("Homeless" for 7); null for a number that is no achievement.
inline const char* AchievementName(int index) {
    static constexpr const char* kNames[kAchievementCount] = {
        "Night_Dream",      "Insect_Sacrifice",    "Disaster_Game", "Long_Night",
        "Immersion_Memory", "See_The_Light_Again", "Home",          "Homeless"};
    if (index < 0 || index >= kAchievementCount) return nullptr;
    return kNames[index];
}

}  // namespace lantern
