// The debug console overlay: drawn only once started and while shown, with the live figures
// first and the newest log lines below.
#include <gtest/gtest.h>

#include <string>

#include "app/debug_console_view.h"
#include "platform/base/log.h"
#include "platform/render/screen_overlay.h"
#include "platform/services/debug_console.h"
#include "platform/services/input.h"
#include "platform/world/world.h"

namespace pm {
namespace {

// Fills a screen overlay from the debug console service and checks what would be drawn, without a
// window. Figures are first taken from a world into the service, then the service is written to
// the overlay, so the update has to come before the fill. HasText looks for part of a text among
// all the overlay's entries.
bool HasText(const ScreenOverlay& overlay, const std::string& part) {
    for (int i = 0; i < overlay.TextCount(); ++i) {
        if (overlay.GetText(i).text.find(part) != std::string::npos) return true;
    }
    return false;
}

TEST(DebugConsole, ShowsFiguresAndTheLogOnceStartedAndTogglesWithItsKey) {
    World world;
    world.CreateObject("a");
    world.CreateObject("b");
    DebugConsoleService console;
    ScreenInfo screen;
    screen.width = 540;
    screen.height = 1170;
    ScreenOverlay overlay;

    UpdateDebugConsoleFigures(console, world, 16.7);
    FillDebugConsole(overlay, screen, console);
    EXPECT_TRUE(overlay.IsEmpty()) << "nothing before the remote switch starts it";

    console.Start();
    // Logged after Start, so the console must pick it up from the ordinary log.
    LogWarning("a line for the console");
    UpdateDebugConsoleFigures(console, world, 16.7);
    EXPECT_EQ(console.Figures().objects, 2);
    FillDebugConsole(overlay, screen, console);
    EXPECT_GE(overlay.BoxCount(), 1);
    EXPECT_TRUE(HasText(overlay, "16.7 ms | objects 2 | cubes 0 | tweens 0"));
    EXPECT_TRUE(HasText(overlay, "a line for the console"));

    console.Toggle();
    // Emptied first, so that IsEmpty judges the hidden console's fill and not what was drawn
    // before.
    overlay.Clear();
    FillDebugConsole(overlay, screen, console);
    EXPECT_TRUE(overlay.IsEmpty());
    console.Toggle();
    FillDebugConsole(overlay, screen, console);
    EXPECT_FALSE(overlay.IsEmpty());
}

}  // namespace
}  // namespace pm
