// Puzzle 16, the serving table of the lantern banquet (see MiniGame16.h).
#include "minigames/MiniGame16.h"
#include "minigames/MiniGame16Facts.h"

#include <cmath>

#include "minigames/PuzzleKit.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

namespace lantern {

using namespace facts::minigame16;

namespace {

// The order the ad skip lays on each table: so many dishes of 20 first, then so many of 50.
struct Mix {
    int cheap, dear;
};
// One entry per table, indexed by table_. With dishes of 20 and 50 they come to 4 * 20 + 3 * 50 =
// 230, then 180 and 210. Skip does not compare these sums with priceArray.
constexpr std::array<Mix, MiniGame16::kTables> kServed{{{4, 3}, {4, 2}, {3, 3}}};

// The reset button rests at 0 or 180 degrees; anything else is a turn under way.
bool AtRest(float degrees) {
    constexpr float kSlack = 0.5f;
    // The slack takes up small float errors at the end of the turn. The test against 360 lets an
    // angle such as 359.8 count as 0.
    return std::abs(degrees) < kSlack || std::abs(degrees - 180.0f) < kSlack ||
           std::abs(degrees - 360.0f) < kSlack;
}

}  // namespace

void MiniGame16::Bind(FieldBinder<MiniGame16>& b) {
    b.Field("background", &MiniGame16::background);
    b.Field("food", &MiniGame16::food);
    b.Field("shadow", &MiniGame16::shadow);
    b.Field("resetBtn", &MiniGame16::resetBtn);
    b.Field("exitBtn", &MiniGame16::exitBtn);
    b.Field("skipBtn", &MiniGame16::skipBtn);
}

void MiniGame16::Start() {
    puzzle::OnClick(exitBtn.get(), [this] {
        if (!isShowShadow) puzzle::SelfClose(*this);
    });

    // When more than one table switch is on, the lowest table wins.
    int chosen = -1;
    if (puzzle::Switch(switches::table0))
        chosen = 0;
    else if (puzzle::Switch(switches::table1))
        chosen = 1;
    else if (puzzle::Switch(switches::table2)) {
        chosen = 2;
        if (!puzzle::Switch(switches::table2Shown)) puzzle::SetSwitch(switches::table2Shown, true);
    }
    if (background && chosen >= 0 && chosen < background->childCount())
        background->GetChild(chosen)->SetActive(true);

    puzzle::OnClick(resetBtn.get(), [this] { Reset(); });

    // Looks for the active table instead of using chosen, so one that was already active in the
    // scene is found too. The first one found becomes table_ and is the only one to get a click
    // handler.
    if (background)
        for (int t = 0; t < background->childCount() && t < kTables; ++t)
            if (background->GetChild(t)->activeSelf()) {
                table_ = t;
                puzzle::OnClick(background->GetChild(t), [this, t] { Serve(t); });
                break;
            }

    // Without an open table the video would lay nothing: no skip is offered for it.
    if (skipBtn)
        skipBtn->SetActive(table_ >= 0 && puzzle::Holds(items::dish20) &&
                           puzzle::Holds(items::dish50));
    puzzle::OnClick(skipBtn.get(),
                    [this] { puzzle::ShowRewardAd(puzzle::WhileAlive(this, [this] { Skip(); })); });
}

GameObject* MiniGame16::Table() const {
    return background && table_ >= 0 ? background->GetChild(table_) : nullptr;
}

// An inactive place is a free one, so the active flags are the record of what has been served.
// Places fill in child order, and a full table gives null.
GameObject* MiniGame16::FreePlace() const {
    GameObject* table = Table();
    if (!table) return nullptr;
    for (const auto& place : table->children())
        if (!place->activeSelf()) return place.get();
    return nullptr;
}

void MiniGame16::Lay(GameObject* place, int firstFood, int lastFood) {
    // Both ends are included, so lastFood can be drawn as well. The place must not be null: Serve
    // checks it first, and Skip keeps its index below the child count.
    const int r = std::uniform_int_distribution<int>(firstFood, lastFood)(random_);
    SpriteRenderer* renderer = puzzle::Renderer(place);
    // A short list keeps the place's own picture rather than blank it.
    if (renderer && r < static_cast<int>(food.size()) && food[r]) renderer->sprite = food[r];
    place->SetActive(true);
}

void MiniGame16::Serve(int t) {
    if (isComplete || isShowShadow || t != table_) return;
    // Comes before the item is looked at, so a tap on a full table gets this dialog whatever is
    // selected.
    if (foodCount == kMostDishes) {
        puzzle::Dialog(groups::noRoom);
        return;
    }
    GameObject* place = FreePlace();
    if (!place) return;
    const int item = puzzle::SelectedItem();
    int value = 0;
    if (item == items::dish50) {
        Lay(place, kFirstDear, kLastDear);
        value = kDearValue;
    } else if (item == items::dish20) {
        Lay(place, kFirstCheap, kLastCheap);
        value = kCheapValue;
    } else {
        // Another item, or none, leaves the table, the price and the count as they were.
        return;
    }
    price += value;
    ++foodCount;
    // Only an exact total completes the table. The price never falls while serving, so once it is
    // past the target only Reset or the skip helps.
    if (price == priceArray[t]) Complete();
}

void MiniGame16::Reset() {
    // A tap during the turn is ignored; starting from a halfway angle would leave the button at
    // rest somewhere other than 0 or 180.
    if (isComplete || !resetBtn || !AtRest(resetBtn->localEulerZ())) return;
    Tweens::LocalRotate(resetBtn.get(), resetBtn->localEulerZ() - 180.0f, kResetSeconds,
                        RotateMode::FastBeyond360);
    // Price, count and places are cleared together, because Serve takes its limit from foodCount
    // while FreePlace goes by the active flags.
    price = 0;
    foodCount = 0;
    if (GameObject* table = Table())
        for (const auto& place : table->children()) place->SetActive(false);
}

// Reached from Serve on an exact price and from Skip directly. The switch of the current table is
// set before the test of the three, so the last table served counts itself.
void MiniGame16::Complete() {
    if (skipBtn) skipBtn->SetActive(false);
    if (table_ == 0) {
        puzzle::SetSwitch(switches::served0, true);
        puzzle::SetSwitch(switches::pending0, false);
    } else if (table_ == 1) {
        puzzle::SetSwitch(switches::served1, true);
        puzzle::SetSwitch(switches::pending1, false);
    } else if (table_ == 2) {
        puzzle::SetSwitch(switches::served2, true);
        puzzle::SetSwitch(switches::pending2, false);
    }
    if (puzzle::Switch(switches::served0) && puzzle::Switch(switches::served1) &&
        puzzle::Switch(switches::served2)) {
        // The two dishes are kept until the third table is served, since the tables before it
        // still need them.
        puzzle::LostItem(items::dish20, true);
        puzzle::LostItem(items::dish50, true);
    }
    puzzle::CloseBag();
    StartCoroutine(IEShowShadow());
}

Task MiniGame16::IEShowShadow() {
    // Two flags with different lives: isShowShadow blocks the exit until the shadows have moved,
    // while isComplete stays on and keeps Serve, Reset and Skip from acting again.
    isShowShadow = true;
    isComplete = true;
    // Both shadows are needed. With fewer than two children above is null, the loop is passed over
    // and the dialog comes at once.
    GameObject* above = shadow && shadow->childCount() > 1 ? shadow->GetChild(0) : nullptr;
    GameObject* below = above ? shadow->GetChild(1) : nullptr;
    // Each step starts from where the last one was sent, not from where its tween got to by the
    // frame the wait ended in.
    float top = above ? above->localPosition().y : 0.0f;
    float bottom = below ? below->localPosition().y : 0.0f;
    while (above && top > kShadowStop) {
        // Each step lasts 0.3, 0.4 or 0.5 s, drawn afresh, and the two shadows share it so that
        // they move apart or together in step.
        const float d = 0.1f * float(std::uniform_int_distribution<int>(3, 5)(random_));
        top -= kShadowStep;
        bottom += kShadowStep;
        Tweens::LocalMoveY(above, top, d);
        Tweens::LocalMoveY(below, bottom, d);
        co_await Wait{d};
    }
    isShowShadow = false;
    if (table_ == 0)
        puzzle::Dialog(groups::served0);
    else if (table_ == 1)
        puzzle::Dialog(groups::served1);
    else if (table_ == 2)
        puzzle::Dialog(groups::served2);
}

void MiniGame16::Skip() {
    // The ad may end after the table has been completed by hand.
    if (isComplete || isShowShadow) return;
    GameObject* table = Table();
    if (!table) return;
    if (skipBtn) skipBtn->SetActive(false);
    // Dishes laid by hand are cleared first, because the mix is laid from place 0 and may cover
    // fewer places.
    for (const auto& place : table->children()) place->SetActive(false);
    const Mix mix = kServed[table_];
    // For table 1 places 0 to 3 get cheap dishes and 4 and 5 dear ones; a table with fewer places
    // takes only as many as fit.
    for (int i = 0; i < mix.cheap + mix.dear && i < table->childCount(); ++i)
        Lay(table->GetChild(i), i < mix.cheap ? kFirstCheap : kFirstDear,
            i < mix.cheap ? kLastCheap : kLastDear);
    Complete();
    puzzle::ReportEvent("showAds_skip");
}

LANTERN_COMPONENT(MiniGame16)

}  // namespace lantern
