// DebugConsoleService: the in-game console overlay: the log ring (ConsoleLog()) and a few live
// figures of the running game. Off until someone starts it; once started it stays up for the
// run and a host that draws it shows it (shown at start, toggled by the player), while a host
// without a screen has the log alone.
//
//   console.Start();                       // the remote switch was on
//   console.SetFigures({frameMs, ...});    // the host, every frame
//   if (console.IsVisible()) draw(console.Figures(), ConsoleLog().Lines());
#pragma once

#include <cstdint>

namespace pm {

// What the console shows besides the log, filled by the host each frame.
struct DebugConsoleFigures {
    double frameMilliseconds = 0;  // the last frame, whole
    int objects = 0;               // live scene objects
    int cubes = 0;                 // cubes with a body (in pictures or falling)
    int tweens = 0;                // live tweens, sequences and delayed calls
    int poolKinds = 0;             // kinds of pooled objects
    int pooledParked = 0;          // parked objects over every kind
};

class DebugConsoleService {
public:
    // Starting again is harmless. The overlay starts shown.
    void Start();
    bool IsRunning() const { return mRunning; }

    // Shown or hidden by the player; never shown before Start.
    bool IsVisible() const { return mRunning && mVisible; }
    void Toggle() { mVisible = !mVisible; }

    void SetFigures(const DebugConsoleFigures& figures) { mFigures = figures; }
    const DebugConsoleFigures& Figures() const { return mFigures; }

private:
    bool mRunning = false;
    bool mVisible = true;
    DebugConsoleFigures mFigures;
};

}  // namespace pm
