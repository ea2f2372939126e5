/*
 * Turns layout JSON into a list of element descriptions, and those descriptions into objects in a
 * world. UiLayout::LoadFromText passes each entry to an ElementReader, which fills a
 * UiElementLayout over its defaults and checks the result; the layout is replaced only when the
 * whole text is good. The create functions then look elements up by name and copy their values
 * onto components. Dotted names carry the hierarchy: an element's parent is the nearest shorter
 * name, cut at a dot, that the layout also holds.
 */
#include "scene/ui_layout.h"

#include <array>
#include <cstdio>
#include <unordered_set>

#include "platform/base/log.h"
#include "platform/services/file_system.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/game_object.h"
#include "platform/world/world.h"

namespace pm {

namespace {

struct NamedAlignment {
    const char* name;
    TextAlignment value;
};
// The spellings the JSON may use, matched exactly including case. An alignment without a row here
// cannot be chosen from a file.
constexpr NamedAlignment kAlignments[] = {
    {"TopLeft", TextAlignment::TopLeft},         {"Top", TextAlignment::Top},
    {"TopRight", TextAlignment::TopRight},       {"Left", TextAlignment::Left},
    {"Center", TextAlignment::Center},           {"Right", TextAlignment::Right},
    {"BottomLeft", TextAlignment::BottomLeft},   {"Bottom", TextAlignment::Bottom},
    {"BottomRight", TextAlignment::BottomRight},
};

struct NamedFill {
    const char* name;
    ImageFillMethod value;
};
constexpr NamedFill kFills[] = {
    {"Horizontal", ImageFillMethod::Horizontal}, {"Vertical", ImageFillMethod::Vertical},
    {"Radial90", ImageFillMethod::Radial90},     {"Radial180", ImageFillMethod::Radial180},
    {"Radial360", ImageFillMethod::Radial360},
};

// Returns -1 for anything but a hex digit, which ParseHexColor tests before it combines two
// digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the element's members; the first problem goes to `why` and stops the read.
class ElementReader {
public:
    // Both references are kept, so the JSON and the message string must outlive the reader.
    ElementReader(const Json& json, std::string& why) : mJson(json), mWhy(why) {}

