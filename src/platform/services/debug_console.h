// DebugConsoleService: the in-game console overlay (the log ring buffer, ConsoleLog(), and
// system information). Off until someone starts it; once started it stays up for the run, and a
// renderer that finds it running draws it.
#pragma once

namespace pm {

class DebugConsoleService {
public:
    // Starting again is harmless.
    void Start();
    bool IsRunning() const { return mRunning; }

private:
    bool mRunning = false;
};

}  // namespace pm
