// Puzzle 9, the cooking pot (see MiniGame9.h).
#include "minigames/MiniGame9.h"
#include "minigames/MiniGame9Facts.h"

#include <algorithm>

#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

namespace lantern {

using namespace facts::minigame9;

namespace {
// The child index under materials of the ingredient that item 14 supplies.
constexpr int kMissingIngredient = 1;
// Number of entries in materialInPot that makes Check judge the brew. It has to equal the size of
// answer, because Check relies on the two being the same.
constexpr std::size_t kBrewSize = 5;
constexpr float kDropDistance = 1.0f;
// Resting ingredients draw at 20 and the dragged one at 21, so it passes over its neighbours.
// Pictures in the pot start from 12 and stay below both while the pot holds up to five.
constexpr int kIngredientOrder = 20;
constexpr int kDraggedOrder = 21;
constexpr int kPotBaseOrder = 12;

GameObject* ChildOf(const Ref<GameObject>& object, int index) {
    return object && index >= 0 && index < object->childCount() ? object->GetChild(index) : nullptr;
}

void SetOrder(GameObject* object, int order) {
    if (SpriteRenderer* r = puzzle::Renderer(object)) r->sortingOrder = order;
}

// Compares axis by axis with a tolerance of 0.0001, so rounding in world positions does not make a
// resting ingredient look moved.
bool Near(glm::vec3 a, glm::vec3 b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(1e-4f)));
}
}  // namespace

void MiniGame9::Bind(FieldBinder<MiniGame9>& b) {
    b.Field("materials", &MiniGame9::materials);
    b.Field("pot", &MiniGame9::pot);
    b.Field("stick", &MiniGame9::stick);
    b.Field("bottle", &MiniGame9::bottle);
    b.Field("exitBtn", &MiniGame9::exitBtn);
}

bool MiniGame9::Busy() const {
    return puzzle::StoryBusy();
}

void MiniGame9::Start() {
    materialsPos.clear();
    materialInPot.clear();
    // Entry k belongs to child k, and the drag code and ReturnIngredient index by that number, so
    // the children must keep their order while the puzzle is open.
    if (materials)
        for (int k = 0; k < materials->childCount(); ++k)
            materialsPos.push_back(materials->GetChild(k)->position());
    if (stick) stickStart_ = stick->localPosition();
    if (bottle) bottleStart_ = bottle->localPosition();

    puzzle::OnClick(exitBtn.get(), [this] {
        if (!Busy()) puzzle::HostExit(*this);
    });

    GameObject* missing = ChildOf(materials, kMissingIngredient);
    // The switch outlives the puzzle object. On a later visit with it on, the picture is shown at
    // full colour at once and gets no click handler.
    if (!puzzle::Switch(switches::ingredientPlaced)) {
        puzzle::OnClick(missing, [this] { PlaceMissingIngredient(); });
    } else if (SpriteRenderer* r = puzzle::Renderer(missing)) {
        r->color = Color::White();
    }
    // The loop starts at 1, so child 0 is left as it was when a finished brew is reopened.
    if (puzzle::Switch(switches::brewDone) && materials)
        for (int k = 1; k < materials->childCount(); ++k) materials->GetChild(k)->SetActive(false);

    puzzle::OnClick(pot.get(), [this] { UseItemOnPot(); });
    // Puts back what earlier visits left in the pot. AddToPot only restores the entry and the
    // picture; no stir starts from here.
    if (puzzle::Switch(switches::centipedeIn)) AddToPot(kCentipedeInPot);
    if (puzzle::Switch(switches::bottlePoured)) AddToPot(kLiquidInPot);
}

void MiniGame9::OnDestroy() {
    // If the puzzle goes away during a pour or stir, the callback that would release the hold may
    // not run, so it is given back here.
    runEvent_.Release();
}

void MiniGame9::PlaceMissingIngredient() {
    // With another item selected, or none, the click does nothing and the handler stays for the
    // next try.
    if (puzzle::SelectedItem() != items::missingIngredient) return;
    puzzle::SetSwitch(switches::ingredientPlaced, true);
    puzzle::LostItem(items::missingIngredient, true);
    GameObject* missing = ChildOf(materials, kMissingIngredient);
    puzzle::Fade(missing, 1.0f, 1.0f);
    // Only its click goes: it stays a drag target like the others.
    puzzle::OnClick(missing, [] {});
}

