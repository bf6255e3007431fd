// Achievements in the log.
#include "services/AchievementManager.h"

#include "platform/core/Log.h"
#include "platform/res/ComponentRegistry.h"

namespace lantern {

void AchievementManager::Awake() {
    // The latest component to awake replaces an earlier instance.
    instance_ = Ref<AchievementManager>(this);
}

void AchievementManager::UnlockAchievement(int index) {
    // AchievementName gives null outside 0 to 7, so 8 or -1 is logged as unknown.
    if (const char* name = AchievementName(index))
        Log::Line("完成成就：", name);
    else
        Log::Line("未知的成就编号：", index);
}

LANTERN_COMPONENT(AchievementManager);

}  // namespace lantern
