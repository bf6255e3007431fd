// Draw-list building and the project's sorting layers.
#include "platform/render/DrawList.h"

#include <algorithm>

namespace lantern {

// Builds the frame's triangles as one shared vertex array with items that hold ranges into it, and
// keeps the project's layer order. Each add copies the base item, then overwrites its range and
// sequence, so texture, material and sorting come from the base or are set through the returned
// reference. That reference points into a vector, so it must not be kept past the next add.
DrawItem& DrawList::AddQuad(const DrawItem& base, const glm::vec2 corners[4],
                            const glm::vec2 uvs[4], glm::vec4 color) {
    DrawItem item = base;
    item.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    item.vertexCount = 6;
    item.sequence = sequence_++;
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kOrder) vertices_.push_back({corners[i], uvs[i], color});
    items_.push_back(std::move(item));
    return items_.back();
}

DrawItem& DrawList::AddTriangles(const DrawItem& base, const std::vector<Vertex>& vertices) {
    DrawItem item = base;
    item.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    item.vertexCount = static_cast<std::uint32_t>(vertices.size());
    item.sequence = sequence_++;
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    items_.push_back(std::move(item));
    return items_.back();
}

namespace {
std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names{"Background", "Default", "Foreground", "UI"};
    return names;
}
}  // namespace

void SortingLayers::SetOrder(std::vector<std::string> names) {
    // Missing required names go to the end, so a list of just "A" becomes A, Default, UI; the
    // fallback lookup in IndexOf relies on this.
    for (const char* required : {"Default", "UI"})
        if (std::find(names.begin(), names.end(), required) == names.end())
            names.push_back(required);
    LayerNames() = std::move(names);
}

int SortingLayers::IndexOf(const std::string& name) {
    const auto& names = LayerNames();
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) it = std::find(names.begin(), names.end(), "Default");
    return static_cast<int>(it - names.begin());
}

const std::vector<std::string>& SortingLayers::Names() {
    return LayerNames();
}

}  // namespace lantern