// Climbs from the object hit to the ancestor directly below materials, so a hit on a nested part
// still finds its ingredient. A null hit, materials itself or anything outside it gives -1.
int MiniGame9::IngredientUnder(GameObject* hit) const {
    if (!materials) return -1;
    for (GameObject* o = hit; o; o = o->parent())
        if (o->parent() == materials.get()) return o->GetSiblingIndex();
    return -1;
}

void MiniGame9::OnBeginDrag(const PointerEventData& e) {
    // Cleared before the checks: after a refused drag, ChildOf gets -1 and returns null, so OnDrag
    // and OnEndDrag do nothing.
    num = -1;
    if (puzzle::Switch(switches::brewDone) || Busy()) return;
    const int k = IngredientUnder(e.hit.get());
    if (k < 0 || k >= static_cast<int>(materialsPos.size())) return;
    GameObject* ingredient = materials->GetChild(k);
    // An ingredient can be picked up only from its recorded place.
    if (!Near(ingredient->position(), materialsPos[k])) return;
    // No ingredient can be dragged until item 14 is placed, nor once the pot has five entries.
    if (!puzzle::Switch(switches::ingredientPlaced) || materialInPot.size() >= kBrewSize) return;
    num = k;
    SetOrder(ingredient, kDraggedOrder);
}

void MiniGame9::OnDrag(const PointerEventData& e) {
    GameObject* ingredient = ChildOf(materials, num);
    if (!ingredient) return;
    // The drag flattens z to 0; ReturnIngredient brings back the recorded z along with x and y.
    ingredient->SetPosition({e.worldPosition.x, e.worldPosition.y, 0.0f});
}

void MiniGame9::OnEndDrag(const PointerEventData& e) {
    // The number is copied because num is reset before the drop is handled.
    const int k = num;
    GameObject* ingredient = ChildOf(materials, k);
    if (!ingredient) return;
    num = -1;
    // Measures from the pointer, not the picture's centre, and ignores z. A pointer 0.6 across and
    // 0.7 up from the pot is about 0.92 away and drops the ingredient; 0.8 and 0.8 is about 1.13
    // and sends it back.
    if (pot &&
        glm::distance(glm::vec2(e.worldPosition), glm::vec2(pot->position())) < kDropDistance) {
        // The hidden picture stays where it was dropped; after a wrong brew Check moves it home
        // before showing it again.
        ingredient->SetActive(false);
        AddToPot(k);
        puzzle::PlaySE("效果音17");
        Check();
    } else {
        ReturnIngredient(k);
    }
}

void MiniGame9::ReturnIngredient(int k) {
    GameObject* ingredient = ChildOf(materials, k);
    if (!ingredient || k >= static_cast<int>(materialsPos.size())) return;
    ingredient->SetPosition(materialsPos[k]);
    SetOrder(ingredient, kIngredientOrder);
}

void MiniGame9::AddToPot(int k) {
    // The entry is added even when the pot has no picture for k, so the count does not depend on
    // the template.
    materialInPot.push_back(k);
    GameObject* picture = ChildOf(pot, k);
    if (!picture) return;
    picture->SetActive(true);
    // A stir earlier in this visit may have faded it out.
    puzzle::SetAlpha(picture, 1.0f);
    // The size already includes the new entry: the first picture gets 13, the fifth 17, so later
    // ones lie on top.
    SetOrder(picture, kPotBaseOrder + static_cast<int>(materialInPot.size()));
}

void MiniGame9::Check() {
    if (materialInPot.size() != kBrewSize) return;
    // Order does not matter. With five entries and five different wanted numbers, finding each
    // wanted one leaves no room for another: 5, 3, 1, 2, 4 passes, while 0, 1, 2, 3, 4 lacks 5 and
    // fails.
    const bool right = std::all_of(answer.begin(), answer.end(), [this](int wanted) {
        return std::find(materialInPot.begin(), materialInPot.end(), wanted) != materialInPot.end();
    });
    if (right) {
        // The entries are kept on success, so the full pot refuses further drags.
        Stir([this] {
            puzzle::SetSwitch(switches::brewDone, true);
            puzzle::GetItem(items::brew);
            runEvent_.Release();
        });
        return;
    }
    materialInPot.clear();
    if (materials)
        for (int k = 0; k < materials->childCount(); ++k) {
            ReturnIngredient(k);
            materials->GetChild(k)->SetActive(true);
        }
    if (pot)
        for (int k = 0; k < pot->childCount(); ++k) pot->GetChild(k)->SetActive(false);
}