    // The typed readers share one contract. A missing key is success and leaves `out` untouched,
    // so the default, or a value set by an earlier key, stands. A value of the wrong type records
    // a message, returns false and also leaves `out` alone.
    bool Vec(const Json& object, const char* key, Vec2& out) {
        auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            return Fail(std::string("'") + key + "' must be an array of two numbers");
        out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        return true;
    }
    bool Number(const Json& object, const char* key, float& out) {
        auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_number()) return Fail(std::string("'") + key + "' must be a number");
        out = it->get<float>();
        return true;
    }
    bool Integer(const Json& object, const char* key, int& out) {
        auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_number_integer()) return Fail(std::string("'") + key + "' must be an integer");
        out = it->get<int>();
        return true;
    }
    bool Flag(const Json& object, const char* key, bool& out) {
        auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_boolean()) return Fail(std::string("'") + key + "' must be true or false");
        out = it->get<bool>();
        return true;
    }
    bool Text(const Json& object, const char* key, std::string& out) {
        auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_string()) return Fail(std::string("'") + key + "' must be a string");
        out = it->get<std::string>();
        return true;
    }
    bool Colour(const Json& object, const char* key, Color& out) {
        std::string text;
        // Checked first because Text also succeeds on a missing key, and the empty string it would
        // leave is no valid colour.
        if (!object.contains(key)) return true;
        if (!Text(object, key, text)) return false;
        if (!ParseHexColor(text, out))
            return Fail(std::string("'") + key + "' \"" + text + "\" is not #RRGGBB or #RRGGBBAA");
        return true;
    }
    // The constant false lets a caller record the reason and stop in one return statement.
    bool Fail(std::string why) {
        mWhy = std::move(why);
        return false;
    }

    // Later keys override earlier ones, so the order of reads is part of the format: 'anchor',
    // then 'stretch', then the explicit fields. For example, 'stretch' true with 'size' [-40, -40]
    // sets the anchors to 0..1 and the size to zero, then puts -40 by -40 in place of that zero.
    bool Read(UiElementLayout& e) {
        const Json& j = mJson;
        Vec2 anchor{-1, -1};
        bool stretch = false;
        if (!Vec(j, "anchor", anchor)) return false;
        // Without the test, a missing 'anchor' would copy the -1 placeholder over the default
        // anchors.
        if (j.contains("anchor")) e.anchorMin = e.anchorMax = anchor;
        if (!Flag(j, "stretch", stretch)) return false;
        if (stretch) {
            e.anchorMin = {0, 0};
            e.anchorMax = {1, 1};
            e.size = {0, 0};
        }
        if (!Vec(j, "anchorMin", e.anchorMin) || !Vec(j, "anchorMax", e.anchorMax) || !Vec(j, "pivot", e.pivot) ||
            !Vec(j, "position", e.position) || !Vec(j, "size", e.size) || !Flag(j, "active", e.active) ||
            !Flag(j, "group", e.canvasGroup) || !Flag(j, "touch", e.touchTarget))
            return false;
        if (auto it = j.find("image"); it != j.end()) {
            if (!it->is_object()) return Fail("'image' must be an object");
            // The key's presence alone asks for an image; an empty object gives one with default
            // values.
            e.hasImage = true;
            std::string fill;
            if (!Colour(*it, "color", e.color) || !Text(*it, "sprite", e.sprite) ||
                !Number(*it, "cornerRadius", e.cornerRadius) || !Flag(*it, "raycastTarget", e.imageRaycastTarget) ||
                !Text(*it, "fill", fill) || !Integer(*it, "fillOrigin", e.fillOrigin) ||
                !Number(*it, "fillAmount", e.fillAmount))
                return false;
            // An empty name means the key was left out or blank, and keeps the default method.
            if (!fill.empty() && !FillFromName(fill, e.fillMethod)) return Fail("unknown fill \"" + fill + "\"");
            // rfind with position 0 can match only at the start, so this tests for the "ui/"
            // prefix. Whether such a sprite exists is not checked here.
            if (e.sprite != "" && e.sprite != "Rounded" && e.sprite != "Circle" && e.sprite.rfind("ui/", 0) != 0)
                return Fail("unknown sprite \"" + e.sprite + "\" (\"\", \"Rounded\", \"Circle\" or \"ui/...\")");
        }
        if (auto it = j.find("text"); it != j.end()) {
            if (!it->is_object()) return Fail("'text' must be an object");
            e.hasText = true;
            std::string alignment;
            if (!Text(*it, "text", e.text) || !Number(*it, "fontSize", e.fontSize) ||
                !Colour(*it, "color", e.textColor) || !Text(*it, "alignment", alignment) ||
                !Flag(*it, "richText", e.richText) || !Flag(*it, "raycastTarget", e.textRaycastTarget))
                return false;
            if (!alignment.empty() && !AlignmentFromName(alignment, e.alignment))
                return Fail("unknown alignment \"" + alignment + "\"");
            // Tested only for elements with text, since the size matters to no others.
            if (e.fontSize <= 0) return Fail("font size must be positive");
        }
        // Runs last because its rules concern the final combination of values, after the
        // overrides.
        return Check(e);
    }

private:
    static bool FillFromName(const std::string& name, ImageFillMethod& out) {
        for (const NamedFill& f : kFills) {
            if (name == f.name) {
                out = f.value;
                return true;
            }
        }
        return false;
    }
    static bool AlignmentFromName(const std::string& name, TextAlignment& out) {
        for (const NamedAlignment& a : kAlignments) {
            if (name == a.name) {
                out = a.value;
                return true;
            }
        }
        return false;
    }
    static bool InUnit(Vec2 v) { return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1; }

    bool Check(const UiElementLayout& e) {
        if (!InUnit(e.anchorMin) || !InUnit(e.anchorMax)) return Fail("anchors must lie within 0..1");
        if (e.anchorMin.x > e.anchorMax.x || e.anchorMin.y > e.anchorMax.y)
            return Fail("anchorMin must not exceed anchorMax");
        if (!InUnit(e.pivot)) return Fail("pivot must lie within 0..1");
        // Equal anchors on an axis make the size the element's real extent there. Where they
        // differ, the extent also depends on the parent, which is unknown at load time, so on that
        // axis a negative size is allowed and the touch minimum is not applied.
        bool fixedWidth = e.anchorMin.x == e.anchorMax.x;
        bool fixedHeight = e.anchorMin.y == e.anchorMax.y;
        if ((fixedWidth && e.size.x < 0) || (fixedHeight && e.size.y < 0)) return Fail("size must not be negative");
        if (e.touchTarget && ((fixedWidth && e.size.x < kMinTouchSize) || (fixedHeight && e.size.y < kMinTouchSize))) {
            char buffer[160];
            // snprintf cuts an overlong message to fit the buffer.
            std::snprintf(buffer, sizeof buffer, "touch target %g x %g is smaller than %g canvas units",
                          static_cast<double>(e.size.x), static_cast<double>(e.size.y),
                          static_cast<double>(kMinTouchSize));
            return Fail(buffer);
        }
        if (e.cornerRadius < 0) return Fail("corner radius must not be negative");
        if (e.fillAmount < 0 || e.fillAmount > 1) return Fail("fill amount must lie within 0..1");
        return true;
    }

    const Json& mJson;
    std::string& mWhy;
};

}  // namespace

