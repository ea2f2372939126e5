// FrameBuilder: the CPU half of drawing — the font atlas, and the scene and interface turned
// into a DrawList each frame. A back end (gl_renderer.h) uploads and draws the list; a bench
// can run this half alone.
#pragma once

#include <filesystem>

#include "platform/render/draw_list.h"
#include "platform/render/font_atlas.h"
#include "platform/render/scene_collector.h"
#include "platform/render/ui_collector.h"
#include "platform/services/input.h"

namespace pm {

class World;

class FrameBuilder {
public:
    // Loads <assets>/fonts/ui.ttf, the interface font. False (logged) when it is missing: shapes
    // still draw, text does not.
    bool LoadFont(const std::filesystem::path& assetsDirectory);

    // The scene's cameras and its interface, for a screen of this size, then the host's
    // overlay (optional) on top.
    const DrawList& Build(World& world, const ScreenInfo& screen, const ScreenOverlay* overlay = nullptr);

    const DrawList& List() const { return mList; }
    const FontAtlas& Font() const { return mFont; }

private:
    FontAtlas mFont;
    SceneCollector mScene;
    UiCollector mUi;
    DrawList mList;
};

}  // namespace pm
