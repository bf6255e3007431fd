// Delivers pointer click, down, up and drag events to the topmost receiver under the pointer.
#pragma once

namespace lantern {

class Input;

class PointerEvents {
public:
    void Process(const Input& input);
};

}  // namespace lantern