// Takes the hold but does not release it: `done` must call runEvent_.Release(), or the puzzle
// stays busy. With a stick it runs after about 4 seconds: 1 fading in, four strokes of 0.5, 1
// fading out.
void MiniGame9::Stir(puzzle::Action done) {
    runEvent_ = puzzle::Hold(LeaseKind::RunEvent, "谜题9");
    auto seq = Tweens::Sequence();
    seq->SetTarget(this);
    seq->Append(puzzle::Fade(stick.get(), 1.0f, 1.0f));
    if (stick) {
        for (int stroke = 0; stroke < 4; ++stroke) {
            seq->Append(Tweens::LocalMoveY(stick.get(), stickStart_.y + 1.0f, 0.25f))
                ->Join(Tweens::LocalMoveX(stick.get(), stickStart_.x + 1.0f, 0.25f))
                ->AppendCallback([] { puzzle::PlaySE("效果音16"); })
                ->Append(Tweens::LocalMoveY(stick.get(), stickStart_.y, 0.25f))
                ->Join(Tweens::LocalMoveX(stick.get(), stickStart_.x, 0.25f));
        }
    }
    seq->Append(puzzle::Fade(stick.get(), 0.0f, 1.0f));
    // The pot's pictures fade together with the stick. They stay active at alpha 0, which is why
    // AddToPot sets the alpha again.
    if (pot)
        for (int k = 0; k < pot->childCount(); ++k)
            seq->Join(puzzle::Fade(pot->GetChild(k), 0.0f, 1.0f));
    seq->AppendCallback(std::move(done));
}

// Both items end in PotionTest, so whichever goes in second finds both switches on and starts the
// stir.
void MiniGame9::UseItemOnPot() {
    if (Busy()) return;
    const int item = puzzle::SelectedItem();
    if (item == items::centipede) {
        puzzle::SetSwitch(switches::centipedeIn, true);
        puzzle::LostItem(items::centipede, false);
        AddToPot(kCentipedeInPot);
        PotionTest();
    } else if (item == items::bottle) {
        // The hold covers the whole pour, about 3.5 seconds: 1 fading in, three tilts of 0.5, 1
        // fading out. The bottle leaves the bag and its switch turns on only at the end.
        runEvent_ = puzzle::Hold(LeaseKind::RunEvent, "谜题9");
        auto seq = Tweens::Sequence();
        seq->SetTarget(this);
        seq->Append(puzzle::Fade(bottle.get(), 1.0f, 1.0f));
        if (bottle) {
            for (int pour = 0; pour < 3; ++pour) {
                seq->Append(Tweens::LocalMoveY(bottle.get(), bottleStart_.y + 1.0f, 0.25f))
                    ->Join(Tweens::LocalMoveX(bottle.get(), bottleStart_.x + 1.0f, 0.25f))
                    ->Append(Tweens::LocalMoveY(bottle.get(), bottleStart_.y, 0.25f))
                    ->Join(Tweens::LocalMoveX(bottle.get(), bottleStart_.x, 0.25f));
            }
        }
        seq->AppendCallback([this] { AddToPot(kLiquidInPot); })
            ->Append(puzzle::Fade(bottle.get(), 0.0f, 1.0f))
            ->AppendCallback([this] {
                // Released before PotionTest, because the stir it may start takes a hold of its
                // own in the same member.
                runEvent_.Release();
                puzzle::SetSwitch(switches::bottlePoured, true);
                puzzle::LostItem(items::bottle, false);
                PotionTest();
            });
    }
}

void MiniGame9::PotionTest() {
    if (!puzzle::Switch(switches::centipedeIn) || !puzzle::Switch(switches::bottlePoured)) return;
    puzzle::CloseBag();
    Stir([this] {
        puzzle::GetItem(items::potion);
        runEvent_.Release();
        puzzle::SetSwitch(switches::potionDone, true);
    });
}

LANTERN_COMPONENT(MiniGame9)

}  // namespace lantern
