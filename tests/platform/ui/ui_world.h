// A small UI scene: a world with a screen, pointer input, one canvas and an event system, and
// helpers to add laid-out elements and to tap.
#pragma once

#include <string>

#include "platform/services/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/world.h"

namespace pm::testing {

struct UiWorld {
    World world;
    ScreenInfo screen;
    PointerInput input;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;

    explicit UiWorld(int width = 1080, int height = 1920) {
        screen.width = width;
        screen.height = height;
        world.GetServices().screen = &screen;
        world.GetServices().input = &input;
        canvas = &AddCanvas("Canvas", 0);
        events = &world.CreateObject("EventSystem").AddComponent<EventSystem>();
    }

    Canvas& AddCanvas(std::string name, int sortOrder) {
        GameObject& o = world.CreateObject(std::move(name));
        o.AddComponent<RectTransform>();
        Canvas& c = o.AddComponent<Canvas>();
        c.SetSortOrder(sortOrder);
        return c;
    }

    // An element with a point anchor at `anchor`, centred pivot, `size`, offset `position`.
    GameObject& Element(std::string name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                        bool image = true) {
        GameObject& o = world.CreateObject(std::move(name), &(parent ? *parent : canvas->Object()).GetTransform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors(anchor, anchor);
        rt.SetAnchoredPosition(position);
        rt.SetSizeDelta(size);
        if (image) o.AddComponent<Image>();
        return o;
    }

    // A full-canvas element (a panel).
    GameObject& Panel(std::string name, GameObject* parent = nullptr, bool image = true) {
        GameObject& o = Element(std::move(name), parent, {0, 0}, {}, {}, image);
        o.GetComponent<RectTransform>()->StretchToParent();
        return o;
    }

    void Step() { world.Step(1.0f / 60.0f); }
    void Down(Vec2 p) {
        input.BeginFrame();
        input.OnPointerDown(0, p);
        Step();
    }
    void Up(Vec2 p) {
        input.BeginFrame();
        input.OnPointerUp(0, p);
        Step();
    }
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }
};

}  // namespace pm::testing
