// Puzzle 27, the sliding bars and digit slots: 徐's radio cabinet in the back office, locked by
// five wooden bars and four digit windows. The screwdriver head (item 47) takes the back plate off
// and shows the casing, whose close-up holds the clue. Each tap on a bar pushes it one notch along
// its track, turning back at either end, and turns the digit window that bar drives. The windows
// showing 1, 4, 3, 2 with every bar at its notch open the cabinet and give the crystal (item 49).
#pragma once

#include <array>
#include <vector>

#include "platform/input/PointerEvents.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

template <class T>
class FieldBinder;

class MiniGame27 : public Component, public IPointerClickHandler {
public:
    static constexpr int kBars = 5;
    static constexpr int kSlots = 4;
    static constexpr int kDigits = 10;
    // The five notches of a bar's track (local x), from the left.
    static constexpr std::array<float, 5> kNotchX{-6.6f, -3.3f, 0.0f, 3.3f, 6.6f};
    static constexpr std::array<int, kBars> kStartCounters{2, 3, 2, 1, 4};
    // The open lock: the digits of slots 0 to 3 and the bars' places.
    static constexpr std::array<int, kSlots> kOpenDigits{1, 4, 3, 2};
    static constexpr std::array<float, kBars> kOpenX{kNotchX[2], kNotchX[2], kNotchX[0], kNotchX[3],
                                                     kNotchX[1]};

    // The casing behind the back plate; a tap on it opens `shellInfo`.
    Ref<GameObject> shell;
    // The casing's close-up; a tap on it closes it again.
    Ref<GameObject> shellInfo;
    // Bars 0 to 4.
    Ref<GameObject> wood;
    // Slots 0 to 3; a slot's child 0 shows its digit.
    Ref<GameObject> digitalSlot;
    // Entry k shows the digit k.
    std::vector<SpritePtr> sprites;
    Ref<GameObject> skipBtn;
    Ref<GameObject> exitBtn;

    // Each bar's notch counter, and the taps on each bar this visit.
    std::array<int, kBars> array = kStartCounters;
    std::array<int, kBars> digitalArray{};

    static void Bind(FieldBinder<MiniGame27>& b);

    // The local x of a bar whose counter is `counter`.
    static float BarX(int counter);
    // The slot bar `bar` drives (-1 for none) and the digit it shows after `taps` taps.
    static int SlotOf(int bar);
    static int DigitAfter(int bar, int taps);

    void Start() override;
    void OnPointerClick(const PointerEventData& e) override;

    // Places bar `index` at the notch of its counter.
    void WoodMove(int index);
    // Shows the digit bar `index` drives; nothing for bar 4.
    void DigitalSlotChange(int index);
    // Opens the lock when the windows and the bars stand right.
    void Check();

private:
    GameObject* Digit(int slot) const;
    int BarUnder(GameObject* hit) const;
    void UseOnPlate();
    void ShowSolvedLayout();
    void ShowCasing(bool shown);
    void Skip();
};

}  // namespace lantern