// Accepts exactly 7 or 9 characters and leaves `out` alone on failure. "#FF8000" runs the loop
// three times and gives 255, 128, 0, with alpha kept at its initial 255; the 9-character form runs
// it a fourth time for alpha.
bool ParseHexColor(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    std::array<int, 4> channels{0, 0, 0, 255};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = HexDigit(text[1 + i * 2]);
        int lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = hi * 16 + lo;
    }
    out = Color::FromRgba8(static_cast<uint8_t>(channels[0]), static_cast<uint8_t>(channels[1]),
                           static_cast<uint8_t>(channels[2]), static_cast<uint8_t>(channels[3]));
    return true;
}

// For "assets/ui/tutorial.json" the label in messages is "ui/tutorial.json". `error` may be null,
// and a failed load keeps the elements the layout already had.
bool UiLayout::Load(const std::filesystem::path& file, std::string* error) {
    // Messages name the file as "<folder>/<file>", the way the content is laid out.
    std::string label = (file.parent_path().filename() / file.filename()).generic_string();
    std::optional<std::string> text = ReadTextFile(file);
    if (!text) {
        if (error) *error = label + ": cannot be read";
        return false;
    }
    return LoadFromText(*text, label, error);
}

// Works on local copies and assigns the members at the very end, so a failure leaves the previous
// layout whole. The first bad element stops the load, and the message names it.
bool UiLayout::LoadFromText(std::string_view text, std::string_view fileLabel, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = std::string(fileLabel) + ": " + why;
        return false;
    };
    std::string why;
    std::optional<Json> json = ParseJson(text, &why);
    if (!json) return fail("not valid JSON (" + why + ")");
    if (!json->is_object()) return fail("the top level must be an object");
    // Used when the file gives no width; a width that is present must be positive.
    float referenceWidth = 1080;
    if (auto it = json->find("referenceWidth"); it != json->end()) {
        if (!it->is_number() || it->get<float>() <= 0) return fail("'referenceWidth' must be a positive number");
        referenceWidth = it->get<float>();
    }
    auto list = json->find("elements");
    if (list == json->end() || !list->is_array()) return fail("'elements' must be an array");

    std::vector<UiElementLayout> elements;
    elements.reserve(list->size());
    std::unordered_set<std::string> names;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& item = (*list)[i];
        UiElementLayout element;
        if (!item.is_object() || !item.contains("name") || !item["name"].is_string() ||
            item["name"].get<std::string>().empty())
            return fail("element " + std::to_string(i) + " has no name");
        element.name = item["name"].get<std::string>();
        // Names must be unique because lookups and the parent search identify an element by name
        // alone, and Find would reach only the first of two.
        if (!names.insert(element.name).second) return fail("element '" + element.name + "' is defined twice");
        ElementReader reader(item, why);
        if (!reader.Read(element)) return fail("element '" + element.name + "': " + why);
        elements.push_back(std::move(element));
    }
    // The commit point: nothing below can refuse the file. Pointers and references from an earlier
    // Find or Get are no longer valid after this.
    mReferenceWidth = referenceWidth;
    mElements = std::move(elements);
    return true;
}

