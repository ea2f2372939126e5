/*
 * Fills one draw list that is reused from frame to frame, so the reference Build returns shows the
 * newest frame only; the overlay is collected last.
 */
#include "platform/render/frame_builder.h"

namespace pm {

bool FrameBuilder::LoadFont(const std::filesystem::path& assetsDirectory) {
    return mFont.Load(assetsDirectory / "fonts" / "ui.ttf");
}

const DrawList& FrameBuilder::Build(World& world, const ScreenInfo& screen, const ScreenOverlay* overlay) {
    mList.Clear();
    mScene.Collect(world, screen, mFont, mList);
    mUi.Collect(world, screen, mFont, mList);
    if (overlay) mUi.CollectOverlay(*overlay, mFont, mList);
    return mList;
}

}  // namespace pm
