// Grid placement of a component's children.
#include "panels/XGrid.h"

#include "platform/res/ComponentRegistry.h"

namespace lantern {

void XGrid::AutoGird() {
    GameObject* self = gameObject();
    // Keeps the modulo and division below from dividing by zero.
    const int perRow = row < 1 ? 1 : row;
    const glm::vec3 origin = self->position();
    for (int i = 0; i < self->childCount(); ++i) {
        const int column = i % perRow;
        const int line = i / perRow;
        self->GetChild(i)->SetPosition(glm::vec3(origin.x + pos.x + x * float(column),
                                                 origin.y + pos.y - y * float(line), 0.0f));
    }
}

void XGrid::Bind(FieldBinder<XGrid>& b) {
    b.Field("pos", &XGrid::pos);
    b.Field("row", &XGrid::row);
    b.Field("x", &XGrid::x);
    b.Field("y", &XGrid::y);
}

LANTERN_COMPONENT(XGrid)

}  // namespace lantern
