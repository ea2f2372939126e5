// What a booster button and an offer panel share: the price shown in one of three modes and
// the claim, paid with coins, free, or with a rewarded video.
//
//   price 0           free: "FREE", video icon hidden
//   price -1          a rewarded video: icon shown, price label empty
//   price > 0         coins: "$" + ShortenNumber(price), icon hidden; with too few coins the
//                     claim is a video instead (and the panel shows it so at once)
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "boosters/booster_type.h"

namespace pm {

class EventManager;

class GameManager;
class GameObject;
class TextLabel;

struct BoosterPriceView {
    pm::BoosterType BoosterType = pm::BoosterType::SpeedUp;
    GameObject* RewardedIcon = nullptr;
    TextLabel* PriceText = nullptr;
    TextLabel* EffectValueText = nullptr;
    std::string EffectPrefix;  // before the value ("x"), after it for the auto tap (" SEC")
    int mPrice = 0;

    void SetAsFree();
    void SetAsRewarded();
    void SetAsPrice(int price);
    // The effect label: the duration then the prefix for the auto tap, else prefix then value.
    void ShowEffect(float multiplier, float duration);
    // Coins changed: short of the price shows the video mode, else a coin price shows itself.
    void OnCoinCountChanged(const GameManager* gm);
};

// A claim of `type` at `price`: the tapped event, the two-timed-boosters check, then coins,
// free or a rewarded video; `activate` runs once the booster is paid for. False when the
// claim stopped before anything was paid (the wait message, a price the game cannot take).
// `sendTapped` is the analytics send of the tapped event (HUD button or offer panel).
using BoosterTappedSend = void (EventManager::*)(BoosterType type, int level, int price);
bool ClaimBooster(GameManager* gm, pm::BoosterType type, int price, BoosterTappedSend sendTapped,
                  const std::function<void()>& activate);

// Numbers in their shortest plain form: 3, 1.5, 0.25.
std::string ShortestNumber(float value);

}  // namespace pm
