/*
 * Builds the game scene's interface in one pass: it loads the layout, makes the canvas and a
 * safe-area container, builds one panel after another, then gives the list to a UIManager that the
 * hub points at. InterfaceBuilder first creates a panel's element tree and adds the panel
 * component; the code after it then fills the panel's control pointers by element name, so the
 * tree must exist before the lookups. Creation order is also drawing order. Upgrade and booster
 * panels come from their own builders and join the same list.
 */
#include "scene/ui_scene.h"

#include <filesystem>
#include <unordered_map>
#include <vector>

#include "core/game_manager.h"
#include "pixels/pixel_object_manager.h"
#include "platform/base/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/text_label.h"
#include "platform/world/scene_service.h"
#include "platform/world/weak.h"
#include "platform/world/world.h"
#include "scene/booster_ui_scene.h"
#include "scene/ui_layout.h"
#include "scene/upgrade_ui_scene.h"
#include "tutorials/tutorial_panel.h"
#include "ui/banner_background_panel.h"
#include "ui/custom_button.h"
#include "ui/custom_toggle.h"
#include "ui/field_label_area.h"
#include "ui/hud_panel.h"
#include "ui/level_finished_panel.h"
#include "ui/loading_panel.h"
#include "ui/main_menu_panel.h"
#include "ui/message_broadcast_panel.h"
#include "ui/settings_panel.h"
#include "ui/ui_manager.h"
#include "ui/ui_panel.h"

namespace pm {

namespace {

// Creates the layout's elements as a tree: an element's parent is the element whose name is the
// longest proper prefix of its own ("Hud.BoosterButton.Power.Text" sits under
// "Hud.BoosterButton.Power"), so the layout file stays flat.
class InterfaceBuilder {
public:
    // Parents are worked out once, so Tree only compares strings. Both references must outlive the
    // builder. An element with no parent in the layout maps to an empty string.
    InterfaceBuilder(World& world, const UiLayout& layout) : mWorld(world), mLayout(layout) {
        for (const UiElementLayout& e : layout.Elements()) mParentOf[e.name] = ParentName(e.name);
    }

    // The element and everything below it, in layout order (later draws on top).
    GameObject& Tree(Transform& parent, const std::string& name) {
        // For a name the layout lacks this still makes a default box, so a panel root exists even
        // after a failed load; its children do not, and Get logs them when they are asked for.
        GameObject& object = CreateUiElement(mWorld, parent, mLayout, name);
        mMade[name] = &object;
        for (const UiElementLayout& e : mLayout.Elements()) {
            // Descends into direct children only; deeper elements are reached from their own
            // parent, so one call makes none of them twice.
            if (mParentOf[e.name] == name) Tree(object.GetTransform(), e.name);
        }
        return object;
    }

    // Knows only objects made by this builder's Tree, inactive ones included, which World::Find
    // would miss. Asked before the panel's tree is built, it logs an error and gives null.
    GameObject* Get(const std::string& name) const {
        auto it = mMade.find(name);
        if (it != mMade.end()) return it->second;
        LogErrorF("Interface: the layout has no element '%s'", name.c_str());
        return nullptr;
    }

    // Null has two causes: no such element, which Get logs, or an element without a T, which
    // passes silently.
    template <class T>
    T* Component(const std::string& name) const {
        GameObject* object = Get(name);
        return object ? object->GetComponent<T>() : nullptr;
    }

    // A panel: the element's tree with the panel component on its root (and its canvas group).
    template <class P>
    P& Panel(Transform& parent, const std::string& name) {
        GameObject& root = Tree(parent, name);
        // The layout may already have given the root a group through "group": true; the test
        // avoids a second one. The group is in place before P is added.
        if (!root.GetComponent<CanvasGroup>()) root.AddComponent<CanvasGroup>();
        return root.AddComponent<P>();
    }

