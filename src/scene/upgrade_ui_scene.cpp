/*
 * Builds the upgrade part of the interface (the row of upgrade buttons with its merge button, the
 * hole-info button and the feedback strip) and, separately, the flat label over a single hole. One
 * JSON file supplies both element layout and content such as colours, sprites and the kinds on
 * sale; LoadUpgradeFile reads it into a LoadedFile. The Build functions then create elements one
 * by one through Builder and wire the components to each other. If the file fails, the caller's
 * layout and the built-in content are used together.
 */
#include "scene/upgrade_ui_scene.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "holes/hole.h"
#include "platform/base/json.h"
#include "platform/base/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/file_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/world/world.h"
#include "scene/ui_layout.h"
#include "ui/custom_button.h"
#include "ui/effected_incremental_panel.h"
#include "ui/hole_info_panel.h"
#include "ui/hole_info_ui.h"
#include "ui/incremental_custom_button.h"
#include "ui/incremental_panel.h"
#include "ui/incremental_ui.h"
#include "ui/upgrade_image.h"
#include "ui/upgrade_refusal.h"
#include "upgrades/incremental_type.h"

namespace pm {

namespace {

// Relative to the assets directory; also the label that names the file in log messages.
constexpr const char* kFile = "ui/upgrade_panel.json";

// The kinds the row sells when the file names none.
std::vector<IncrementalType> BuiltInRow() {
    // The row's order is the order of IncrementalKinds().
    std::vector<IncrementalType> row;
    for (const IncrementalKind& kind : IncrementalKinds()) {
        if (kind.builtInRow) row.push_back(kind.type);
    }
    return row;
}

// What the file says beyond element layout.
struct UpgradeContent {
    // The initial values are a complete working set, used as they stand when the file fails and
    // field by field when it leaves something out. sprites and glyphTints hold one entry per
    // upgrade kind, indexed by the IncrementalType value, so their length must stay
    // kIncrementalTypeCount.
    std::vector<IncrementalType> buttons = BuiltInRow();
    float levelForNewGalaxy = 5;
    Color moneyColor = Color::White();
    Color moneyColorLocked{1.0f, 0.6f, 0.54f, 1};
    std::vector<std::string> sprites = std::vector<std::string>(kIncrementalTypeCount, "Circle");
    std::vector<Color> glyphTints = std::vector<Color>(kIncrementalTypeCount, Color{0.18f, 0.23f, 0.29f, 1});
    std::vector<Color> holeInfoColors{Color{0.25f, 0.64f, 0.3f, 1}, Color{0.18f, 0.55f, 0.94f, 1},
                                      Color{0.6f, 0.36f, 0.94f, 1}, Color{0.94f, 0.64f, 0.18f, 1},
                                      Color{0.88f, 0.25f, 0.48f, 1}};
};

// A missing key is normal and stays quiet; a present but unusable value is logged. The string test
// comes first because get<std::string>() throws on another JSON type.
void ReadColor(const Json& j, const char* key, Color& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_string() || !ParseHexColor(it->get<std::string>(), out))
        LogErrorF("%s: '%s' is not #RRGGBB or #RRGGBBAA; the built-in colour stays", kFile, key);
}

// All or nothing: colours are gathered in a local list and replace `out` only when the whole list
// is good, so a partly read list never mixes with the built-in one.
void ReadColors(const Json& j, const char* key, std::vector<Color>& out, size_t count) {
    auto it = j.find(key);
    if (it == j.end()) return;
    std::vector<Color> colors;
    if (it->is_array()) {
        for (const Json& c : *it) {
            Color color;
            if (!c.is_string() || !ParseHexColor(c.get<std::string>(), color)) break;
            colors.push_back(color);
        }
    }
    // A bad entry ends the loop early, and the second test catches it where the first cannot: with
    // count 5 and six entries of which the sixth is bad, five colours were read, but the list has
    // six. A value that is not an array leaves the list empty and fails too.
    if (colors.size() != count || colors.size() != it->size()) {
        LogErrorF("%s: '%s' must list %zu colours; the built-in ones stay", kFile, key, count);
        return;
    }
    out = std::move(colors);
}

UpgradeContent ReadContent(const Json& doc) {
    UpgradeContent content;
    if (auto up = doc.find("upgrades"); up != doc.end() && up->is_object()) {
        if (auto list = up->find("buttons"); list != up->end() && list->is_array()) {
            // The list replaces the built-in row as a whole, in file order. Unknown names are
            // dropped one by one, so an empty list, or one with no usable name, gives a row
            // without buttons.
            std::vector<IncrementalType> buttons;
            for (const Json& name : *list) {
                std::optional<IncrementalType> type =
                    name.is_string() ? IncrementalTypeFromName(name.get<std::string>()) : std::nullopt;
                // The kind is looked up only once the name has turned into a type; a known type
                // still needs soldInRow to get a button.
                if (!type || !FindIncrementalKind(*type)->soldInRow) {
                    LogErrorF("%s: 'upgrades.buttons' holds %s, which is no kind a button sells; skipped", kFile,
                              name.dump().c_str());
                    continue;
                }
                buttons.push_back(*type);
            }
            content.buttons = std::move(buttons);
        }
        if (auto level = up->find("levelForNewGalaxy"); level != up->end() && level->is_number())
            content.levelForNewGalaxy = level->get<float>();
        ReadColor(*up, "moneyColor", content.moneyColor);
        ReadColor(*up, "moneyColorLocked", content.moneyColorLocked);
    }
    if (auto fb = doc.find("feedback"); fb != doc.end() && fb->is_object()) {
        if (auto sprites = fb->find("sprites"); sprites != fb->end() && sprites->is_array() &&
                                                sprites->size() == static_cast<size_t>(kIncrementalTypeCount)) {
            // The list must have the full length, since an entry's place is its type's value.
            // Within such a list an entry that is not a string keeps the built-in "Circle" for
            // that kind alone.
            for (size_t i = 0; i < sprites->size(); ++i) {
                if ((*sprites)[i].is_string()) content.sprites[i] = (*sprites)[i].get<std::string>();
            }
        } else if (sprites != fb->end()) {
            LogErrorF("%s: 'feedback.sprites' must list %d sprite names", kFile, kIncrementalTypeCount);
        }
        ReadColors(*fb, "tints", content.glyphTints, static_cast<size_t>(kIncrementalTypeCount));
    }
    if (auto info = doc.find("holeInfo"); info != doc.end() && info->is_object())
        ReadColors(*info, "bgColors", content.holeInfoColors, 5);
    return content;
}

// The file's layout and content; on failure the caller's layout with built-in content.
struct LoadedFile {
    UiLayout layout;
    UpgradeContent content;
    bool ok = false;
};

// Each early return leaves ok false with the built-in content. Content is read only after the
// layout has passed its checks, so a layout error also discards the file's colours and button
// list.
LoadedFile LoadUpgradeFile(World& world) {
    LoadedFile loaded;
    std::filesystem::path path = std::filesystem::path(world.GetServices().assetsDirectory) / kFile;
    std::optional<std::string> text = ReadTextFile(path);
    if (!text) {
        LogErrorF("%s: cannot be read at %s", kFile, path.string().c_str());
        return loaded;
    }
    std::string error;
    std::optional<Json> doc = ParseJson(*text, &error);
    if (!doc || !doc->is_object()) {
        LogErrorF("%s: not a JSON object (%s)", kFile, error.c_str());
        return loaded;
    }
    // The text is parsed a second time here, as UiLayout takes text and not a parsed document. Its
    // error message already names the file through the label, so it is logged without a prefix.
    if (!loaded.layout.LoadFromText(*text, kFile, &error)) {
        LogError(error);
        return loaded;
    }
    loaded.content = ReadContent(*doc);
    loaded.ok = true;
    return loaded;
}

class Builder {
public:
    Builder(World& world, const UiLayout& layout) : mWorld(world), mLayout(layout) {}

