#include <string_view>

#include "core/scene_loader.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/world/scene_service.h"
#include "platform/world/world.h"
#include "scene/scenes.h"

namespace pm {

namespace {

// The boot screen's colours: the first galaxy's night, the game's gold and teal.
const Color kBootBackground = Color::FromRgba8(0x14, 0x12, 0x26);
const Color kTitleGold = Color::FromRgba8(0xFF, 0xD5, 0x4A);
const Color kBarTrack = Color::FromRgba8(0x00, 0x00, 0x00, 0x80);
const Color kBarFill = Color::FromRgba8(0x2E, 0xC4, 0xB6);

// "LOADING" with no dot, one, two, three, once a second, on real time (the boot runs unpaused
// anyway). Only the boot screen uses it; the game's own loading panel animates itself.
class BootDots final : public Component {
    PM_COMPONENT(BootDots)
public:
    TextLabel* Label = nullptr;

protected:
    void Update() override {
        if (!Label) return;
        static constexpr std::string_view kTexts[4] = {"LOADING", "LOADING.", "LOADING..", "LOADING..."};
        mSeconds += GetWorld().GetTime().unscaledDeltaTime;
        const int step = static_cast<int>(mSeconds * 4) % 4;
        if (step != mShown) {
            mShown = step;
            Label->SetText(kTexts[step]);
        }
    }

private:
    float mSeconds = 0;
    int mShown = -1;
};

// An element of the boot canvas, anchored to the canvas (canvas units, 1080 across).
RectTransform& Element(World& world, GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject& o = world.CreateObject(name, &parent.GetTransform());
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

}  // namespace

void BuildBootScene(World& world) {
    GameObject& root = world.CreateObject("BootCanvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();

    GameObject& background = world.CreateObject("Background", &root.GetTransform());
    background.AddComponent<RectTransform>().StretchToParent();
    background.AddComponent<Image>().SetColor(kBootBackground);

    // The emblem: a dark well in its first-level ring, as the holes of the field look.
    auto round = [&](const char* name, float size, Color color) {
        auto& image = Element(world, root, name, {0.5f, 0.62f}, {0, 300}, {size, size}).Object().AddComponent<Image>();
        image.SetSprite("Circle");
        image.SetColor(color);
    };
    round("EmblemGlow", 330, Color::FromRgba8(0x35, 0xE0, 0xFF, 0x40));
    round("EmblemRing", 270, Color::FromRgba8(0x35, 0xE0, 0xFF));
    round("EmblemWell", 210, Color::Black());

    auto& title = Element(world, root, "Title", {0.5f, 0.62f}, {0, 0}, {980, 200}).Object().AddComponent<TextLabel>();
    title.SetText("<b>PIXEL MAW</b>");
    title.SetRichText(true);
    title.SetFontSize(150);
    title.SetColor(kTitleGold);

    // A rounded track, and the bar the loader fills over it.
    GameObject& track = Element(world, root, "LoadingBarTrack", {0.5f, 0.2f}, {0, 0}, {760, 56}).Object();
    auto& trackImage = track.AddComponent<Image>();
    trackImage.SetSprite("Rounded");
    trackImage.SetCornerRadius(28);
    trackImage.SetColor(kBarTrack);
    GameObject& bar = world.CreateObject("LoadingBar", &track.GetTransform());
    bar.AddComponent<RectTransform>().StretchToParent();
    auto& image = bar.AddComponent<Image>();
    image.SetSprite("Rounded");
    image.SetCornerRadius(28);
    image.SetColor(kBarFill);
    image.SetFillMethod(ImageFillMethod::Horizontal);
    image.SetFillAmount(0);

    GameObject& loading = Element(world, root, "LoadingText", {0.5f, 0.2f}, {0, 110}, {760, 100}).Object();
    auto& loadingLabel = loading.AddComponent<TextLabel>();
    loadingLabel.SetFontSize(60);
    loadingLabel.SetAlignment(TextAlignment::Left);
    loadingLabel.SetColor(Color(1, 1, 1, 0.85f));
    loadingLabel.SetText("LOADING");
    root.AddComponent<BootDots>().Label = &loadingLabel;

    auto& loader = root.AddComponent<SceneLoader>();
    loader.LoadingBar = &image;
    if (SceneService* scenes = world.GetServices().scenes) scenes->AddToActiveScene(root);
}

}  // namespace pm
