// The ring a FocusScope draws round the focused control: a frame of lamp-coloured edges laid over
// the control, a little larger than it. Never a pointer target, so taps reach the control.
#pragma once

#include "platform/ui/Graphic.h"

namespace lantern {

class FocusRing : public Graphic {
public:
    // The ring's colour: the warm light of the game's lanterns.
    static constexpr Color kLampColor{1.0f, 0.78f, 0.38f, 0.95f};
    // Canvas units the ring stands out past the control on every side, and its thickness.
    static constexpr float kMargin = 8.0f;
    static constexpr float kThickness = 5.0f;

    FocusRing();
    void PopulateMesh(const UIDrawContext& ctx, std::vector<UIMeshPart>& out) override;
};

}  // namespace lantern
