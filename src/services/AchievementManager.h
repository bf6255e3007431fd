// Records achievements. No platform achievement service is connected, so an achievement is only
// written to the log. The component is part of the game scene's layout and registers itself as
// the instance when it is created.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "services/Achievement.h"

namespace lantern {

class AchievementManager : public Component {
public:
    // The registered component, or none.
    static AchievementManager* Instance() { return instance_.get(); }

    // Logs "完成成就：" followed by the name of achievement `index`; an unknown number is logged
    // as such.
    void UnlockAchievement(int index);

    void Awake() override;

private:
    inline static Ref<AchievementManager> instance_;
};

}  // namespace lantern
