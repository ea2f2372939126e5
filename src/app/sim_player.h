// What a player does, as the simulator does it: taps on the field and presses the interface's
// buttons. Every action is a real pointer press and release at the element's laid-out position
// on screen, read by the game's EventSystem exactly as a finger's would be; nothing goes around
// the interface. The greedy bot plays through the same presses.
//
// One finger: a press goes down before one frame and comes up before the next, so presses are
// queued and run one per frame in the order they were asked for.
#pragma once

#include <deque>
#include <string_view>

#include "boosters/booster_type.h"
#include "platform/base/math.h"
#include "platform/world/weak.h"
#include "upgrades/incremental_type.h"

namespace pm {

class GameApp;
class GameObject;
class GameManager;
class IncrementalUI;
class BoosterPanel;
class BoosterButtonHelper;

class SimPlayer {
public:
    explicit SimPlayer(GameApp& app) : mApp(app) {}

    // Call before every frame: lifts the finger that went down the frame before, then puts it
    // down for the next queued press.
    void BeforeFrame();
    // True while presses are queued or the finger is down.
    bool IsBusy() const { return mFingerDown || !mQueue.empty(); }

    // A press and release at viewport units (0..1, bottom-left origin), e.g. on the field.
    void Tap(Vec2 viewport);

    // The main menu's play button, and the picture book's once it has slid in (a player below
    // level 2 sees the book first). False when the menu's button is not on screen to be pressed.
    bool PressPlay();
    // The upgrade button of `type`. False when it is not there or not pressable now (switched
    // off: unaffordable with no video offer, at its maximum, no room for a hole).
    bool Buy(IncrementalType type);
    // The merge button, once it has slid in and can be pressed. False otherwise.
    bool Merge();
    // The claim of a booster: its HUD button (from the button) or the claim button of its open
    // offer panel. False when that control is not on screen to be pressed.
    bool ClaimBooster(BoosterType type, bool fromPanel);
    // The no-thanks button of the booster's open offer, once it has grown in.
    bool NoThanks(BoosterType type);
    // The booster's offer panel while it is open; null otherwise.
    BoosterPanel* OpenOffer(BoosterType type) const;
    // The booster's HUD button logic while the button is on screen; null otherwise.
    BoosterButtonHelper* ShownBoosterButton(BoosterType type) const;
    // Timed boosters running now (two is the most there can be).
    int RunningTimedBoosters() const;
    // The next upgrade the coins go to: the cheapest coin price in the row (or the merge); -1 when none.
    int NextUpgradePrice() const;

    // Opens the settings panel, flips each switch that differs, closes it again.
    void Settings(bool sound, bool vibration);
    void SetSound(bool on);
    void SetVibration(bool on);

    // What the buttons show, for the bot.
    IncrementalUI* UpgradeButton(IncrementalType type) const;
    // The controls themselves, for a host that shows where they are (null when not there).
    GameObject* PlayControl() const;
    GameObject* UpgradeControl(IncrementalType type) const;
    GameObject* MergeControl() const;
    GameObject* BookPlayControl() const;             // the tutorial book's play, while it waits for one
    bool CanPress(const GameObject& control) const;  // on screen, on top, switched on
    int MergePrice() const;                          // -1 while the merge button is not pressable
    int Coins() const;
    int TapsMade() const { return mTaps; }
    GameManager* Hub() const;

private:
    struct Press {
        Weak<GameObject> element;  // pressed at its centre when its turn comes
        Vec2 pixels;               // used when no element is given
    };
    bool PressElement(GameObject* element);
    void PressBookPlay();

    GameApp& mApp;
    std::deque<Press> mQueue;
    bool mFingerDown = false;
    Vec2 mFingerAt;
    int mTaps = 0;
    bool mPlayThroughBook = false;  // play was pressed; the book's play follows when it shows
};

// Plays like an attentive player: every second it presses the cheapest upgrade or merge it can
// pay with coins; when nothing is affordable it now and then takes an upgrade offered for a
// video (the simulated advertising answer decides whether it pays). An offer that opens is
// claimed when it is free or a video, and for coins when what is left still pays the next
// upgrade; otherwise (or when the claim is refused) it says no thanks. Booster buttons on the HUD
// are pressed as the video cadence allows, free and affordable ones at once. The new galaxy is
// bought the moment it can be, before anything else.
class GreedyBot {
public:
    static constexpr double kSecondsBetweenVideos = 60;  // a player watches a video now and then, not every second

    explicit GreedyBot(SimPlayer& player) : mPlayer(player) {}
    // Once per simulated second, with the seconds since the game scene came up.
    void Think(double gameSeconds);

private:
    bool HandleOffer();
    bool UseBoosterButton(double gameSeconds);
    SimPlayer& mPlayer;
    double mLastVideoAt = -kSecondsBetweenVideos;
    BoosterType mClaimedOffer = BoosterType::MAX;  // the offer claimed at the last think
};

}  // namespace pm