    GameObject& Make(Transform& parent, const std::string& name) {
        return CreateUiElement(mWorld, parent, mLayout, name);
    }
    // For optional parts: an element the layout lacks gives null and no log entry, where Make
    // would log it and create a default box. Neither method creates child elements; those exist
    // only where the calling code asks for them.
    GameObject* MakeIfAuthored(Transform& parent, const std::string& name) {
        return mLayout.Find(name) ? &Make(parent, name) : nullptr;
    }

private:
    World& mWorld;
    const UiLayout& mLayout;
};

// A video badge starts hidden at scale 0, so the first offer pops it in.
GameObject* MakeBadge(Builder& b, Transform& parent, const std::string& name) {
    GameObject* badge = b.MakeIfAuthored(parent, name);
    if (badge) {
        badge->GetTransform().SetLocalScale(Vec3::Zero());
        badge->SetActive(false);
    }
    return badge;
}

// Only the Image is switched off, not its object, so the overlay is shown by enabling the Image.
// The result is null when the element is not authored or has no Image.
Image* MakeOverlay(Builder& b, Transform& parent, const std::string& name) {
    GameObject* overlay = b.MakeIfAuthored(parent, name);
    Image* image = overlay ? overlay->GetComponent<Image>() : nullptr;
    if (image) image->SetEnabled(false);
    return image;
}

IncrementalUI& MakeUpgradeButton(Builder& b, Transform& row, IncrementalType type, const UpgradeContent& content) {
    std::string name = "Incremental.Button" + std::string(IncrementalTypeName(type));
    GameObject& object = b.Make(row, name);
    auto& button = object.AddComponent<IncrementalCustomButton>();
    button.SetTargetGraphic(object.GetComponent<Image>());
    IncrementalUI* ui = nullptr;
    // The kind picks the component class, while the shared fields below are set through the base
    // pointer. The level threshold is set here, where the derived type is still at hand.
    if (type == IncrementalType::HoleAdd) {
        ui = &object.AddComponent<HoleAddIncrementalUI>();
    } else if (type == IncrementalType::NewGalaxy) {
        auto& galaxy = object.AddComponent<NewGalaxyIncrementalUI>();
        galaxy.mLevelForNewGalaxy = content.levelForNewGalaxy;
        ui = &galaxy;
    } else {
        ui = &object.AddComponent<IncrementalUI>();
    }
    ui->mIncrementalType = type;
    ui->mIncrementalButton = &button;
    ui->mMoneyColor = content.moneyColor;
    ui->mMoneyColorLocked = content.moneyColorLocked;
    Transform& at = object.GetTransform();
    // Creation order decides what covers what: the disabled overlay comes after the texts and so
    // lies over them, while the badge and the lock come later still and stay visible above it.
    b.MakeIfAuthored(at, name + ".Title");
    if (GameObject* level = b.MakeIfAuthored(at, name + ".Level")) ui->mLevelText = level->GetComponent<TextLabel>();
    if (GameObject* money = b.MakeIfAuthored(at, name + ".Money")) ui->mMoneyText = money->GetComponent<TextLabel>();
    ui->mDisabledImage = MakeOverlay(b, at, name + ".Disabled");
    ui->mRwdIcon = MakeBadge(b, at, name + ".RwdIcon");
    // The downcast holds because this same type value chose NewGalaxyIncrementalUI above; the two
    // conditions must change together.
    if (type == IncrementalType::NewGalaxy) {
        if (GameObject* lock = b.MakeIfAuthored(at, name + ".Lock"))
            static_cast<NewGalaxyIncrementalUI*>(ui)->mLockImage = lock->GetComponent<Image>();
    }
    return *ui;
}

IncrementalPanel& BuildIncrementalPanel(Builder& b, Transform& canvasRoot, const UpgradeContent& content) {
    GameObject& root = b.Make(canvasRoot, "Incremental");
    auto& panel = root.AddComponent<IncrementalPanel>();
    // The merge button rides its track from behind the row, so the track comes first.
    GameObject& track = b.Make(root.GetTransform(), "Incremental.MergeTrack");
    GameObject& merge = b.Make(track.GetTransform(), "Incremental.ButtonMerge");
    auto& mergeButton = merge.AddComponent<CustomButton>();
    mergeButton.SetTargetGraphic(merge.GetComponent<Image>());
    // The merge button starts at scale 0 but stays active, unlike a badge, which is also switched
    // off.
    merge.GetTransform().SetLocalScale(Vec3::Zero());
    panel.ButtonMerge = &mergeButton;
    b.MakeIfAuthored(merge.GetTransform(), "Incremental.MergeTitle");
    if (GameObject* cost = b.MakeIfAuthored(merge.GetTransform(), "Incremental.MergeCost"))
        panel.MergeCostText = cost->GetComponent<TextLabel>();
    panel.DisabledImage = MakeOverlay(b, merge.GetTransform(), "Incremental.MergeDisabled");
    panel.RwdIcon = MakeBadge(b, merge.GetTransform(), "Incremental.MergeRwdIcon");

    GameObject& row = b.Make(root.GetTransform(), "Incremental.Row");
    for (IncrementalType type : content.buttons) {
        IncrementalUI& button = MakeUpgradeButton(b, row.GetTransform(), type, content);
        // The list keeps the order of content.buttons, the same order in which the buttons are
        // created under the row.
        panel.IncrementalUIList.push_back(&button);
        auto& refusal = button.Object().AddComponent<UpgradeRefusal>();
        refusal.Button = &button;
        refusal.Panel = &panel;
    }
    return panel;
}

HoleInfoPanel& BuildHoleInfoPanel(Builder& b, Transform& canvasRoot) {
    GameObject& root = b.Make(canvasRoot, "HoleInfo");
    auto& panel = root.AddComponent<HoleInfoPanel>();
    GameObject& button = b.Make(root.GetTransform(), "HoleInfo.ButtonHoleInfo");
    auto& control = button.AddComponent<CustomButton>();
    control.SetTargetGraphic(button.GetComponent<Image>());
    panel.ButtonHoleInfo = &control;
    return panel;
}

EffectedIncrementalPanel& BuildFeedbackStrip(Builder& b, Transform& canvasRoot, const UpgradeContent& content) {
    GameObject& root = b.Make(canvasRoot, "UpgradeFeedback");
    auto& strip = root.AddComponent<EffectedIncrementalPanel>();
    strip.itemSprites = content.sprites;
    strip.startPos = b.Make(root.GetTransform(), "UpgradeFeedback.StartPos").GetComponent<RectTransform>();

    // The icon template waits switched off inside the strip; copies are switched on.
    GameObject& icon = b.Make(root.GetTransform(), "UpgradeFeedback.Icon");
    icon.SetActive(false);
    auto& image = icon.AddComponent<UpgradeImage>();
    image.itemImage = icon.GetComponent<Image>();
    if (GameObject* level = b.MakeIfAuthored(icon.GetTransform(), "UpgradeFeedback.IconLevel"))
        image.textLevel = level->GetComponent<TextLabel>();
    // Goes through every kind and pushes even a null glyph, so that mExtraIcons[i] belongs to the
    // kind with value i. Skipping the missing ones would shift all later glyphs to the wrong kind.
    // The glyphs start switched off, already tinted.
    for (int i = 0; i < kIncrementalTypeCount; ++i) {
        auto type = static_cast<IncrementalType>(i);
        GameObject* glyph =
            b.MakeIfAuthored(icon.GetTransform(), "UpgradeFeedback.IconGlyph" + std::string(IncrementalTypeName(type)));
        if (glyph) {
            if (auto* text = glyph->GetComponent<TextLabel>())
                text->SetColor(content.glyphTints[static_cast<size_t>(i)]);
            glyph->SetActive(false);
        }
        image.mExtraIcons.push_back(glyph);
    }
    strip._upgradeImage = &image;
    return strip;
}

}  // namespace

