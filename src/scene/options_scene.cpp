/*
 * Reads the options file and the tap-on-time layout, then sets up the hub's game options, the
 * countdown label, the tap-on-time templates and the name field. BuildGameOptions drives it:
 * ReadOptions returns a complete set of values, with defaults wherever the file gives none or a
 * bad one, and these are copied to GameOptions and into the templates. The parts made from the
 * layout are found again by name to be wired up. GameOptions and its list of mechanics must exist
 * beforehand, as nothing here creates them.
 */
#include "scene/options_scene.h"

#include <optional>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/game_options.h"
#include "feedback/small_effects.h"
#include "input/countdown_controller.h"
#include "input/tap_on_time.h"
#include "input/tap_on_time_controller.h"
#include "input/target.h"
#include "platform/animation/animator.h"
#include "platform/base/json.h"
#include "platform/base/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/file_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/world/world.h"
#include "scene/ui_layout.h"

namespace pm {

namespace {

constexpr const char* kOptionsFile = "scene/game_options.json";
constexpr const char* kLayoutFile = "ui/tap_on_time.json";

// What the options file says; the defaults are the game's own start.
struct OptionsContent {
    GameMechanics mechanic = GameMechanics::Tap;
    bool useCountdown = false;
    std::string finishText = "GO!";
    bool usePlayerName = false;
    bool connectTapOnTime = false;
    TapOnTimeTypes type = TapOnTimeTypes::Type2D;
    TapOnTime2DAlignments alignment = TapOnTime2DAlignments::Horizontal;
    float barFireInterval = 1;
    Vec3 targetPosition{0, 1, 30};
    float targetMultiplier = 2;
    float targetFireInterval = 2;
};

// Counted in bytes, since it is compared with std::string::size(): 24 plain letters fit, but only
// 12 characters of two bytes each.
constexpr size_t kMaxFinishText = 24;

// One bad member: a line naming it, and the default stays.
void Bad(const char* key, const char* rule) {
    LogErrorF("%s: '%s' %s; the built-in value stays", kOptionsFile, key, rule);
}

// A missing key is no error and leaves out as it was; a value of the wrong type is logged. Numbers
// don't count as booleans, so 1 is refused.
void ReadBool(const Json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_boolean())
        out = it->get<bool>();
    else
        Bad(key, "must be true or false");
}

// The range is tested on the double, before narrowing to float, and out is written only after it
// passes. A BarFireInterval of 90 is over the limit of 60, so it is logged and the default of 1
// stays.
void ReadFloat(const Json& j, const char* key, float& out, float lo, float hi) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_number() && it->get<double>() >= lo && it->get<double>() <= hi)
        out = it->get<float>();
    else
        Bad(key, "must be a number in range");
}

// Names are matched exactly, capitals included: "Tap" is found, "tap" is not.
template <class E>
void ReadChoice(const Json& j, const char* key, E& out, std::initializer_list<std::pair<const char*, E>> names) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_string()) {
        for (const auto& [name, value] : names) {
            if (it->get<std::string>() == name) {
                out = value;
                return;
            }
        }
    }
    Bad(key, "names no known choice");
}

