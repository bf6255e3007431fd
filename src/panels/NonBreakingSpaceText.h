// A text field whose ordinary spaces become no-break spaces, so a line never wraps at a space
// (dialog names are padded with spaces that must stay on the name's line).
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace lantern {

template <class T>
class FieldBinder;

class NonBreakingSpaceText : public Component {
public:
    // The text with every U+0020 replaced by U+00A0.
    static std::string Replace(const std::string& text);

    static void Bind(FieldBinder<NonBreakingSpaceText>& b);

    void Awake() override;
};

}  // namespace lantern