UpgradeInterface BuildUpgradeInterface(World& world, Transform& canvasRoot, const UiLayout& layout) {
    LoadedFile file = LoadUpgradeFile(world);
    // Both choices are existing layouts, so the builder refers to one of them without a copy;
    // `file` must therefore live as long as `b`. Content comes from `file` either way, since a
    // failed load leaves the built-in values in it.
    Builder b(world, file.ok ? file.layout : layout);
    IncrementalPanel& incremental = BuildIncrementalPanel(b, canvasRoot, file.content);
    HoleInfoPanel& holeInfo = BuildHoleInfoPanel(b, canvasRoot);
    // Last, so icons fly over the row.
    EffectedIncrementalPanel& strip = BuildFeedbackStrip(b, canvasRoot, file.content);
    // Linked only now because the strip is built after the panel that points to it.
    incremental.FeedbackPanel = &strip;
    return {&incremental, &holeInfo, &strip};
}

// Reads the file again on each call and takes only the plate colours from it; the label's sizes
// and positions are fixed here. The label is a child of the hole, so it moves with it.
HoleInfoUI& BuildHoleInfoLabel(World& world, GameObject& hole) {
    LoadedFile file = LoadUpgradeFile(world);
    // World units; the label lies flat, read from the camera above the holes.
    constexpr Vec3 kPlateSize{16, 9, 1};
    GameObject& label = world.CreateObject("HoleInfoLabel", &hole.GetTransform());
    label.GetTransform().SetLocalPosition(Vec3{0, 1, 0});
    // A quarter turn about x lays the upright plate and its texts parallel to the ground.
    label.GetTransform().SetLocalEulerAngles(Vec3{90, 0, 0});
    auto& info = label.AddComponent<HoleInfoUI>();
    GameObject& bg = world.CreateObject("HoleInfoBg", &label.GetTransform());
    bg.GetTransform().SetLocalScale(kPlateSize);
    info.Bg = &bg.AddComponent<MeshRenderer>(meshes::kQuad);
    info.BgColors = file.content.holeInfoColors;
    // The texts undo the plate's scale so their font sizes stay in world units.
    const Vec3 unscale{1 / kPlateSize.x, 1 / kPlateSize.y, 1};
    // A text's scale of 1/16 by 1/9 under the 16 by 9 plate comes out as 1, but its position is
    // still measured in plate heights: y = 0.2 puts the level 0.2 x 9 = 1.8 units above the
    // centre, and -0.22 puts the income 1.98 below it. The small z offset keeps the text out of
    // the plate's own plane.
    auto makeText = [&](const char* name, float y, float size) -> TextLabel* {
        GameObject& o = world.CreateObject(name, &bg.GetTransform());
        o.GetTransform().SetLocalScale(unscale);
        o.GetTransform().SetLocalPosition(Vec3{0, y, -0.01f});
        auto& text = o.AddComponent<TextLabel>();
        text.SetFontSize(size);
        return &text;
    };
    info.LevelText = makeText("HoleInfoLevel", 0.2f, 3.2f);
    info.IncomeText = makeText("HoleInfoIncome", -0.22f, 2.6f);
    // Hides the plate together with the texts below it, while the label object and its HoleInfoUI
    // stay active.
    bg.SetActive(false);
    // An object without a Hole still gets its label, but then only the returned reference leads to
    // it.
    if (Hole* h = hole.GetComponent<Hole>()) h->HoleInfoUI = &info;
    return info;
}

}  // namespace pm