// Damage is kept local: a document that can't be parsed gives all the defaults, while one bad
// member loses only its own value.
OptionsContent ReadOptions(const std::filesystem::path& assetsDir) {
    OptionsContent o;
    std::optional<std::string> text = ReadTextFile(assetsDir / kOptionsFile);
    if (!text) return o;  // no file: the game's own start
    std::string why;
    std::optional<Json> doc = ParseJson(*text, &why);
    if (!doc || !doc->is_object()) {
        LogErrorF("%s: not a JSON object (%s); the built-in options stay", kOptionsFile, why.c_str());
        return o;
    }
    const Json& j = *doc;
    ReadChoice(j, "GameMechanic", o.mechanic,
               {{"Swipe", GameMechanics::Swipe},
                {"Tap", GameMechanics::Tap},
                {"TapOnTime", GameMechanics::TapOnTime},
                {"Other", GameMechanics::Other}});
    ReadBool(j, "UseCountdown", o.useCountdown);
    ReadBool(j, "UsePlayerName", o.usePlayerName);
    ReadBool(j, "ConnectTapOnTimeTouches", o.connectTapOnTime);
    if (auto f = j.find("FinishText"); f != j.end()) {
        if (f->is_string() && f->get<std::string>().size() <= kMaxFinishText)
            o.finishText = f->get<std::string>();
        else
            Bad("FinishText", "must be a short text");
    }
    if (auto t = j.find("TapOnTime"); t != j.end() && t->is_object()) {
        ReadChoice(*t, "Type", o.type, {{"Type3D", TapOnTimeTypes::Type3D}, {"Type2D", TapOnTimeTypes::Type2D}});
        ReadChoice(*t, "Alignment", o.alignment,
                   {{"Vertical", TapOnTime2DAlignments::Vertical}, {"Horizontal", TapOnTime2DAlignments::Horizontal}});
        ReadFloat(*t, "BarFireInterval", o.barFireInterval, 0.1f, 60);
        ReadFloat(*t, "TargetMultiplier", o.targetMultiplier, 0, 1000);
        ReadFloat(*t, "TargetFireInterval", o.targetFireInterval, 0.1f, 60);
        if (auto p = t->find("TargetPosition"); p != t->end()) {
            // All three coordinates are taken or none. The size test comes first so that the loop
            // never indexes past the array, and [1, 2] leaves {0, 1, 30} in place.
            bool ok = p->is_array() && p->size() == 3;
            for (size_t i = 0; ok && i < 3; ++i) ok = (*p)[i].is_number();
            if (ok)
                o.targetPosition = {(*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>()};
            else
                Bad("TargetPosition", "must be three numbers");
        }
    }
    // Needs both values, so it waits until the reading is done; it warns and changes neither.
    if (o.connectTapOnTime && !o.useCountdown)
        LogWarningF(
            "%s: the tap-on-time devices take taps only after the countdown; with UseCountdown off they stay "
            "idle",
            kOptionsFile);
    return o;
}

// The first match wins, and null means that the list holds no element of that name.
GameObject* Named(const std::vector<GameObject*>& made, const std::string& name) {
    for (GameObject* o : made) {
        if (o->Name() == name) return o;
    }
    return nullptr;
}

// Null if either the element or the component is missing, so a gap in the layout leaves the
// controller's field null instead of stopping the build.
template <class T>
T* Part(const std::vector<GameObject*>& made, const std::string& name) {
    GameObject* o = Named(made, name);
    return o ? o->GetComponent<T>() : nullptr;
}

// The bar as a template, copied under the HUD by the tap-on-time mechanic.
GameObject& BarTemplate(World& world, const UiLayout& layout, float fireInterval) {
    GameObject& root = world.CreateTemplate("TapOnTimeBarTemplate");
    root.AddComponent<RectTransform>().StretchToParent();
    std::vector<GameObject*> made;
    // The made list collects the new elements, so the lookups below search this bar alone and not
    // the whole world.
    CreateUiElements(world, root.GetTransform(), layout, "TapOnTimeBar", &made);
    auto& bar = root.AddComponent<TapOnTimeController>();
    bar.Pointer = Part<RectTransform>(made, "TapOnTimeBar.Pointer");
    bar.PointerImage = Part<Image>(made, "TapOnTimeBar.Pointer");
    bar.ScalaBackgroundImage = Part<Image>(made, "TapOnTimeBar.Scala");
    bar.TextZeroL = Part<TextLabel>(made, "TapOnTimeBar.TextZeroL");
    bar.TextZeroR = Part<TextLabel>(made, "TapOnTimeBar.TextZeroR");
    bar.TextMaxMultiplier = Part<TextLabel>(made, "TapOnTimeBar.TextMaxMultiplier");
    bar.FireInterval = fireInterval;
    return root;
}

// The target: a ringed disc that spins, with a reload sprite above it.
GameObject& TargetTemplate(World& world, const OptionsContent& o) {
    GameObject& root = world.CreateTemplate("Target");
    root.AddComponent<Animator>().SetFloat("Speed", 1);
    auto& target = root.AddComponent<Target>();
    target.Multiplier = o.targetMultiplier;
    target.FireInterval = o.targetFireInterval;
    auto part = [&world](GameObject& parent, const char* name, std::string_view mesh, Vec3 at, Vec3 scale, Color c) {
        GameObject& object = world.CreateObject(name, &parent.GetTransform());
        object.GetTransform().SetLocalPosition(at);
        object.GetTransform().SetLocalScale(scale);
        auto& r = object.AddComponent<MeshRenderer>();
        r.SetMesh(mesh);
        r.SetBaseColor(c);
        return &object;
    };
    GameObject* model = part(root, "Model", meshes::kDisc, {0, 0, 0}, {6, 1, 6}, Color{0.95f, 0.25f, 0.3f, 1});
    // Scales multiply down from the model: 0.7 of its 6 gives the ring a scale of 4.2, and 0.3
    // gives the bull 1.8. The small heights, 0.05 and 0.1, keep the white parts above the disc and
    // apart from each other, where equal heights could make them flicker at the same depth.
    part(*model, "Ring", meshes::kRing, {0, 0.05f, 0}, {0.7f, 1, 0.7f}, Color::White());
    part(*model, "Bull", meshes::kDisc, {0, 0.1f, 0}, {0.3f, 1, 0.3f}, Color::White());
    target.Model = model;
    // A child of root and not of model, so the model's scale of 6 doesn't stretch it.
    target.ReloadIcon = part(root, "ReloadIcon", meshes::kQuad, {0, 3, 0}, {2, 2, 2}, Color::White());
    target.ReloadIcon->AddComponent<Billboard>();  // the sprite keeps facing the player
    return root;
}

}  // namespace

