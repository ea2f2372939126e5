/*
 * Builds the tutorial manager, its step records and the picture book from one JSON text.
 * BuildTutorials hangs the manager on the hub first, then reads the same text twice, once as a
 * layout of elements and once as a list of steps. Elements are made under the Tutorial panel and
 * under each step's parent, and the pointers gathered in `made` let later code find them by name.
 * The hand art is drawn last, when the hands it fills exist. The interface must already be built,
 * because parents and targets are looked up in it.
 */
#include "scene/tutorial_scene.h"

#include <optional>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "platform/base/json.h"
#include "platform/base/log.h"
#include "platform/services/file_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/world.h"
#include "scene/field_content.h"
#include "scene/ui_layout.h"
#include "tutorials/tutorial_hand.h"
#include "tutorials/tutorial_manager.h"
#include "tutorials/tutorial_panel.h"
#include "tutorials/tutorial_record.h"
#include "ui/custom_button.h"
#include "ui/panels.h"
#include "ui/ui_manager.h"

namespace pm {

namespace {

constexpr const char* kFile = "ui/tutorial.json";
// A file with 16 steps is accepted; a 17th makes ReadSteps refuse the whole list.
constexpr size_t kMaxSteps = 16;

// One step as the file gives it.
struct StepContent {
    std::string kind;    // AddHole, TapTap, ChooseOne, CameraZoom
    std::string hints;   // the hint group switched on while the step shows
    std::string parent;  // the element (or "Canvas") the group sits under
    std::string target;  // what the hand points at; may be empty
    std::string hand;    // the hand element; may be empty
    Vec3 offset;
    bool controlled = true;
};

// A missing key and a value that is not a string both give the fallback, so a mistyped field is
// not reported here. An empty string in the file is kept and does not turn into the fallback.
std::string StringOr(const Json& j, const char* key, std::string fallback = {}) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// A step that is not an object or has a bad offset discards the whole list, including the steps
// already read. `handFile` is written before the steps are checked, so the caller can still draw
// the book's hand when the list is refused.
std::optional<std::vector<StepContent>> ReadSteps(const Json& doc, std::string* handFile) {
    auto tut = doc.find("tutorial");
    if (tut == doc.end() || !tut->is_object()) return std::nullopt;
    *handFile = StringOr(*tut, "hand");
    auto steps = tut->find("steps");
    if (steps == tut->end() || !steps->is_array() || steps->size() > kMaxSteps) return std::nullopt;
    std::vector<StepContent> out;
    for (const Json& s : *steps) {
        if (!s.is_object()) return std::nullopt;
        StepContent step;
        step.kind = StringOr(s, "kind");
        step.hints = StringOr(s, "hints");
        step.parent = StringOr(s, "parent", "Canvas");
        step.target = StringOr(s, "target");
        step.hand = StringOr(s, "hand");
        if (auto o = s.find("offset"); o != s.end()) {
            if (!o->is_array() || o->size() < 2 || o->size() > 3) return std::nullopt;
            for (const Json& v : *o)
                if (!v.is_number()) return std::nullopt;
            // Two numbers leave z at zero: [10, -20] becomes (10, -20, 0).
            step.offset = {(*o)[0].get<float>(), (*o)[1].get<float>(), o->size() > 2 ? (*o)[2].get<float>() : 0.0f};
        }
        // A value that is not a boolean is ignored, and the step stays controlled.
        if (auto c = s.find("controlled"); c != s.end() && c->is_boolean()) step.controlled = c->get<bool>();
        out.push_back(std::move(step));
    }
    return out;
}

// The picture as interface images, one per horizontal run of one colour, filling `root`'s
// rectangle (the art's rows count from the bottom, like the rectangle's).
void DrawTextArt(World& world, GameObject& root, const Picture& art) {
    RectTransform* rect = root.GetComponent<RectTransform>();
    if (!rect || art.Width <= 0 || art.Height <= 0) return;
    // The size comes from SizeDelta, so the root needs a size of its own; a stretched element with
    // size zero would get texels of zero size.
    const Vec2 size = rect->SizeDelta();
    const float texelW = size.x / static_cast<float>(art.Width);
    const float texelH = size.y / static_cast<float>(art.Height);
    for (int row = 0; row < art.Height; ++row) {
        for (int column = 0; column < art.Width;) {
            const Color c = art.At(column, row);
            // Equal neighbours are merged to keep the object count down. In a rectangle 80 wide
            // with 4 columns a texel is 20 wide, so a run of 2 from column 1 sits at x = 20 with
            // width 40, and the scan goes on at column 3.
            int run = 1;
            while (column + run < art.Width && art.At(column + run, row) == c) ++run;
            if (c.a > 0) {
                GameObject& texel = world.CreateObject("Texel", &root.GetTransform());
                auto& r = texel.AddComponent<RectTransform>();
                // Anchors and pivot sit in the lower left corner, so the offsets below count from
                // there, as the art's rows do.
                r.SetAnchors({0, 0}, {0, 0});
                r.SetPivot({0, 0});
                r.SetAnchoredPosition({column * texelW, row * texelH});
                r.SetSizeDelta({run * texelW, texelH});
                auto& image = texel.AddComponent<Image>();
                image.SetColor(c);
                // A hand drawn over a button must not catch the touch meant for it.
                image.SetRaycastTarget(false);
            }
            column += run;
        }
    }
}

// The object of that name among `made`, or null.
GameObject* Named(const std::vector<GameObject*>& made, const std::string& name) {
    // Searches in creation order, so an earlier object hides a later one of the same name.
    for (GameObject* o : made) {
        if (o->Name() == name) return o;
    }
    return nullptr;
}

// The object of that name at or below `root`, active or not, or null.
GameObject* FindBelow(Transform& root, const std::string& name) {
    // The root is tested first, then each child's whole subtree before the next child; with
    // duplicate names the first in that order wins.
    if (root.Object().Name() == name) return &root.Object();
    for (Transform* child : root.Children()) {
        if (GameObject* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}

// `kind` must match exactly, including case. A new kind needs a branch here, or BuildTutorials
// leaves its step out.
TutorialRecord* AddRecord(GameObject& at, const std::string& kind) {
    if (kind == "AddHole") return &at.AddComponent<AddHoleRecord>();
    if (kind == "TapTap") return &at.AddComponent<TapTapRecord>();
    if (kind == "ChooseOne") return &at.AddComponent<ChooseOneRecord>();
    if (kind == "CameraZoom") return &at.AddComponent<CameraZoomRecord>();
    return nullptr;
}

// Does nothing when the hub has no UI manager or no Tutorial panel. The elements are made before
// the lookups because Named searches only `made`. A missing book or card sets its field to null,
// while a missing background or play button leaves the field as it was.
void BuildPanel(World& world, GameManager& hub, const UiLayout& layout, std::vector<GameObject*>& made) {
    auto* panel = hub.UIManager ? dynamic_cast<TutorialPanel*>(hub.UIManager->GetPanel(Panels::Tutorial)) : nullptr;
    if (!panel) return;
    CreateUiElements(world, panel->GetTransform(), layout, "Tutorial", &made);
    auto rectOf = [&made](const char* name) {
        GameObject* o = Named(made, name);
        return o ? o->GetComponent<RectTransform>() : nullptr;
    };
    if (GameObject* bg = Named(made, "Tutorial.Background")) panel->Background = bg->GetComponent<Image>();
    panel->Book = rectOf("Tutorial.Book");
    panel->Steps = {rectOf("Tutorial.Book.Step1"), rectOf("Tutorial.Book.Step2"), rectOf("Tutorial.Book.Step3")};
    if (GameObject* play = Named(made, "Tutorial.Book.ButtonPlay"))
        panel->ButtonPlay = &play->AddComponent<CustomButton>();
}

}  // namespace

void BuildTutorials(World& world, GameManager& hub, const std::filesystem::path& assetsDir) {
    GameObject& managerObject = world.CreateObject("TutorialManager", &hub.GetTransform());
    TutorialManager& manager = managerObject.AddComponent<TutorialManager>();
    // Assigned before the file is read, so the return on a bad file still leaves the hub a
    // manager, with no records added.
    hub.TutorialManager = &manager;

    UiLayout layout;
    std::string error;
    std::optional<std::string> text = ReadTextFile(assetsDir / kFile);
    std::optional<Json> doc = text ? ParseJson(*text, &error) : std::nullopt;
    if (!doc || !doc->is_object() || !layout.LoadFromText(*text, kFile, &error)) {
        LogErrorF("%s: %s; the game runs without tutorial hints", kFile, text ? error.c_str() : "cannot be read");
        return;
    }
    std::string handFile;
    std::optional<std::vector<StepContent>> steps = ReadSteps(*doc, &handFile);
    if (!steps) {
        LogErrorF(
            "%s: 'tutorial' must hold 'hand' and at most %zu 'steps' with string fields and a 2- or 3-number "
            "'offset'; the game runs without tutorial hints",
            kFile, kMaxSteps);
        // An empty list skips the step loop, while the panel and the book's hand are still built.
        steps.emplace();
    }

    std::vector<GameObject*> made;
    BuildPanel(world, hub, layout, made);

    // Hints and their targets live in the interface, whose panels may be switched off now.
    GameObject* canvas = world.Find("Canvas");
    // Without a canvas this finds nothing, so each step is reported and left out.
    auto inInterface = [canvas](const std::string& name) {
        return canvas && !name.empty() ? FindBelow(canvas->GetTransform(), name) : nullptr;
    };
    for (const StepContent& step : *steps) {
        GameObject* parent = inInterface(step.parent);
        if (!parent) {
            LogErrorF("%s: step %s sits under '%s', which the interface does not have; it is left out", kFile,
                      step.kind.c_str(), step.parent.c_str());
            continue;
        }
        CreateUiElements(world, parent->GetTransform(), layout, step.hints, &made);
        GameObject& stepObject = world.CreateObject(step.kind + "Record", &managerObject.GetTransform());
        TutorialRecord* record = AddRecord(stepObject, step.kind);
        if (!record) {
            LogErrorF("%s: unknown step kind '%s'; it is left out", kFile, step.kind.c_str());
            continue;
        }
        // Only the element named exactly like the group is switched by the record; its dotted
        // descendants are its children and follow it.
        if (GameObject* hints = Named(made, step.hints)) record->activateTutorials.push_back(hints);
        // Searched after the hints are made, so a target may be one of them. An empty or unknown
        // target gives null without a log line.
        record->effectedObject = inInterface(step.target);
        record->handObject = step.hand.empty() ? nullptr : Named(made, step.hand);
        record->offset = step.offset;
        record->isControllingOnManager = step.controlled;
        // Two steps may share a hand element; the check keeps it to one TutorialHand.
        if (record->handObject && !record->handObject->GetComponent<TutorialHand>())
            record->handObject->AddComponent<TutorialHand>();
        manager.tutorialRecords.push_back(record);
    }

    // The hand art, on every hand and on the picture book's own drawing of one.
    std::string artError;
    // Failing here costs only the drawing: the records are already in the manager.
    std::optional<Picture> hand = LoadTextArt(assetsDir, handFile, &artError);
    if (!hand) {
        LogErrorF("%s: the hand: %s; hands are left blank", kFile, artError.c_str());
        return;
    }
    for (TutorialRecord* record : manager.tutorialRecords) {
        if (record->handObject) DrawTextArt(world, *record->handObject, *hand);
    }
    if (GameObject* icon = Named(made, "Tutorial.Book.Step2.Icon.Hand")) DrawTextArt(world, *icon, *hand);
}

}  // namespace pm
