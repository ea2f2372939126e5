/*
 * Shows a booster's price and effect and carries out its claim for both the HUD button and the
 * offer panel. The view only picks the display mode from mPrice and the player's coins;
 * ClaimBooster decides separately how the claim is paid, from the price passed to it.
 */
#include "boosters/booster_price_view.h"

#include <cstdio>

#include "ads/ads_manager.h"
#include "ads/event_manager.h"
#include "boosters/booster_base.h"
#include "boosters/booster_manager.h"
#include "core/constants.h"
#include "core/game_manager.h"
#include "platform/ui/text_label.h"
#include "platform/world/game_object.h"
#include "progress/player_manager.h"
#include "util/utilities.h"

namespace pm {

void BoosterPriceView::SetAsFree() {
    if (RewardedIcon) RewardedIcon->SetActive(false);
    if (PriceText) PriceText->SetText(Constants::FREE);
}

void BoosterPriceView::SetAsRewarded() {
    if (RewardedIcon) RewardedIcon->SetActive(true);
    if (PriceText) PriceText->SetText("");
}

void BoosterPriceView::SetAsPrice(int price) {
    if (RewardedIcon) RewardedIcon->SetActive(false);
    if (PriceText) PriceText->SetText("$" + Utilities::ShortenNumber(price));
}

void BoosterPriceView::ShowEffect(float multiplier, float duration) {
    if (!EffectValueText) return;
    if (BoosterType == BoosterType::AutoTap) {
        EffectValueText->SetText(ShortestNumber(duration) + EffectPrefix);
    } else {
        EffectValueText->SetText(EffectPrefix + ShortestNumber(multiplier));
    }
}

void BoosterPriceView::OnCoinCountChanged(const GameManager* gm) {
    const int coins = gm && gm->PlayerManager ? gm->PlayerManager->GetTotalCoinCount() : 0;
    // mPrice itself is left alone, so a price of 500 shows the video at 499 coins and returns at
    // 500. Free and video prices match neither branch while the coin total is not negative.
    if (coins < mPrice) {
        SetAsRewarded();
    } else if (mPrice > 0) {
        SetAsPrice(mPrice);
    }
}

bool ClaimBooster(GameManager* gm, BoosterType type, int price, BoosterTappedSend sendTapped,
                  const std::function<void()>& activate) {
    if (!gm || !gm->BoosterManager) return false;
    BoosterManager& boosters = *gm->BoosterManager;
    EventManager* events = gm->EventManager;
    // Sent before the checks, so refused taps are reported too.
    if (events) (events->*sendTapped)(type, boosters.GetLevelOfBooster(type), price);
    BoosterBase* booster = boosters.GetBooster(type);
    // Tests HasTimer first, so instant boosters are neither blocked nor trigger the wait message.
    if (booster && booster->HasTimer && boosters.HasActiveTwoBooster()) return false;
    PlayerManager* player = gm->PlayerManager;
    // A price of -1 and a price the player cannot pay both fall through to the rewarded video.
    if (player && player->CanPurchase(price) && price != -1) {
        if (price > 0) {
            player->CoinCountUpdated(-price);
            if (events)
                events->SendMoneyTransaction(-price, std::string(Constants::BOOSTER).append(BoosterTypeName(type)));
            activate();
            return true;
        }
        if (price == 0) {
            activate();
            return true;
        }
        return false;
    }
    if (!gm->AdsManager) return false;
    gm->AdsManager->ShowRewarded(activate);
    return true;
}

std::string ShortestNumber(float value) {
    char text[32];
    // %g keeps six significant digits and drops trailing zeros: 30 gives "30", but 1000000 gives
    // "1e+06".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace pm
