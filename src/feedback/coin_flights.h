// CoinFlights: coins that fly from a hole to the coin counter when the hole shows its money,
// and pulse the counter as they land. Decoration only: the counter's figure changes when the
// money is credited, as it always has; a flight neither waits for that nor changes it.
//
// The component sits on a layer of the HUD that covers it (a RectTransform stretched over its
// parent, unscaled); the coins are a fixed pool of images below it, made when it starts. At most
// one handful of coins leaves every kLaunchInterval seconds, and a handful asked for while the
// pool is busy keeps only the coins that fit. Flights run on real time. Steady-state frames
// allocate nothing.
#pragma once

#include <array>
#include <functional>

#include "platform/base/math.h"
#include "platform/base/random.h"
#include "platform/world/component.h"
#include "platform/world/weak.h"

namespace pm {

class Hole;
class HoleManager;
class RectTransform;

class CoinFlights final : public Component {
    PM_COMPONENT(CoinFlights)
public:
    static constexpr int kCapacity = 24;
    static constexpr float kFlightSeconds = 0.6f;    // real time, each coin
    static constexpr float kStagger = 0.07f;         // real seconds between the coins of a handful
    static constexpr float kLaunchInterval = 0.12f;  // real seconds between handfuls, at least
    static constexpr float kPulseInterval = 0.06f;   // real seconds between counter pulses, at least

    HoleManager* Holes = nullptr;        // whose money popups send coins
    RectTransform* Counter = nullptr;    // where coins land: the HUD's coin label
    std::function<void()> OnCoinLanded;  // the counter's pulse
    float CoinSize = 58;                 // canvas units
    Color CoinColor = Color::FromRgba8(0xF2, 0xA9, 0x1E);
    Color ShineColor = Color::FromRgba8(0xFF, 0xDE, 0x6B);

    // Sends up to `count` coins from the world point `from` (seen through the main camera).
    // Returns how many left; 0 when the point is behind the camera or the pool is full.
    int Launch(Vec3 from, int count);
    int ActiveCount() const;

    void OnHoleMoneyShown(Hole& hole);

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Coin {
        RectTransform* rect = nullptr;
        Vec2 start, burst, bend;  // layer units: the hole, where its burst ends, the pull of its arc
        float age = 0;            // real seconds, its delay included
        float delay = 0;
        bool busy = false;
    };
    // Canvas units -> this layer's units (its rectangle's bottom-left is the origin).
    Vec2 LayerOrigin() const;

    std::array<Coin, kCapacity> mCoins{};
    Random mRandom{0xC01Du};  // its own: the game's random source is never touched
    float mSinceLaunch = kLaunchInterval;
    float mSincePulse = kPulseInterval;
    Weak<HoleManager> mSubscribed;
};

}  // namespace pm
