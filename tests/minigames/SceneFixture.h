// The puzzle test scene with what the scripted scenes of chapter 1 reach for: the lantern carrier
// (so map changes place him), the achievements, and the scenes' dialog groups as one-line
// records. A scene is played through by a player who lingers a given time over every dialog.
#pragma once

#include <string>
#include <vector>

#include "PuzzleFixture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "services/AchievementManager.h"
#include "world/EnemyController.h"
#include "world/PlayerController.h"

namespace lantern::test {

class SceneFixture : public PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        if (GameObject* p = Prefab::Instantiate("World/Player"))
            player = p->GetComponent<PlayerController>();
        ASSERT_NE(player, nullptr) << "the player template";
        // He stands where map changes put him: without a map picture the walking limits would
        // pull him to the middle.
        player->SetEnabled(false);
        GameObject::Create("Achievements")->AddComponent<AchievementManager>();
        Frame();
        log.Clear();
    }

    void AddDialogGroups(const std::vector<int>& groups) {
        for (int g : groups) AddDialogGroup(g, "第" + std::to_string(g) + "组");
    }

    // Steps the game until `done` holds or `limit` seconds have passed. Whenever a dialog panel is
    // open, the player reads it for `linger` seconds and then taps it away; `whileOpen` is asked
    // after the lingering, before the tap. The groups shown, in order.
    template <class Done, class WhileOpen>
    std::vector<int> PlayThrough(float linger, float limit, Done done, WhileOpen whileOpen) {
        std::vector<int> shown;
        for (float t = 0.0f; t < limit && !done(); t += 0.1f) {
            if (int group = ShownDialog()) {
                shown.push_back(group);
                Seconds(linger);
                whileOpen(group);
                FinishDialog();
                t += linger;
            } else {
                Seconds(0.1f);
            }
        }
        return shown;
    }

    float MaskAlpha() { return hud->switchMapMask ? hud->switchMapMask->color.a : -1.0f; }
    bool MainPanelShown() { return hud->mainPanel && hud->mainPanel->activeSelf(); }
    glm::vec2 PlayerAt() { return glm::vec2(player->gameObject()->position()); }

    PlayerController* player = nullptr;
};

}  // namespace lantern::test
