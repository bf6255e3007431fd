// A polyline drawn as a strip of the given width with mitred joins, its colour blended from the
// start colour to the end colour along its length. Points are in world space, or in the object's
// local space when `useWorldSpace` is off.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/render/Drawable.h"
#include "platform/render/Material.h"

namespace lantern {

class LineRenderer : public Drawable {
public:
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;
    bool loop = false;  // joins the last point to the first

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count) { positions_.resize(count < 0 ? 0 : count); }
    void SetPosition(int index, glm::vec3 p);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::vector<glm::vec3> points) { positions_ = std::move(points); }
    const std::vector<glm::vec3>& positions() const { return positions_; }
    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(Color c) { startColor = endColor = c; }

    const MaterialPtr& sharedMaterial() const { return material_; }
    void SetSharedMaterial(MaterialPtr m) { material_ = std::move(m); }

    void Submit(DrawList& list, const Camera& camera) override;

private:
    std::vector<glm::vec3> positions_;
    MaterialPtr material_;
};

}  // namespace lantern
