// Puzzle 29, the starry sky (see MiniGame29.h).
#include "minigames/MiniGame29.h"
#include "minigames/MiniGame29Facts.h"

#include "minigames/PuzzleKit.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WaveTexture.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace lantern {

using namespace facts::minigame29;

namespace {
// Runs a looping star display over rippling water. Start sets the switches, hooks the drop sound
// to the water and starts the coroutine, which then drives the stars alone, with `n` as its place
// in the cycle.
constexpr const char* kDrop = "水滴";
}  // namespace

void MiniGame29::Bind(FieldBinder<MiniGame29>& b) {
    b.Field("waterWaveBG", &MiniGame29::waterWaveBG);
    b.Field("exitBtn", &MiniGame29::exitBtn);
    b.Field("star", &MiniGame29::star);
}

void MiniGame29::Start() {
    puzzle::OnClick(exitBtn.get(), [this] { puzzle::HostExit(*this); });
    if (!puzzle::Switch(switches::visited)) {
        puzzle::SetSwitch(switches::visited, true);
        puzzle::Dialog(groups::firstVisit);
    }
    puzzle::SetSwitch(switches::skySeen, true);
    // The callback captures nothing, so it does not depend on this component still existing when a
    // drop falls.
    if (waterWaveBG)
        if (auto* water = waterWaveBG->GetComponent<WaveTexture>())
            water->onDrop = [] { puzzle::PlaySE(kDrop); };
    StartCoroutine(Twinkle());
}

GameObject* MiniGame29::Star(int i) const {
    return star && i < star->childCount() ? star->GetChild(i) : nullptr;
}

Task MiniGame29::Twinkle() {
    co_await Wait{1.0f};
    if (SpriteRenderer* water = puzzle::Renderer(waterWaveBG.get())) water->SetEnabled(true);
    for (;;) {
        puzzle::Fade(Star(n), 1.0f, kStarSeconds);
        co_await Wait{kStarSeconds};
        // Stars already lit stay lit while the next fades in. After star 6, `n` returns to 0 and
        // all children fade out together, so a full cycle takes 7 + 1 = 8 seconds.
        if (n < kStars - 1) {
            ++n;
            continue;
        }
        n = 0;
        if (star)
            for (int i = 0; i < star->childCount(); ++i)
                puzzle::Fade(star->GetChild(i), 0.0f, kStarSeconds);
        co_await Wait{kStarSeconds};
    }
}

LANTERN_COMPONENT(MiniGame29)

}  // namespace lantern