const UiElementLayout* UiLayout::Find(std::string_view name) const {
    for (const UiElementLayout& e : mElements) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

// Never fails: an unknown name is logged and gets a shared, read-only default element. The length
// goes with the name in the log call because a string_view need not end in a null character.
const UiElementLayout& UiLayout::Get(std::string_view name) const {
    if (const UiElementLayout* e = Find(name)) return *e;
    LogErrorF("UiLayout: no element '%.*s' in the layout; using a default box", static_cast<int>(name.size()),
              name.data());
    static const UiElementLayout fallback;
    return fallback;
}

// Reuses components the object already has, so a layout can be applied again to the same object.
// It only adds or updates: an element without an image or text leaves an existing one as it is.
// The touch flag adds no component here; code such as BuildPanel adds the button itself.
void ApplyUiElementLayout(GameObject& object, const UiElementLayout& e) {
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect) rect = &object.AddComponent<RectTransform>();
    rect->SetAnchors(e.anchorMin, e.anchorMax);
    rect->SetPivot(e.pivot);
    rect->SetAnchoredPosition(e.position);
    rect->SetSizeDelta(e.size);
    if (e.canvasGroup && !object.GetComponent<CanvasGroup>()) object.AddComponent<CanvasGroup>();
    if (e.hasImage) {
        auto* image = object.GetComponent<Image>();
        if (!image) image = &object.AddComponent<Image>();
        image->SetColor(e.color);
        image->SetSprite(e.sprite);
        image->SetCornerRadius(e.cornerRadius);
        image->SetRaycastTarget(e.imageRaycastTarget);
        image->SetFillMethod(e.fillMethod);
        image->SetFillOrigin(e.fillOrigin);
        image->SetFillAmount(e.fillAmount);
    }
    if (e.hasText) {
        auto* label = object.GetComponent<TextLabel>();
        if (!label) label = &object.AddComponent<TextLabel>();
        label->SetText(e.text);
        label->SetFontSize(e.fontSize);
        label->SetColor(e.textColor);
        label->SetAlignment(e.alignment);
        label->SetRichText(e.richText);
        label->SetRaycastTarget(e.textRaycastTarget);
    }
    // Set last, once the components have their values.
    object.SetActive(e.active);
}

// Makes this one element without its children, under the parent given, whatever its dotted name
// says. An unknown name still yields an object, with the default box from Get.
GameObject& CreateUiElement(World& world, Transform& parent, const UiLayout& layout, std::string_view name) {
    const UiElementLayout& element = layout.Get(name);
    GameObject& object = world.CreateObject(std::string(name), &parent);
    ApplyUiElementLayout(object, element);
    return object;
}

namespace {

// The longest proper prefix of `name`, cut at a '.', that names an element of `layout`.
std::string_view ParentInLayout(const UiLayout& layout, std::string_view name) {
    // If the layout holds "A" and "A.B.C" but not "A.B", the parent of "A.B.C" is "A". The dot > 0
    // test ends the walk at a leading dot and keeps dot - 1 from wrapping around. The result views
    // the caller's `name`, and is empty for an element with no parent.
    for (size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0; dot = name.rfind('.', dot - 1)) {
        std::string_view prefix = name.substr(0, dot);
        if (layout.Find(prefix)) return prefix;
    }
    return {};
}

// The dot after the prefix keeps lookalikes out: "Tutorial" takes in "Tutorial.Book" but not
// "TutorialHand".
bool InGroup(std::string_view name, std::string_view prefix) {
    return name == prefix ||
           (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix && name[prefix.size()] == '.');
}

// Scans the whole layout at each level for group members whose parent is `parentName`, and
// recurses under each one made. Siblings come out in file order, and `made` lists a parent before
// its children. The recursion ends because a child's name is longer than its parent's. Returns the
// number of objects made, descendants included; `made` may be null.
int CreateBelow(World& world, Transform& parent, const UiLayout& layout, std::string_view prefix,
                std::string_view parentName, std::vector<GameObject*>* made) {
    int count = 0;
    for (const UiElementLayout& e : layout.Elements()) {
        if (!InGroup(e.name, prefix) || ParentInLayout(layout, e.name) != parentName) continue;
        GameObject& object = CreateUiElement(world, parent, layout, e.name);
        if (made) made->push_back(&object);
        count += 1 + CreateBelow(world, object.GetTransform(), layout, prefix, e.name, made);
    }
    return count;
}

}  // namespace

int CreateUiElements(World& world, Transform& parent, const UiLayout& layout, std::string_view prefix,
                     std::vector<GameObject*>* made) {
    // The empty parent name selects elements with no ancestor in the layout, so a group has to
    // start at such an element. With both "A" and "A.B" in the layout, the prefix "A.B" makes
    // nothing, while "A" makes both.
    return CreateBelow(world, parent, layout, prefix, {}, made);
}

}  // namespace pm
