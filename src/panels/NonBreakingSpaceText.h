// A text field whose ordinary spaces become no-break spaces, so that its lines never break at a
// space (a speaker's name and the spaces after it stay with the start of the line).
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

class Text;
template <class T>
class FieldBinder;

class NonBreakingSpaceText : public Component {
public:
    // U+00A0 in UTF-8.
    static constexpr const char* NonBreakingSpace = "\u00A0";

    // The text field it sits on; the one on its own object when left empty.
    Ref<Text> txt;

    // `text` with every U+0020 replaced by U+00A0.
    static std::string Replace(const std::string& text);

    static void Bind(FieldBinder<NonBreakingSpaceText>& b);

    void Awake() override;
    // Catches every change of the text before the frame is drawn.
    void LateUpdate() override;

private:
    void Apply();

    std::string seen_;
};

}  // namespace lantern
