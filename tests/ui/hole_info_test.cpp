// The hold-to-look info view: its button, the switch that removes it, and the labels on holes.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "support/game_counts.h"
#include "ui/hole_info_ui.h"
#include "ui/incremental_scene.h"
#include "util/utilities.h"

namespace pm::testing {
namespace {

// Keeps each raised value in order instead of a total, so a repeated or missing signal shows up
// when the list is compared.
struct InfoViewCounter : CustomBehaviour {
    PM_COMPONENT(InfoViewCounter)
public:
    std::vector<bool> raised;
    void OnInfoViewActive(bool active) { raised.push_back(active); }
};

TEST(HoleInfoPanel, StaysHiddenForTheWholeGameWhenTheSwitchIsOff) {
    UpgradeUiScene s;  // "IsLevelInfoButtonActive" is off by default
    s.StartUp(0);
    EXPECT_FALSE(s.info->IsShown());
    s.gm->ResetToMainMenu();
    s.gm->StartGame();
    EXPECT_FALSE(s.info->IsShown());
}

TEST(HoleInfoPanel, HoldingTheButtonTurnsTheInfoViewOnOnceAndReleasingTurnsItOff) {
    UpgradeUiScene s;
    // Set before StartUp, so the panel finds the switch on when the scene starts.
    s.remote.Set("IsLevelInfoButtonActive", "true");
    s.StartUp(0);
    auto& counter = s.world.CreateObject("Counter").AddComponent<InfoViewCounter>();
    s.gm->OnInfoViewActive.Subscribe(&counter, &InfoViewCounter::OnInfoViewActive);
    ASSERT_TRUE(s.info->IsShown());
    CustomButton& button = *s.info->ButtonHoleInfo;
    PointerEventData press;

    button.OnPointerDown(press);
    EXPECT_TRUE(counter.raised.empty()) << "no hole, no info view";
    button.OnPointerUp(press);

    s.Load(3);
    s.Load(1);
    s.holes->RepositionHoles();
    // Two presses in a row raise a single true, and the two releases below a single false, so
    // listeners see strict on and off pairs.
    button.OnPointerDown(press);
    button.OnPointerDown(press);  // a second finger changes nothing
    EXPECT_EQ(counter.raised, (std::vector<bool>{true}));
    EXPECT_FALSE(s.panel->IsShown()) << "the upgrade row makes way";
    button.OnPointerUp(press);
    button.OnPointerUp(press);
    EXPECT_EQ(counter.raised, (std::vector<bool>{true, false}));
    EXPECT_TRUE(s.panel->IsShown());

    // Leaving the game under a held finger does not strand the info view.
    button.OnPointerDown(press);
    // No release is sent before the reset. The reset itself has to end the view, and listeners
    // must get the closing false from it.
    s.gm->ResetToMainMenu();
    EXPECT_FALSE(s.info->IsInfoViewActive());
    EXPECT_EQ(counter.raised, (std::vector<bool>{true, false, true, false}));
}

TEST(HoleInfoUI, LabelShowsLevelAndIncomeSizedByTheHighestHole) {
    UpgradeUiScene s;
    s.StartUp(0);
    // The label goes onto the hole template before the first hole is loaded, so that the holes
    // made from the template carry a copy of it.
    HoleInfoUI& templateLabel = BuildHoleInfoLabel(s.world, s.holeTemplate->Object());
    ASSERT_EQ(templateLabel.BgColors.size(), pm::testing::kHoleLevelCount);
    // The level 3 hole is there to set the label size. The label under test belongs to the level 1
    // hole, yet its scale is 0.5 x 3 = 1.5, so labels keep one size across the field.
    s.Load(3);
    Hole* small = s.Load(1);
    s.holes->RepositionHoles();
    HoleInfoUI& label = *small->HoleInfoUI;
    ASSERT_NE(&label, &templateLabel) << "each hole carries its own copy";
    label.Initialize(s.gm);
    EXPECT_FALSE(label.IsShown());

    // The label displays the values passed in here, so the expected text below is built from the
    // same income.
    label.Show(small->Level(), static_cast<float>(small->GetInfoIncome()), small->GetHoleRadius());

    EXPECT_TRUE(label.IsShown());
    EXPECT_NEAR(label.GetTransform().LocalScale().x, 1.5f, 1e-5f);  // 0.5 x highest level 3
    EXPECT_EQ(label.LevelText->Text(), "Lv.1");
    EXPECT_EQ(label.IncomeText->Text(),
              "$" + Utilities::ShortenNumber(static_cast<float>(small->GetInfoIncome())) + "<size=60%>/sec");
    // Colours are indexed by level minus one: level 1 takes entry 0.
    EXPECT_EQ(label.Bg->GetOverrides().GetColor("_BaseColor"), std::optional<Color>(label.BgColors[0]));
    // The background is shifted along z by a quarter of the hole's radius, so the shift grows with
    // the hole.
    EXPECT_NEAR(label.Bg->GetTransform().LocalPosition().z, -0.25f * small->GetHoleRadius(), 1e-5f);
    label.Hide();
    EXPECT_FALSE(label.IsShown());
}

}  // namespace
}  // namespace pm::testing
