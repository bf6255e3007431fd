// What the engine needs of a renderer: draw the current scenes once per frame, and save a frame.
#pragma once

#include <string>

namespace lantern {

class Engine;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Render(Engine& engine) = 0;
    // Writes the last rendered frame as a PNG file; false if there is nothing or it cannot be
    // written.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    virtual int drawCalls() const { return 0; }
};

// Draws nothing; used by tests and when no window is wanted.
class NullRenderBackend : public RenderBackend {
public:
    void Render(Engine&) override {}
    bool SaveScreenshot(const std::string&) override { return false; }
};

}  // namespace lantern
