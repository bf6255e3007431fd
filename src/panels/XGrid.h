// A small layout helper: places its children on a grid, rows filled left to right, then
// downwards. Used while laying out templates; the game itself never calls it.
#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace lantern {

template <class T>
class FieldBinder;

class XGrid : public Component {
public:
    // Offset of the first cell from this object's position.
    glm::vec2 pos{0.0f};
    // Cells per row; values below 1 count as 1.
    int row = 1;
    // Distance between columns and between rows.
    float x = 0.0f;
    float y = 0.0f;

    // Moves child i to column i mod row of row i / row.
    void AutoGird();

    static void Bind(FieldBinder<XGrid>& b);
};

}  // namespace lantern
