// A shader (by name, from assets/Shaders/) and its named properties. Renderers share a material
// until one asks for its own copy.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"

namespace lantern {

class Material {
public:
    explicit Material(std::string shader = "Sprite-Lit") : shader_(std::move(shader)) {}
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    const std::string& shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }
    // Lit materials are multiplied by the 2D light falling on them; unlit ones ignore lights.
    bool lit = true;

    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    float GetFloat(const std::string& name, float fallback = 0.0f) const {
        auto it = floats_.find(name);
        return it == floats_.end() ? fallback : it->second;
    }
    bool HasFloat(const std::string& name) const { return floats_.count(name) > 0; }
    void SetVector(const std::string& name, glm::vec4 v) { vectors_[name] = v; }
    glm::vec4 GetVector(const std::string& name, glm::vec4 fallback = glm::vec4(0.0f)) const {
        auto it = vectors_.find(name);
        return it == vectors_.end() ? fallback : it->second;
    }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t) {
        textures_[name] = std::move(t);
    }
    std::shared_ptr<Texture> GetTexture(const std::string& name) const {
        auto it = textures_.find(name);
        return it == textures_.end() ? nullptr : it->second;
    }

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, glm::vec4>& vectors() const { return vectors_; }
    const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }

    // Offset and scale of the main texture's coordinates (a repeating texture scrolls by offset).
    glm::vec2 mainTextureOffset{0.0f};
    glm::vec2 mainTextureScale{1.0f};

private:
    std::string shader_;
    std::map<std::string, float> floats_;
    std::map<std::string, glm::vec4> vectors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace lantern