    // A button on the element, whose own colour is its normal colour; disabled is a dimmed copy.
    CustomButton* Button(const std::string& name) const {
        GameObject* object = Get(name);
        if (!object) return nullptr;
        auto& button = object->AddComponent<CustomButton>();
        // The block is a copy, so the other states keep the button's own colours and SetColors
        // must write it back. An image colour of (0.8, 0.6, 0.2, 1) gives a disabled colour of
        // (0.4, 0.3, 0.1, 0.6). Without an Image the default colours stay.
        if (Image* image = object->GetComponent<Image>()) {
            ColorBlock colors = button.Colors();
            Color own = image->GetColor();
            colors.normalColor = own;
            colors.disabledColor = {own.r * 0.5f, own.g * 0.5f, own.b * 0.5f, own.a * 0.6f};
            button.SetColors(colors);
        }
        return &button;
    }

    CustomToggle* Toggle(const std::string& name) const {
        GameObject* object = Get(name);
        return object ? &object->AddComponent<CustomToggle>() : nullptr;
    }

private:
    std::string ParentName(const std::string& name) const {
        // Cuts the name at its dots from the right, so the first prefix found is the longest.
        // "MainMenu.ButtonPlay.Text" tries "MainMenu.ButtonPlay", then "MainMenu", then gives an
        // empty string. The dot > 0 test stops at a leading dot, where dot - 1 would wrap around.
        for (size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0; dot = name.rfind('.', dot - 1)) {
            std::string prefix = name.substr(0, dot);
            if (mLayout.Find(prefix)) return prefix;
        }
        return {};
    }