void BuildGameOptions(World& world, GameManager& hub, const std::filesystem::path& assetsDir) {
    GameOptions* options = hub.GameOptions;
    if (!options) return;
    const OptionsContent o = ReadOptions(assetsDir);
    // Copied before the layout is loaded, so these four hold even when that fails and the function
    // returns.
    options->GameMechanic = o.mechanic;
    options->UseCountdown = o.useCountdown;
    options->UsePlayerName = o.usePlayerName;
    options->ConnectTapOnTimeTouches = o.connectTapOnTime;

    UiLayout layout;
    std::string error;
    if (!layout.Load(assetsDir / kLayoutFile, &error)) {
        LogErrorF("%s; the countdown and the tap-on-time bar are left out", error.c_str());
        return;
    }
    // The countdown label over everything else.
    if (GameObject* canvas = world.Find("Canvas")) {
        std::vector<GameObject*> made;
        CreateUiElements(world, canvas->GetTransform(), layout, "Countdown", &made);
        // The controller is attached only if the layout made its root element; otherwise
        // options->CountdownController is left as it was.
        if (GameObject* root = Named(made, "Countdown")) {
            auto& countdown = root->AddComponent<CountdownController>();
            countdown.CountdownText = Part<TextLabel>(made, "Countdown.Text");
            countdown.FinishText = o.finishText;
            options->CountdownController = &countdown;
        }
    }
    for (GameMechanic* mechanic : options->Mechanics) {
        // Found by type and not by position, so the order of Mechanics doesn't matter here.
        auto* tapOnTime = dynamic_cast<TapOnTime*>(mechanic);
        if (!tapOnTime) continue;
        tapOnTime->Type = o.type;
        tapOnTime->Alignment = o.alignment;
        tapOnTime->TargetPosition = o.targetPosition;
        // One bar serves both alignments: the field leaves no room for a standing bar.
        const GameObject& bar = BarTemplate(world, layout, o.barFireInterval);
        tapOnTime->TapOnTimeControllerList = {&bar, &bar};
        tapOnTime->Target3D = &TargetTemplate(world, o);
    }
    // The name field: a plain label on the main menu showing the stored name.
    GameObject& field = world.CreateTemplate("InputFieldName");
    auto& rect = field.AddComponent<RectTransform>();
    // Both anchors sit at the parent's centre, so the size delta is the label's full size, 800 by
    // 110, and the position is an offset from that centre.
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetAnchoredPosition({0, 420});
    rect.SetSizeDelta({800, 110});
    auto& label = field.AddComponent<TextLabel>();
    label.SetFontSize(60);
    options->InputFieldName = &field;
}

}  // namespace pm
