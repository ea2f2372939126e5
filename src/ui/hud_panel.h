// HudPanel: the in-play screen: money, level, earning rate, the bar that fills while the next
// pixel object is made, the booster buttons, the settings button and the first-touch guide.
//
// Labels:
//   CoinCount         "$" + ShortenNumber(total coins)             e.g. "$12.3K"
//   LevelNumber       "LEVEL " + level number                      e.g. "LEVEL 1"
//   TextShallowSpeed  "$" + ShortenNumber(HoleManager::ShownSpeedPerSecond()) + "/sec"   e.g. "$05/sec"
//                     (the estimate, doubled while a tap speeds the pixel objects up)
//
// Presses on the HUD's own decor (not on its buttons) go to the input manager. The HUD has no
// hit area over the play field, so taps on the field reach the pixel objects' speed-up.
#pragma once

#include <cstdint>
#include <vector>

#include "boosters/booster_type.h"
#include "platform/ui/pointer_event.h"
#include "platform/world/weak.h"
#include "ui/ui_panel.h"
#include "upgrades/incremental_type.h"

namespace pm {

class CustomButton;
class BoosterButton;
class BoosterTimer;
class BoosterManager;
class GalaxyManager;
class GameObject;
class Image;
class TextLabel;

enum class GuideTypes : int32_t { Swipe = 0, Infinity = 1, None = 2 };

class HudPanel final : public UIPanel, public IPointerDownHandler, public IPointerUpHandler {
    PM_COMPONENT(HudPanel)
public:
    using UIPanel::Initialize;

    // --- Set in the scene ---
    GuideTypes GuideType = GuideTypes::None;
    std::vector<GameObject*> SwipeGuides;  // indexed by GuideTypes: Swipe, Infinity, None
    CustomButton* ButtonSettings = nullptr;
    TextLabel* LevelNumber = nullptr;
    TextLabel* CoinCount = nullptr;
    TextLabel* TextShallowSpeed = nullptr;
    Image* ProgressSpawnBar = nullptr;
    // Indexed by BoosterType; each carries its booster logic (BoosterButtonHelper) beside it.
    std::vector<BoosterButton*> BoosterButtons;
    // The countdown badges of the timed boosters.
    std::vector<BoosterTimer*> BoosterTimers;

    void Initialize(class UIManager* manager) override;
    void ShowPanel() override;
    void HidePanel() override;

    void UpdateLabels();
    void UpdateShallowSpeedText();
    // A short pulse of the rate label (0.025 s up to 1.1, 0.025 s back).
    void AnimateShallowSpeedText();
    // A pulse of the coin label as flying coins reach it (up to 1.15 in 0.06 s, back in 0.08 s,
    // on real time); a new pulse restarts it. Decoration: the text is not touched.
    void PulseCoinCount();
    void ActivateGuide();
    // Out of range throws std::out_of_range.
    void ShowBoosterButton(BoosterType type);
    void HideBoosterButton(BoosterType type);

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    void OnStartGame();
    void OnGameFinished();
    void OnResetToMainMenu();
    void OnInfoViewActive(bool isActive);
    void OnCoinCountChanged(int coins);
    void OnIncrementalUpgraded(IncrementalType type);
    void OnPixelsSpeedUp(bool isSpeedUp);
    void OnPixelCreated(int path);
    void OnGalaxyChanged();
    void OnBoosterActive(float time);
    void OnBoosterDeactive();
    void OnButtonClickedSettings();

    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 0.025f;
    static constexpr float kCoinPulseScale = 1.15f;
    static constexpr float kCoinPulseUpSeconds = 0.06f, kCoinPulseDownSeconds = 0.08f;

protected:
    void OnDestroy() override;

private:
    void CloseGuide();
    void SubscribeBoosters(BoosterManager& boosters, bool subscribe);
    Weak<GalaxyManager> mGalaxy;
    Weak<BoosterManager> mBoosters;
};

}  // namespace pm
