// What drawable components hand to the renderer each frame: textured, coloured triangles with a
// sorting layer, an order within it and a material. The GL backend sorts, batches and draws them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace lantern {

struct Vertex {
    glm::vec2 position;  // world units, or screen pixels from the bottom left for screen-space UI
    glm::vec2 uv;        // 0..1, v = 0 at the bottom of the texture
    glm::vec4 color;
};

struct DrawItem {
    int sortingLayer = 0;      // index in SortingLayers order
    int order = 0;             // order within the layer
    float depth = 0.0f;        // tie-break: larger z is further away and drawn first
    bool screenSpace = false;  // UI on the screen canvas, drawn after the world
    std::uint64_t sequence = 0;
    const Material* material = nullptr;  // null: default sprite material (lit)
    std::shared_ptr<Texture> texture;    // null: white
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;  // triangles: a multiple of 3
    // Optional clip rectangle in the item's space (x, y, width, height); width 0 means none.
    glm::vec4 clip{0.0f};
    // Fully opaque wherever it is drawn: it hides the world items behind it.
    bool opaque = false;
};

class DrawList {
public:
    void Clear() {
        items_.clear();
        vertices_.clear();
        sequence_ = 0;
    }
    // Adds a quad given its four corners in drawing order bottom-left, bottom-right, top-right,
    // top-left, and their texture coordinates.
    DrawItem& AddQuad(const DrawItem& base, const glm::vec2 corners[4], const glm::vec2 uvs[4],
                      glm::vec4 color);
    DrawItem& AddTriangles(const DrawItem& base, const std::vector<Vertex>& vertices);

    std::vector<DrawItem>& items() { return items_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }

private:
    std::vector<DrawItem> items_;
    std::vector<Vertex> vertices_;
    std::uint64_t sequence_ = 0;
};

// Sorting layers by name, in drawing order. "Default" and "UI" always exist.
class SortingLayers {
public:
    static void SetOrder(std::vector<std::string> names);
    static int IndexOf(const std::string& name);
    static const std::vector<std::string>& Names();
};

}  // namespace lantern
