// The OpenGL 3.3 core renderer. Each frame: gather the draw items of every active drawable, sort
// them (world items by sorting layer, order, depth (further first) and submission; then
// screen-space items in submission order), accumulate the 2D lights into a screen-sized light
// texture, and draw consecutive items that share texture and material in one call (the opaque
// parts of large pictures first, nearest first, hiding by depth what lies behind them). The frame
// is drawn into an offscreen framebuffer, so screenshots read exactly what was shown; a window gets
// it blitted.
//
// A window that rests skips a frame that would look the same as the last one it drew: the frame's
// inputs (sorted vertices, each batch's texture and its version, material state, clip and space,
// the lights, the camera and the frame size) are kept as bytes and compared with the last drawn
// frame's; a shader that reads `_Time` makes its frames differ by the time itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderBackend.h"

namespace lantern {

class Camera;

class GlRenderer : public RenderBackend {
public:
    // Needs a current OpenGL 3.3 core context (see Window). `present`: blit each frame to the
    // context's default framebuffer (a visible window); off for headless runs.
    explicit GlRenderer(bool present = true);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when the context lacks what the renderer needs (the caller falls back to no rendering).
    bool ok() const { return ok_; }

    void Render(Engine& engine) override;
    // The CPU half of Render: gathers, sorts and batches the frame's draw items without drawing
    // (Render does this itself; benchmarks time it alone).
    void BuildFrame();
    bool SaveScreenshot(const std::string& path) override;
    int drawCalls() const override { return drawCalls_; }

    // Skip drawing a frame identical to the last one drawn (off: every frame is drawn, as
    // headless runs and tests want).
    void SetSkipStillFrames(bool skip) { skipStill_ = skip; }
    // Whether the last Render drew (and so has a new picture to show).
    bool drewLastFrame() const { return drewLast_; }
    // The next frame is drawn whatever it shows (the window's picture was lost or damaged).
    void Invalidate() { lastKey_.clear(); }

    // The last frame, RGBA bytes with row 0 at the top and alpha 255 everywhere.
    std::vector<std::uint8_t> ReadFrame(int& width, int& height) const;
    glm::ivec2 frameSize() const { return frameSize_; }
    // Waits until the GPU has drawn everything submitted (benchmarks separate the two costs).
    void Finish() const;

    // Figures of the last frame.
    struct Stats {
        int items = 0;
        int batches = 0;
        int pointLights = 0;
        int textureUploads = 0;
        // CPU time of this thread spent in Render, in milliseconds.
        double cpuMs = 0.0;
    };
    const Stats& stats() const { return stats_; }

private:
    struct Program;
    struct GlTexture;
    struct Batch;

    void Resize(glm::ivec2 size);
    void Collect(const Camera* camera);
    void Sort();
    void GatherLights(const Camera* camera);
    void DrawLights(const glm::mat4& viewProjection);
    // The world draws into the camera's part of the frame, the screen-space UI over all of it.
    void SetViewport(bool screenSpace);
    void BuildKey(Engine& engine, const glm::mat4& world, const Color& background);
    void DrawBatches(Engine& engine, const glm::mat4& world, const glm::mat4& screen);
    Program* ProgramFor(const std::string& shader);
    Program* Compile(const std::string& name, const std::string& vert, const std::string& frag);
    unsigned Bind(const std::shared_ptr<Texture>& texture, int unit);
    void Upload(GlTexture& gl, Texture& tex);
    void SweepTextures();

    bool ok_ = false;
    bool present_ = true;
    glm::ivec2 frameSize_{0};
    glm::ivec4 worldViewport_{0};
    glm::ivec4 viewport_{-1};  // the one set last
    unsigned sceneFbo_ = 0, sceneTex_ = 0, sceneDepth_ = 0;
    unsigned lightFbo_ = 0, lightTex_ = 0;
    unsigned vao_ = 0, vbo_ = 0;
    unsigned lightVao_ = 0, lightVbo_ = 0;
    std::size_t vboCapacity_ = 0, lightVboCapacity_ = 0;
    int drawCalls_ = 0;
    Stats stats_;
    std::uint64_t frame_ = 0;

    DrawList list_;
    std::vector<std::uint32_t> order_;  // indices into list_.items(), drawing order
    std::vector<Vertex> sorted_;
    std::vector<Batch> batches_;
    std::unordered_map<std::string, std::unique_ptr<Program>> programs_;
    std::unique_ptr<Program> fallback_, lightProgram_;
    std::unordered_map<std::uint64_t, std::unique_ptr<GlTexture>> textures_;
    std::shared_ptr<Texture> white_;
    std::vector<std::uint8_t> staging_;

    struct LightVertex;
    std::vector<LightVertex> lightVerts_;
    glm::vec3 ambient_{1.0f};
    bool skipStill_ = false;
    bool drewLast_ = false;
    std::vector<std::uint8_t> key_, lastKey_;  // this frame's inputs, the last drawn frame's
};

}  // namespace lantern
