// Turns the interface into screen-space triangles: every root Canvas in sort order, each tree
// in hierarchy pre-order (later draws on top), Images (plain, "Rounded", "Circle"; every fill
// method) and TextLabels (rich text, alignment, word wrap), faded by their CanvasGroups.
#pragma once

#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/font_atlas.h"
#include "platform/render/screen_overlay.h"
#include "platform/render/text_layout.h"
#include "platform/services/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"

namespace pm {

class Canvas;
class GameObject;
class Image;
class TextLabel;
class World;
struct UiRect;

class UiCollector {
public:
    // Appends to out.ui, in screen pixels (bottom-left origin).
    void Collect(World& world, const ScreenInfo& screen, const FontAtlas& font, DrawList& out);
    // Appends a host's overlay after the interface.
    void CollectOverlay(const ScreenOverlay& overlay, const FontAtlas& font, DrawList& out);

    // The fill of an image as a fan of points in its unit square (0..1 across, y up), the first
    // point the fan's centre; empty when nothing shows. Horizontal and vertical fills give the
    // four corners of the kept part. Exposed for tests.
    static void FillPolygon(const Image& image, std::vector<Vec2>& out);

private:
    // What a walk over one root canvas holds fixed.
    struct TreeWalk {
        const ScreenInfo& screen;
        const Canvas* root;
        const FontAtlas& font;
        std::vector<SpriteVertex>& out;
    };
    // A canvas group on the path from the canvas down, in the order they multiply.
    struct PathGroup {
        float alpha;
        bool ignoresParents;
    };

    void CollectTree(GameObject& object, const UiLayoutFrame& parentFrame, float scale, float objectScale,
                     const TreeWalk& walk);
    void PushGroups(const GameObject& object);
    // The alpha the groups on the path give (CanvasGroup::AlphaAt, multiplied in the same order).
    float PathAlpha() const;
    void DrawImage(const Image& image, const UiRect& rect, float scale, float alpha, const FontAtlas& font,
                   std::vector<SpriteVertex>& out);
    void DrawRectangle(const UiRect& r, uint32_t color, float radius, float cx0, float cy0, float cx1, float cy1,
                       const FontAtlas& font, std::vector<SpriteVertex>& out);
    void DrawLabel(const TextLabel& label, const UiRect& rect, float scale, float alpha, const FontAtlas& font,
                   std::vector<SpriteVertex>& out);
    void DrawText(std::string_view text, bool richText, Color base, float size, float scale, float alpha,
                  TextAlignment alignment, const UiRect& r, const FontAtlas& font, std::vector<SpriteVertex>& out);

    std::vector<Canvas*> mCanvases;
    std::vector<PathGroup> mPath;  // innermost group last
    std::vector<const GameObject*> mAbove;
    std::vector<Vec2> mPolygon;
    std::vector<TextRun> mRichRuns;
    std::vector<StyledRun> mRuns;
    TextLayout mLayout;
};

}  // namespace pm
