// UiLayout: the interface's layout, authored in assets/ui/layout.json and read once.
//
//   UiLayout layout;
//   std::string error;
//   if (!layout.Load(assetsDir / "ui" / "layout.json", &error)) ...  // "ui/layout.json: element
//                                                                    //  'Hud.ButtonSettings': ..."
//   GameObject& play = CreateUiElement(world, menu.GetTransform(), layout, "MainMenu.ButtonPlay");
//
// The layout is a flat list of named elements. A name is unique and, by convention, the path of
// panels it belongs to ("MainMenu.ButtonPlay"); the object made from it carries the same name,
// so a tool or test finds it with World::Find. Positions are canvas units of a portrait canvas
// 1080 units wide whose height follows the screen (1920 at 9:16, 2520 at 9:21): elements
// anchor to an edge or corner of their parent so the layout holds at any phone aspect.
//
// File format (every member but "name" is optional; defaults in UiElementLayout):
//   { "referenceWidth": 1080,
//     "elements": [
//       { "name": "Hud.ButtonSettings",
//         "anchor": [1, 1]            // shorthand for anchorMin = anchorMax
//         "anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y],
//         "position": [x, y], "size": [w, h],
//         "stretch": true             // anchors at the parent's corners, size 0 (fills it)
//         "active": true, "group": true (adds a CanvasGroup), "touch": true (a thumb target),
//         "image": { "color": "#RRGGBB[AA]", "sprite": "Rounded", "cornerRadius": 24,
//                    "raycastTarget": true, "fill": "Horizontal", "fillOrigin": 0,
//                    "fillAmount": 1 },
//         "text":  { "text": "TAP TO PLAY", "fontSize": 64, "color": "#FFFFFF",
//                    "alignment": "Center", "richText": true, "raycastTarget": false } } ] }
//
// Rules checked at load, each failure naming the file and the element: names present and
// unique; anchors within 0..1 and min ≤ max; pivot within 0..1; sizes not negative; colours,
// sprites' fill methods and alignments known; a "touch" element at least kMinTouchSize canvas
// units on every axis whose size is fixed (anchors meeting on that axis).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/json.h"
#include "platform/base/math.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace pm {

class World;
class Transform;
class GameObject;

// Smallest side of anything a thumb must hit, canvas units (about 9 mm on a 6" phone).
inline constexpr float kMinTouchSize = 120;

struct UiElementLayout {
    std::string name;
    // Rect transform (see platform/ui/rect_transform.h).
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;        // anchored position, canvas units
    Vec2 size{100, 100};  // size delta: the size itself when the anchors meet
    bool active = true;
    bool canvasGroup = false;  // a CanvasGroup on the object (every panel root has one)
    bool touchTarget = false;  // pressed by a thumb: held to kMinTouchSize

    bool hasImage = false;
    Color color = Color::White();
    std::string sprite;      // "" plain, "Rounded", "Circle"
    float cornerRadius = 0;  // canvas units, for "Rounded"
    bool imageRaycastTarget = true;
    ImageFillMethod fillMethod = ImageFillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;

    bool hasText = false;
    std::string text;
    float fontSize = 48;  // canvas units
    Color textColor = Color::White();
    TextAlignment alignment = TextAlignment::Center;
    bool richText = true;
    bool textRaycastTarget = false;
};

class UiLayout {
public:
    // Reads and checks `file`; on failure keeps nothing, returns false and says why in `error`
    // ("ui/layout.json: element 'X': ...").
    bool Load(const std::filesystem::path& file, std::string* error);
    // The same from text; `fileLabel` names the file in messages.
    bool LoadFromText(std::string_view text, std::string_view fileLabel, std::string* error);

    // The element, or null when the layout has none of that name.
    const UiElementLayout* Find(std::string_view name) const;
    // The element; a missing one is logged and answered with a default element so the
    // interface still builds (a 100 x 100 box in the parent's centre).
    const UiElementLayout& Get(std::string_view name) const;

    float ReferenceWidth() const { return mReferenceWidth; }
    const std::vector<UiElementLayout>& Elements() const { return mElements; }

private:
    float mReferenceWidth = 1080;
    std::vector<UiElementLayout> mElements;
};

// "#RRGGBB" or "#RRGGBBAA"; false for anything else.
bool ParseHexColor(std::string_view text, Color& out);

// Applies the element's rect, active flag and components to an existing object.
void ApplyUiElementLayout(GameObject& object, const UiElementLayout& element);

// A new object named after the element, under `parent`, with a RectTransform, and an Image,
// TextLabel and CanvasGroup as the element asks.
GameObject& CreateUiElement(World& world, Transform& parent, const UiLayout& layout, std::string_view name);

// Every element of `layout` named `prefix` or "<prefix>.…", as a tree under `parent`: an
// element's parent is the element whose name is its longest proper prefix in this layout, and
// elements with none sit directly under `parent`. Layout order is kept (later draws on top).
// Returns how many objects were made; `made`, when given, receives them in creation order (so
// elements authored inactive can be found, which World::Find does not do).
int CreateUiElements(World& world, Transform& parent, const UiLayout& layout, std::string_view prefix,
                     std::vector<GameObject*>* made = nullptr);

}  // namespace pm
