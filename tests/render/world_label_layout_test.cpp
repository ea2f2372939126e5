// World labels keep their layout from frame to frame. Whatever changes between two frames (the
// colour as a popup fades, the text, the size, the scale, the alignment, rich-text tags), the
// label's vertices must be exactly those of a builder that lays everything out anew.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "platform/render/camera.h"
#include "platform/render/frame_builder.h"
#include "platform/ui/text_label.h"
#include "platform/world/game_object.h"
#include "platform/world/transform.h"
#include "platform/world/world.h"

using namespace pm;

namespace {

struct WorldLabels : ::testing::Test {
    World world;
    ScreenInfo screen;
    FrameBuilder kept;  // builds every frame, so its layouts carry over
    std::vector<TextLabel*> labels;

    void SetUp() override {
        if (!kept.LoadFont(DefaultAssetsDirectory())) GTEST_SKIP() << "no interface font in the assets";
        screen.width = 540;
        screen.height = 1170;
        world.GetServices().screen = &screen;
        GameObject& cameraObject = world.CreateObject("Main Camera");
        cameraObject.GetTransform().SetPositionAndRotation({0, 46.06f, -43.05f}, Quat::Euler(55, 0, 0));
        cameraObject.AddComponent<Camera>();
        for (int i = 0; i < 3; ++i) {
            GameObject& o = world.CreateObject("Popup");
            o.GetTransform().SetPosition({static_cast<float>(i * 6 - 6), 2, 0});
            auto& label = o.AddComponent<TextLabel>();
            label.SetText("$312");
            label.SetFontSize(2.8f);
            label.SetRichText(true);
            label.SetColor(Color::FromRgba8(0xFF, 0xD5, 0x4A));
            labels.push_back(&label);
        }
        world.Step(1.0f / 60.0f);
    }

    static std::vector<SpriteVertex> LabelVertices(const DrawList& list) {
        return {list.cameras[0].labels.begin(), list.cameras[0].labels.end()};
    }
    // This frame's label vertices from the builder that kept its layouts, and from a new one.
    void ExpectSameAsFresh(const char* what) {
        const std::vector<SpriteVertex> drawn = LabelVertices(kept.Build(world, screen));
        FrameBuilder fresh;
        ASSERT_TRUE(fresh.LoadFont(DefaultAssetsDirectory()));
        const std::vector<SpriteVertex> expected = LabelVertices(fresh.Build(world, screen));
        ASSERT_FALSE(expected.empty()) << what;
        ASSERT_EQ(drawn.size(), expected.size()) << what;
        EXPECT_EQ(std::memcmp(drawn.data(), expected.data(), drawn.size() * sizeof(SpriteVertex)), 0) << what;
    }
};

TEST_F(WorldLabels, AKeptLayoutDrawsWhatANewOneWould) {
    ExpectSameAsFresh("first frame");
    ExpectSameAsFresh("nothing changed");
    const std::vector<SpriteVertex> steady = LabelVertices(kept.Build(world, screen));

    struct Change {
        const char* what;
        std::function<void(TextLabel&)> apply;
    };
    const Change changes[] = {
        {"fading", [](TextLabel& l) { l.SetColor(l.GetColor().WithAlpha(0.35f)); }},
        {"new figure", [](TextLabel& l) { l.SetText("$1521"); }},
        {"same length, other glyphs", [](TextLabel& l) { l.SetText("$6240"); }},
        {"bigger font", [](TextLabel& l) { l.SetFontSize(3.5f); }},
        {"scaled",
         [](TextLabel& l) {
             l.GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
         }},
        {"left aligned", [](TextLabel& l) { l.SetAlignment(TextAlignment::Left); }},
        {"coloured and bold runs", [](TextLabel& l) { l.SetText("<b>$9</b><color=#40FF40>+1</color>"); }},
        {"absolute run size under a scale", [](TextLabel& l) { l.SetText("<size=3>$9</size>"); }},
        {"plain text reads its tags", [](TextLabel& l) { l.SetRichText(false); }},
        {"back to the first",
         [](TextLabel& l) {
             l.SetRichText(true);
             l.SetText("$312");
             l.SetFontSize(2.8f);
             l.SetAlignment(TextAlignment::Center);
             l.GetTransform().SetLocalScale({1, 1, 1});
         }},
    };
    for (const Change& change : changes) {
        // One label at a time, so the others (still on the old layout) share the frame.
        change.apply(*labels[1]);
        world.Step(1.0f / 60.0f);
        ExpectSameAsFresh(change.what);
    }
    labels[1]->SetColor(labels[0]->GetColor());
    world.Step(1.0f / 60.0f);
    const std::vector<SpriteVertex> back = LabelVertices(kept.Build(world, screen));
    ASSERT_EQ(back.size(), steady.size());
    EXPECT_EQ(std::memcmp(back.data(), steady.data(), back.size() * sizeof(SpriteVertex)), 0)
        << "the first frame's picture again";
}

}  // namespace