    World& mWorld;
    const UiLayout& mLayout;
    std::unordered_map<std::string, std::string> mParentOf;
    std::unordered_map<std::string, GameObject*> mMade;
};

void AddToScene(World& world, GameObject& root) {
    if (SceneService* scenes = world.GetServices().scenes) scenes->AddToActiveScene(root);
}

void BuildHud(InterfaceBuilder& b, HudPanel& hud) {
    hud.CoinCount = b.Component<TextLabel>("Hud.CoinCount");
    hud.LevelNumber = b.Component<TextLabel>("Hud.LevelNumber");
    hud.TextShallowSpeed = b.Component<TextLabel>("Hud.TextShallowSpeed");
    hud.ProgressSpawnBar = b.Component<Image>("Hud.ProgressSpawnBar");
    hud.ButtonSettings = b.Button("Hud.ButtonSettings");
    // A missing guide leaves a null in its place, so the others keep their positions.
    hud.SwipeGuides = {b.Get("Hud.GuideSwipe"), b.Get("Hud.GuideInfinity"), b.Get("Hud.GuideNone")};
}

void BuildMainMenu(InterfaceBuilder& b, MainMenuPanel& menu) {
    menu.ButtonPlay = b.Button("MainMenu.ButtonPlay");
    menu.ButtonSkins = b.Button("MainMenu.ButtonSkins");
    menu.ButtonRemoveAds = b.Button("MainMenu.ButtonRemoveAds");
    menu.ButtonSettings = b.Button("MainMenu.ButtonSettings");
    menu.ButtonPurchaseCoin = b.Button("MainMenu.ButtonPurchaseCoin");
    menu.TextPlayButton = b.Component<TextLabel>("MainMenu.ButtonPlay.Text");
    menu.LevelNumber = b.Component<TextLabel>("MainMenu.LevelNumber");
    // The coin-purchase button is the coin display: the count sits on it.
    menu.CoinCount = b.Component<TextLabel>("MainMenu.ButtonPurchaseCoin.CoinCount");
}

void BuildSettings(InterfaceBuilder& b, SettingsPanel& settings) {
    settings.ButtonClose = b.Button("Settings.Window.ButtonClose");
    settings.ToggleSound = b.Toggle("Settings.Window.ToggleSound");
    settings.ToggleVibration = b.Toggle("Settings.Window.ToggleVibration");
    settings.ToggleSoundState = b.Component<TextLabel>("Settings.Window.ToggleSound.State");
    settings.ToggleVibrationState = b.Component<TextLabel>("Settings.Window.ToggleVibration.State");
}

void BuildFinish(InterfaceBuilder& b, LevelFinishedPanel& finish) {
    finish.ButtonReplay = b.Button("Finish.ButtonReplay");
    finish.ButtonContinue = b.Button("Finish.ButtonContinue");
    // Unlike Panel, this adds no group: the pointer is null unless the layout gives the element
    // "group": true.
    finish.SuccessCanvas = b.Component<CanvasGroup>("Finish.Success");
    finish.FailCanvas = b.Component<CanvasGroup>("Finish.Fail");
    finish.TextDiamondReward = b.Component<TextLabel>("Finish.TextDiamondReward");
    finish.TextDiamondTotal = b.Component<TextLabel>("Finish.TextDiamondTotal");
    finish.ImageDiamondReward = b.Component<Image>("Finish.ImageDiamondReward");
    finish.ImageDiamondTotal = b.Component<Image>("Finish.ImageDiamondTotal");
}

// The hub's hooks into the interface: the rate pulse on every tap, and whether a press is over
// the interface (then it does not speed the pixel objects up).
void BindPixelHooks(GameManager& hub, HudPanel& hud, EventSystem& events) {
    PixelObjectManager* pixels = hub.PixelObjectManager;
    // The hub's pixel manager has to be assigned before BuildInterface runs, otherwise both hooks
    // stay unset without a message.
    if (!pixels) return;
    // The pixel manager keeps these hooks and may call them after the interface is gone, hence
    // weak references. A pulse then does nothing, and a press counts as outside the interface.
    Weak<HudPanel> weakHud(&hud);
    Weak<EventSystem> weakEvents(&events);
    pixels->AnimateShallowSpeedText = [weakHud] {
        if (HudPanel* h = weakHud.Get()) h->AnimateShallowSpeedText();
    };
    pixels->PointerOverInterface = [weakEvents] {
        EventSystem* e = weakEvents.Get();
        return e && e->IsPointerOverUI();
    };
}

}  // namespace

UIManager* BuildInterface(World& world, GameManager& hub, const std::string& assetsDir) {
    UiLayout layout;
    std::string error;
    if (!layout.Load(std::filesystem::path(assetsDir) / "ui" / "layout.json", &error)) {
        LogErrorF("Interface: %s; every element falls back to a default box", error.c_str());
    }

    // One event dispatcher per scene, made if the scene has none.
    EventSystem* events = EventSystem::Current(world);
    // Only a system made here gets the drag threshold of 10; one already in the scene keeps its
    // settings.
    if (!events) {
        GameObject& eventObject = world.CreateObject("EventSystem");
        events = &eventObject.AddComponent<EventSystem>();
        events->SetDragThreshold(10);
        AddToScene(world, eventObject);
    }

    GameObject& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddComponent<RectTransform>();
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.SetReferenceWidth(layout.ReferenceWidth());
    AddToScene(world, canvasObject);

    InterfaceBuilder b(world, layout);
    // Panels inside the safe area, bottom first; the banner strip and the message lie outside it
    // and over everything.
    GameObject& safe = CreateUiElement(world, canvasObject.GetTransform(), layout, "SafeArea");
    SafeAreaFitter& fitter = safe.AddComponent<SafeAreaFitter>();
    Transform& area = safe.GetTransform();

    // One entry per Panels value, indexed by it; a panel that is not built leaves null. The slot
    // helper returns a reference into this vector, so it must not be used once the vector has been
    // moved into the manager.
    std::vector<UIPanel*> panels(static_cast<size_t>(Panels::MAX), nullptr);
    auto slot = [&panels](Panels p) -> UIPanel*& { return panels[static_cast<size_t>(p)]; };

    auto& hud = b.Panel<HudPanel>(area, "Hud");
    BuildHud(b, hud);
    slot(Panels::Hud) = &hud;

    UpgradeInterface upgrades = BuildUpgradeInterface(world, area, layout);
    slot(Panels::Incremental) = upgrades.incrementalPanel;
    slot(Panels::HoleInfo) = upgrades.holeInfoPanel;

    auto& menu = b.Panel<MainMenuPanel>(area, "MainMenu");
    BuildMainMenu(b, menu);
    slot(Panels::MainMenu) = &menu;

    // The picture book's content comes from the tutorial content (scene/tutorial_scene.h).
    slot(Panels::Tutorial) = &b.Panel<TutorialPanel>(area, "Tutorial");
    BoosterInterface boosters = BuildBoosterInterface(world, hud.GetTransform(), area, hub);
    hud.BoosterButtons = boosters.buttons;
    hud.BoosterTimers = boosters.timers;
    // The booster panels fill consecutive slots from SpeedUpBooster: index 2 lands at
    // SpeedUpBooster + 2. The order of boosters.panels must therefore follow the Panels list.
    for (size_t i = 0; i < boosters.panels.size(); ++i) {
        slot(static_cast<Panels>(static_cast<int>(Panels::SpeedUpBooster) + static_cast<int>(i))) = boosters.panels[i];
    }

    auto& settings = b.Panel<SettingsPanel>(area, "Settings");
    BuildSettings(b, settings);
    slot(Panels::Settings) = &settings;

    auto& finish = b.Panel<LevelFinishedPanel>(area, "Finish");
    BuildFinish(b, finish);
    slot(Panels::Finish) = &finish;

    auto& loading = b.Panel<LoadingPanel>(area, "Loading");
    loading.LoadingText = b.Component<TextLabel>("Loading.Dots");
    slot(Panels::Loading) = &loading;

    auto& banner = b.Panel<BannerBackgroundPanel>(canvasObject.GetTransform(), "BannerBackground");
    banner.BannerBg = b.Component<Image>("BannerBackground.Bg");
    banner.ContentArea = &fitter;
    slot(Panels::BannerBackground) = &banner;

    auto& message = b.Panel<MessageBroadcastPanel>(canvasObject.GetTransform(), "MessageBroadcast");
    message.TextMessage = b.Component<TextLabel>("MessageBroadcast.Text");
    slot(Panels::MessageBroadccast) = &message;

    // The manager beside the other managers, under the hub's object.
    GameObject& managerObject = world.CreateObject("UIManager", &hub.GetTransform());
    UIManager& manager = managerObject.AddComponent<UIManager>();
    manager.UIPanels = std::move(panels);
    manager.EffectedIncrementalPanel = upgrades.feedbackPanel;
    hub.UIManager = &manager;

    // The field's world labels keep to the band the interface leaves them.
    auto& labels = canvasObject.AddComponent<FieldLabelArea>();
    labels.ContentArea = safe.GetComponent<RectTransform>();
    // Searches the world, not the builder, because the upgrade row was made by another builder and
    // b has no record of it. An element that is not found adds no edge and logs nothing.
    auto edge = [&](UIPanel* panel, const char* name, bool fromTop) {
        if (GameObject* element = FindUiElement(world, name))
            labels.Edges.push_back({panel, element->GetComponent<RectTransform>(), fromTop});
    };
    edge(&hud, "Hud.TopBar", true);
    edge(upgrades.incrementalPanel, "Incremental.Row", false);
    edge(&menu, "MainMenu.LevelNumber", true);

    BindPixelHooks(hub, hud, *events);
    return &manager;
}

// An object of that name without a RectTransform counts as not found, so callers can use the
// component unchecked.
GameObject* FindUiElement(World& world, std::string_view name) {
    GameObject* object = world.Find(name);
    return object && object->GetComponent<RectTransform>() ? object : nullptr;
}

std::optional<Vec2> UiElementScreenCenter(World& world, std::string_view name) {
    GameObject* object = FindUiElement(world, name);
    if (!object) return std::nullopt;
    return object->GetComponent<RectTransform>()->ScreenRect(Canvas::ScreenOf(world)).Center();
}

}  // namespace pm
