// What a player does, as the simulator does it: taps on the field, presses play, buys upgrades,
// switches settings. Every action goes through the game's own entry points, never around them.
// The greedy bot plays through the same calls.
#pragma once

#include <string_view>

#include "platform/math.h"
#include "upgrades/incremental_type.h"

namespace pm {

class GameApp;

class SimPlayer {
public:
    explicit SimPlayer(GameApp& app) : mApp(app) {}

    // Call before every frame: releases a finger that went down the frame before.
    void BeforeFrame();

    // A press now and a release on the next frame, at viewport units (0..1, bottom-left origin).
    void Tap(Vec2 viewport);
    // The main menu's play button: raises the game start.
    void PressPlay();
    // One level of `type`, paid in coins, the way its button buys it. False when not possible
    // (unaffordable, at its maximum, or the button would be switched off: no room for a hole).
    bool Buy(IncrementalType type);
    // The merge button: pays, merges the holes, raises the merge level. False when holes
    // cannot merge or the price is out of reach.
    bool Merge();
    int MergePrice() const;  // -1 while holes cannot merge
    // Price of the next level of `type`, or -1 when it cannot be bought (maximum, no manager).
    int PriceOf(IncrementalType type) const;
    void SetSound(bool on);
    void SetVibration(bool on);

    int Coins() const;
    int TapsMade() const { return mTaps; }

private:
    GameApp& mApp;
    bool mFingerDown = false;
    Vec2 mFingerAt;
    int mTaps = 0;
};

// Plays like an attentive player: every second it buys the cheapest upgrade it can afford.
class GreedyBot {
public:
    explicit GreedyBot(SimPlayer& player) : mPlayer(player) {}
    // Once per simulated second.
    void Think();

private:
    SimPlayer& mPlayer;
};

}  // namespace pm
