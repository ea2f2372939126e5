/*
 * Builds the booster interface in two stages: the JSON file is read into a layout of templates and
 * one look per booster type, then each type gets its button, its panel and, if timed, a countdown
 * badge. Each is a renamed copy of a template, and its parts are found again by their full dotted
 * names, so the names in the file are a contract with the lookups here. Parts missing from a copy
 * are skipped or left null. Colours are applied before button components are added, because a
 * button takes its normal colour from the image.
 */
#include "scene/booster_ui_scene.h"

#include <filesystem>
#include <optional>
#include <string>

#include "boosters/booster_base.h"
#include "boosters/booster_button.h"
#include "boosters/booster_manager.h"
#include "boosters/booster_panel.h"
#include "boosters/booster_timer.h"
#include "core/game_manager.h"
#include "platform/base/json.h"
#include "platform/base/log.h"
#include "platform/services/file_system.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/world/world.h"
#include "scene/ui_layout.h"
#include "ui/custom_button.h"
#include "ui/panels.h"

namespace pm {

namespace {

constexpr const char* kFile = "ui/booster_panels.json";

// One booster's look and words.
struct BoosterLook {
    // These defaults stand for a booster the file does not mention, and for single keys its entry
    // leaves out.
    std::string title = "BOOSTER";
    std::string glyph;
    Color accent{0.42f, 0.25f, 0.71f, 1};
    std::string prefix = "x";
    std::string desc;
    bool timer = true;
    // Index into BoosterFile::columnX, so it must stay 0 or 1; LoadFile enforces that.
    int column = 0;
    int row = 0;
};

struct BoosterFile {
    UiLayout layout;
    // Sized for all types up front, so indexing by a BoosterType below MAX is valid even when
    // loading fails.
    std::vector<BoosterLook> looks = std::vector<BoosterLook>(static_cast<size_t>(BoosterType::MAX));
    float columnX[2] = {105, 975};
    float topY = -415;  // the first row's centre, below the HUD's top edge
    float rowStep = 160;
    std::vector<Color> holeSprites;
};

// A key that is missing and a value of the wrong kind are treated alike: both give the fallback.
std::string StringOr(const Json& j, const char* key, const std::string& fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Returns a usable BoosterFile in every case. An unreadable file gives the defaults, and a bad
// part of a readable one costs only that part.
BoosterFile LoadFile(World& world) {
    BoosterFile file;
    const std::filesystem::path path = std::filesystem::path(world.GetServices().assetsDirectory) / kFile;
    std::optional<std::string> text = ReadTextFile(path);
    std::string error;
    std::optional<Json> doc = text ? ParseJson(*text, &error) : std::nullopt;
    // The text is dereferenced only after doc is known to be set, and doc is set only when the
    // text was read. The layout parses the same text again for its own elements.
    if (!doc || !doc->is_object() || !file.layout.LoadFromText(*text, kFile, &error)) {
        LogErrorF("%s: cannot be used (%s); the booster interface is plain boxes", kFile,
                  text ? error.c_str() : "not readable");
        return file;
    }
    if (auto columns = doc->find("columns"); columns != doc->end() && columns->is_object()) {
        auto x = columns->find("x");
        // Both positions are replaced together or not at all, so a malformed pair can't mix one
        // authored column with one default.
        if (x != columns->end() && x->is_array() && x->size() == 2 && (*x)[0].is_number() && (*x)[1].is_number()) {
            file.columnX[0] = (*x)[0].get<float>();
            file.columnX[1] = (*x)[1].get<float>();
        }
        ReadField(*columns, "topY", file.topY);
        ReadField(*columns, "rowStep", file.rowStep);
    }
    if (auto sprites = doc->find("holeSprites"); sprites != doc->end() && sprites->is_array()) {
        for (const Json& c : *sprites) {
            Color color;
            // A colour that does not parse is dropped without leaving a gap, so the later ones
            // move up: if the second of three is bad, the third ends up at index 1.
            if (c.is_string() && ParseHexColor(c.get<std::string>(), color)) file.holeSprites.push_back(color);
        }
    }
    auto boosters = doc->find("boosters");
    if (boosters == doc->end() || !boosters->is_array()) return file;
    for (const Json& entry : *boosters) {
        if (!entry.is_object()) continue;
        std::optional<BoosterType> type = BoosterTypeFromName(StringOr(entry, "type", ""));
        if (!type) {
            LogErrorF("%s: a booster entry names no booster type; it is left out", kFile);
            continue;
        }
        // A reference into the table: the entry overwrites only the fields it supplies. If two
        // entries name the same type, they merge and the later one wins.
        BoosterLook& look = file.looks[static_cast<size_t>(*type)];
        look.title = StringOr(entry, "title", look.title);
        look.glyph = StringOr(entry, "glyph", look.glyph);
        look.prefix = StringOr(entry, "prefix", look.prefix);
        look.desc = StringOr(entry, "desc", look.desc);
        // Parsed into a local first, so the look's accent changes only when parsing succeeds.
        Color accent;
        if (ParseHexColor(StringOr(entry, "accent", ""), accent)) look.accent = accent;
        ReadField(entry, "timer", look.timer);
        ReadField(entry, "column", look.column);
        ReadField(entry, "row", look.row);
        // Any value but 1 becomes 0, so 2 or -1 cannot index past the two columns. The row needs
        // no such limit, as it is only multiplied.
        look.column = look.column == 1 ? 1 : 0;
    }
    return file;
}

// Copies the template `from` and everything below it under `parent`, renamed to start with `to`.
GameObject& Copy(World& world, Transform& parent, const UiLayout& layout, const std::string& from,
                 const std::string& to) {
    GameObject& object = world.CreateObject(to, &parent);
    ApplyUiElementLayout(object, layout.Get(from));
    const std::string prefix = from + ".";
    for (const UiElementLayout& e : layout.Elements()) {
        // Takes direct children only. From "Booster", the name "Booster.Window" passes;
        // "Booster.Window.Header" has a further dot and is reached through the recursion on its
        // parent; "BoosterButton" fails because the prefix ends in a dot. An element whose parent
        // is not in the layout is therefore not copied.
        if (e.name.rfind(prefix, 0) != 0 || e.name.find('.', prefix.size()) != std::string::npos) continue;
        // Swaps the front of the name and keeps the rest: copying "BoosterButton.Glyph" for the
        // target "Hud.BoosterButton.X" gives "Hud.BoosterButton.X.Glyph", which is what the
        // lookups below ask for.
        Copy(world, object.GetTransform(), layout, e.name, to + e.name.substr(from.size()));
    }
    return object;
}

// Searches depth first and returns the first match, or null. The root itself is not tested, and
// the name must be the full dotted one, not just its last part.
GameObject* Child(GameObject& root, std::string_view name) {
    for (Transform* t : root.GetTransform().Children()) {
        if (t->Object().Name() == name) return &t->Object();
        if (GameObject* deeper = Child(t->Object(), name)) return deeper;
    }
    return nullptr;
}

template <class T>
T* ChildComponent(GameObject& root, const std::string& name) {
    // Null means either no such object or an object without the component; callers store the
    // result as it is.
    GameObject* object = Child(root, name);
    return object ? object->GetComponent<T>() : nullptr;
}

// Accepts a null object, as SetText does, so the result of Child can be passed straight in and a
// part left out of the template is skipped.
void Tint(GameObject* object, Color color) {
    if (Image* image = object ? object->GetComponent<Image>() : nullptr) image->SetColor(color);
}

void SetText(GameObject* object, const std::string& text) {
    if (TextLabel* label = object ? object->GetComponent<TextLabel>() : nullptr) label->SetText(text);
}

// The button's own colour is its normal colour; disabled is a dimmed copy.
template <class B>
B& AddButton(GameObject& object) {
    auto& button = object.AddComponent<B>();
    // Reads the image's colour at this moment, so any tint must come first. An own colour of (0.8,
    // 0.4, 0.2, 1) gives a disabled one of (0.4, 0.2, 0.1, 0.6). Without an image the button keeps
    // its default colours.
    if (Image* image = object.GetComponent<Image>()) {
        ColorBlock colors = button.Colors();
        const Color own = image->GetColor();
        colors.normalColor = own;
        colors.disabledColor = {own.r * 0.5f, own.g * 0.5f, own.b * 0.5f, own.a * 0.6f};
        button.SetColors(colors);
    }
    return button;
}

// Chooses the panel class that matches the type; a new booster type needs a case here, or it gets
// the plain BoosterPanel after the switch.
BoosterPanel& AddPanelOf(GameObject& root, BoosterType type) {
    switch (type) {
        case BoosterType::SpeedUp: return root.AddComponent<SpeedUpBoosterPanel>();
        case BoosterType::Income: return root.AddComponent<IncomeBoosterPanel>();
        case BoosterType::GoldenFish: return root.AddComponent<GoldenFishBoosterPanel>();
        case BoosterType::AllHole: return root.AddComponent<AllHolesUpgradeBoosterPanel>();
        case BoosterType::ExtraHole: return root.AddComponent<ExtraHoleBoosterPanel>();
        case BoosterType::Power: return root.AddComponent<PowerBoosterPanel>();
        case BoosterType::Fever: return root.AddComponent<FeverModeBoosterPanel>();
        case BoosterType::AutoTap: return root.AddComponent<AutoTapBoosterPanel>();
        case BoosterType::MAX: break;
    }
    return root.AddComponent<BoosterPanel>();
}

// Rows go downwards from topY: with the defaults, column 1 and row 2 give x 975 and y -415 - 2 *
// 160 = -735. A timed booster's button and badge both use this slot, so they share one position.
Vec2 HudSlot(const BoosterFile& file, const BoosterLook& look) {
    return {file.columnX[look.column], file.topY - file.rowStep * static_cast<float>(look.row)};
}

BoosterButton* MakeButton(World& world, Transform& hud, const BoosterFile& file, BoosterType type) {
    const BoosterLook& look = file.looks[static_cast<size_t>(type)];
    const std::string name = "Hud.BoosterButton." + std::string(BoosterTypeName(type));
    GameObject& root = Copy(world, hud, file.layout, "BoosterButton", name);
    // Replaces the position copied from the template, which is the same for each copy.
    if (auto* rect = root.GetComponent<RectTransform>()) rect->SetAnchoredPosition(HudSlot(file, look));
    Tint(&root, look.accent);
    SetText(Child(root, name + ".Glyph"), look.glyph);
    auto& helper = root.AddComponent<BoosterButtonHelper>();
    helper.View.BoosterType = type;
    helper.View.RewardedIcon = Child(root, name + ".Rewarded");
    helper.View.PriceText = ChildComponent<TextLabel>(root, name + ".Price");
    helper.View.EffectValueText = ChildComponent<TextLabel>(root, name + ".Effect");
    helper.View.EffectPrefix = look.prefix;
    // Added after the tint above, so the accent becomes the button's normal colour rather than the
    // template's.
    return &AddButton<BoosterButton>(root);
}

BoosterTimer* MakeTimer(World& world, Transform& hud, const BoosterFile& file, BoosterType type) {
    const BoosterLook& look = file.looks[static_cast<size_t>(type)];
    const std::string name = "Hud.BoosterTimer." + std::string(BoosterTypeName(type));
    GameObject& root = Copy(world, hud, file.layout, "BoosterTimer", name);
    if (auto* rect = root.GetComponent<RectTransform>()) rect->SetAnchoredPosition(HudSlot(file, look));
    Tint(&root, look.accent);
    SetText(Child(root, name + ".Glyph"), look.glyph);
    auto& timer = root.AddComponent<BoosterTimer>();
    timer.BoosterType = type;
    timer.TimerText = ChildComponent<TextLabel>(root, name + ".Text");
    return &timer;
}

BoosterPanel* MakePanel(World& world, Transform& parent, const BoosterFile& file, BoosterType type) {
    const BoosterLook& look = file.looks[static_cast<size_t>(type)];
    // Relies on the booster entries of Panels following SpeedUpBooster in the same order as
    // BoosterType: a type of value 2 takes the name of SpeedUpBooster + 2. Reordering either enum
    // alone would give panels the wrong names.
    const std::string name =
        PanelsName(static_cast<Panels>(static_cast<int>(Panels::SpeedUpBooster) + static_cast<int>(type)));
    GameObject& root = Copy(world, parent, file.layout, "Booster", name);
    // The layout may already have put a CanvasGroup on the root; a second one is not added.
    if (!root.GetComponent<CanvasGroup>()) root.AddComponent<CanvasGroup>();
    const std::string w = name + ".Window";
    Tint(Child(root, w + ".Header"), look.accent);
    Tint(Child(root, w + ".Header.Fill"), look.accent);  // squares the header's lower corners
    Tint(Child(root, w + ".Icon"), look.accent);
    SetText(Child(root, w + ".Header.Title"), look.title);
    SetText(Child(root, w + ".Icon.Glyph"), look.glyph);
    SetText(Child(root, w + ".Desc"), look.desc);

    BoosterPanel& panel = AddPanelOf(root, type);
    panel.View.BoosterType = type;
    panel.View.RewardedIcon = Child(root, w + ".ButtonClaim.Rewarded");
    panel.View.PriceText = ChildComponent<TextLabel>(root, w + ".ButtonClaim.Price");
    panel.View.EffectValueText = ChildComponent<TextLabel>(root, w + ".Effect");
    panel.View.EffectPrefix = look.prefix;
    panel.DescText = ChildComponent<TextLabel>(root, w + ".Desc");
    GameObject* duration = Child(root, w + ".Duration");
    // Only a timed booster gets its DurationText assigned; for the others the label from the
    // template is hidden instead.
    if (look.timer) {
        panel.DurationText = duration ? duration->GetComponent<TextLabel>() : nullptr;
    } else if (duration) {
        duration->SetActive(false);  // an instant booster has no duration to tell
    }
    if (GameObject* claim = Child(root, w + ".ButtonClaim")) {
        panel.ClaimButton = &AddButton<CustomButton>(*claim);
        // The claim button's own transform is kept beside the button; both stay unassigned when
        // the template has no ButtonClaim.
        panel.ButtonTransform = &claim->GetTransform();
    }
    if (GameObject* noThanks = Child(root, w + ".ButtonNoThanks"))
        panel.NoThanksButton = &AddButton<CustomButton>(*noThanks);

    // AddPanelOf returns the base type, so the cast picks out the extra-hole panel, the only one
    // with these additional parts.
    if (auto* extra = dynamic_cast<ExtraHoleBoosterPanel*>(&panel)) {
        for (const Color& c : file.holeSprites) extra->spritesHole.push_back({"Circle", c});
        extra->Icon = ChildComponent<Image>(root, w + ".Icon");
        if (GameObject* level = Child(root, w + ".Icon.Level")) {
            // Activated explicitly, as is EarnReward below, so both show here even if the shared
            // template keeps them switched off.
            level->SetActive(true);
            extra->LevelText = level->GetComponent<TextLabel>();
        }
        if (GameObject* earn = Child(root, w + ".EarnReward")) {
            earn->SetActive(true);
            extra->EarnRewardText = earn->GetComponent<TextLabel>();
        }
        // The level text takes the glyph's place on this panel's icon.
        if (GameObject* glyph = Child(root, w + ".Icon.Glyph")) glyph->SetActive(false);
    }
    return &panel;
}

}  // namespace

BoosterInterface BuildBoosterInterface(World& world, Transform& hud, Transform& panelParent, GameManager& hub) {
    const BoosterFile file = LoadFile(world);
    BoosterInterface out;
    // Going through the types in enum order is what makes the index in buttons and panels equal
    // the BoosterType. The timers list skips untimed boosters, so its index is not a type; use the
    // timer's BoosterType field.
    for (int i = 0; i < static_cast<int>(BoosterType::MAX); ++i) {
        const auto type = static_cast<BoosterType>(i);
        const BoosterLook& look = file.looks[static_cast<size_t>(i)];
        if (hub.BoosterManager) {
            // Reaches only boosters that already exist, so the hub's BoosterManager must be
            // assigned and filled before this call; otherwise HasTimer keeps its earlier value
            // while the badges still follow the file.
            if (BoosterBase* booster = hub.BoosterManager->GetBooster(type)) booster->HasTimer = look.timer;
        }
        out.buttons.push_back(MakeButton(world, hud, file, type));
        if (look.timer) out.timers.push_back(MakeTimer(world, hud, file, type));
        out.panels.push_back(MakePanel(world, panelParent, file, type));
    }
    return out;
}

}  // namespace pm
