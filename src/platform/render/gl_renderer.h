// GlRenderer: draws a World with OpenGL ES 3.0 into the current context's framebuffer.
//
//   GlRenderer renderer;
//   renderer.Initialize(world.GetServices().assetsDirectory);  // with the context current
//   renderer.Render(world, screen);                              // once per frame, after Step
//
// One frame: for each enabled camera (enable order; the first clears to its background colour,
// later ones only clear depth) one instanced draw per built-in mesh in use, one draw for trails
// and particles, one for text standing in the world; then the whole interface in one draw.
// The draw count does not grow with the number of objects.
//
// Without PIXELMAW_WITH_GLES (the browser build has its own back end) Initialize fails.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/services/input.h"

namespace pm {

class World;
class FrameBuilder;
class ScreenOverlay;

struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int spriteVertices = 0;         // trails, particles, text and interface
    double buildMilliseconds = 0;   // CPU: the scene and interface turned into draw lists
    double submitMilliseconds = 0;  // CPU: uploads and draw calls (not the GPU's work)
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GL ES 3 context. False (logged) when the shaders cannot be built.
    bool Initialize(const std::filesystem::path& assetsDirectory);
    bool IsReady() const;

    // Draws the frame into the current framebuffer of screen.width x screen.height pixels, and
    // the host's overlay (optional) over everything.
    void Render(World& world, const ScreenInfo& screen, const ScreenOverlay* overlay = nullptr);
    const RenderStats& Stats() const { return mStats; }

    // The framebuffer as RGBA bytes, top row first (ready for a PNG).
    bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const;

private:
    struct Gpu;
    std::unique_ptr<FrameBuilder> mBuilder;
    std::unique_ptr<Gpu> mGpu;
    RenderStats mStats;
};

// Writes RGBA bytes (top row first) as a PNG. False when the file cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace pm
