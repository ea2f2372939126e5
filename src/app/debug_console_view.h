// The debug console as the desktop host draws it: a translucent panel over the top of the
// screen with the live figures on its first line and the newest log lines below, coloured by
// level. Filled into the host's screen overlay after everything else it holds.
#pragma once

namespace pm {

class ScreenOverlay;
class DebugConsoleService;
class World;
struct ScreenInfo;

// Reads the figures of `world` (objects, cubes, tweens, pools) and the frame time into
// `console`.
void UpdateDebugConsoleFigures(DebugConsoleService& console, World& world, double frameMilliseconds);

// Adds the console's boxes and texts to `overlay` when it is visible; nothing otherwise.
void FillDebugConsole(ScreenOverlay& overlay, const ScreenInfo& screen, const DebugConsoleService& console);

}  // namespace pm
