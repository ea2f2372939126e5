/*
 * Moves a fixed set of coin slots through a cycle: free, waiting out a delay, bursting, arcing,
 * free again. Start builds the hidden images and subscribes to the hole event. Launch, called
 * directly or from that event, only writes a path into free slots; LateUpdate then moves, shows
 * and hides the coins. The busy flag hands a slot from one to the other. Launch skips slots
 * without a rect, so it sends nothing before Start has run.
 */
#include "feedback/coin_flights.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "holes/hole.h"
#include "holes/hole_manager.h"
#include "platform/animation/easing.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/game_object.h"
#include "platform/world/world.h"

namespace pm {

namespace {

constexpr float kPopFraction = 0.2f;              // of a flight spent bursting out of the hole
constexpr float kBurstMin = 60, kBurstMax = 130;  // layer units: how far a coin bursts out
constexpr float kArcMin = 60, kArcMax = 150;      // layer units: how far an arc swings to the side
constexpr float kTwoPi = 6.28318531f;

Vec2 Bezier(Vec2 a, Vec2 b, Vec2 c, float t) {
    const float u = 1 - t;
    return a * (u * u) + b * (2 * u * t) + c * (t * t);
}

Image& Disc(GameObject& object, Color color) {
    auto& image = object.AddComponent<Image>();
    image.SetSprite("Circle");
    image.SetColor(color);
    image.SetRaycastTarget(false);  // never in the way of a finger
    return image;
}

}  // namespace

void CoinFlights::Start() {
    World& world = GetWorld();
    for (int i = 0; i < kCapacity; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Coin%d", i);
        GameObject& coin = world.CreateObject(name, &GetTransform());
        auto& rect = coin.AddComponent<RectTransform>();
        // Anchored to the layer's bottom-left corner, the origin that LayerOrigin subtracts, so
        // path points can be used directly as anchored positions.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetSizeDelta({CoinSize, CoinSize});
        Disc(coin, CoinColor);
        GameObject& shine = world.CreateObject("Shine", &coin.GetTransform());
        auto& shineRect = shine.AddComponent<RectTransform>();
        shineRect.SetSizeDelta({CoinSize * 0.6f, CoinSize * 0.6f});
        shineRect.SetAnchoredPosition({-CoinSize * 0.07f, CoinSize * 0.07f});
        Disc(shine, ShineColor);
        coin.SetActive(false);
        mCoins[static_cast<size_t>(i)].rect = &rect;
    }
    if (Holes) {
        Holes->OnHoleMoneyShown.Subscribe(this, &CoinFlights::OnHoleMoneyShown);
        // Holes is public and may be reassigned, so OnDestroy unsubscribes from the manager
        // remembered here, if it still exists.
        mSubscribed = Holes;
    }
}

void CoinFlights::OnDestroy() {
    if (HoleManager* holes = mSubscribed.Get())
        holes->OnHoleMoneyShown.Unsubscribe(this, &CoinFlights::OnHoleMoneyShown);
}

void CoinFlights::OnHoleMoneyShown(Hole& hole) {
    // The interval is checked only here; a direct Launch call skips it but still restarts the
    // timer.
    if (!IsActiveAndEnabled() || mSinceLaunch < kLaunchInterval) return;
    // Bigger holes throw a bigger handful: 2 coins, 3 from level 3 on.
    Launch(hole.GetTransform().Position(), hole.Level() >= 3 ? 3 : 2);
}

Vec2 CoinFlights::LayerOrigin() const {
    const RectTransform* layer = GetComponent<RectTransform>();
    return layer ? layer->CanvasRect().Min() : Vec2{};
}

int CoinFlights::Launch(Vec3 from, int count) {
    World& world = GetWorld();
    Camera* camera = MainCamera(world);
    const RectTransform* layer = GetComponent<RectTransform>();
    const Canvas* canvas = layer ? layer->RootCanvas() : nullptr;
    if (!camera || !canvas || !Counter || count <= 0) return 0;
    const ScreenInfo& screen = Canvas::ScreenOf(world);
    const Vec3 viewport = camera->WorldToViewport(from, screen);
    if (viewport.z <= 0) return 0;
    const Vec2 size = canvas->Size(screen);
    // Viewport fractions become canvas units, then layer units: 0.5 across a canvas 1000 wide is
    // 500, less the layer's left edge.
    const Vec2 start = Vec2{viewport.x * size.x, viewport.y * size.y} - LayerOrigin();
    const Vec2 target = Counter->CanvasRect().Center() - LayerOrigin();
    // Each coin bursts out of the hole its own way, then arcs to the counter, swinging out to one
    // side of the straight line (a different side for each handful).
    const float swing = (mRandom.NextFloat() < 0.5f ? -1.0f : 1.0f);
    int sent = 0;
    for (Coin& coin : mCoins) {
        if (sent == count) break;
        if (coin.busy || !coin.rect) continue;
        const float angle = mRandom.NextFloat() * kTwoPi;
        const float reach = mRandom.Range(kBurstMin, kBurstMax);
        coin.start = start;
        coin.burst = start + Vec2{std::cos(angle), std::sin(angle)} * reach;
        const Vec2 line = target - coin.burst;
        const float length = std::sqrt(line.x * line.x + line.y * line.y);
        // Unit vector at right angles to the path: a line of (3, 4) gives (-0.8, 0.6). A line too
        // short to divide by safely uses a fixed direction.
        const Vec2 side = length > 1 ? Vec2{-line.y / length, line.x / length} : Vec2{1, 0};
        coin.bend = coin.burst + line * 0.25f + side * (swing * mRandom.Range(kArcMin, kArcMax));
        coin.age = 0;
        coin.delay = kStagger * static_cast<float>(sent);
        coin.busy = true;
        ++sent;
    }
    // A handful that found no free slot leaves the timer alone, so the next event may try at once.
    if (sent > 0) mSinceLaunch = 0;
    return sent;
}

int CoinFlights::ActiveCount() const {
    return static_cast<int>(std::count_if(mCoins.begin(), mCoins.end(), [](const Coin& c) { return c.busy; }));
}

void CoinFlights::LateUpdate() {
    const float dt = GetWorld().GetTime().unscaledDeltaTime;
    mSinceLaunch += dt;
    mSincePulse += dt;
    bool anyBusy = false;
    for (const Coin& coin : mCoins) anyBusy = anyBusy || coin.busy;
    // The timers above run even when no coin flies. Without a Counter, busy coins keep their age
    // and wait.
    if (!anyBusy || !Counter) return;
    const Vec2 target = Counter->CanvasRect().Center() - LayerOrigin();
    for (Coin& coin : mCoins) {
        if (!coin.busy) continue;
        coin.age += dt;
        if (coin.age < coin.delay) continue;
        GameObject& object = coin.rect->Object();
        const float t = (coin.age - coin.delay) / kFlightSeconds;
        if (t >= 1) {
            // The slot is released before the callback runs, so a Launch made from inside it can
            // already reuse this coin.
            coin.busy = false;
            object.SetActive(false);
            if (mSincePulse >= kPulseInterval && OnCoinLanded) {
                mSincePulse = 0;
                OnCoinLanded();
            }
            continue;
        }
        // A burst out of the hole that slows down, then faster and faster into the counter.
        Vec2 at;
        float scale = 1;
        if (t < kPopFraction) {
            const float pop = Evaluate(Ease::OutQuad, t / kPopFraction);
            at = coin.start + (coin.burst - coin.start) * pop;
            scale = Lerp(0.4f, 1.1f, pop);
        } else {
            const float u = (t - kPopFraction) / (1 - kPopFraction);
            // The curve parameter lags behind time, then catches up: u = 0.5 gives 0.35, and u = 1
            // gives exactly 1. The target is read afresh each frame, so a moving counter is still
            // hit.
            at = Bezier(coin.burst, coin.bend, target, u * (0.4f + 0.6f * u));  // speeding up
            scale = Lerp(1.1f, 0.7f, u);
        }
        coin.rect->SetAnchoredPosition(at);
        coin.rect->GetTransform().SetLocalScale({scale, scale, 1});
        // Shown only once placed, so a reused coin doesn't flash where its last flight ended.
        if (!object.ActiveSelf()) object.SetActive(true);
    }
}

}  // namespace pm
