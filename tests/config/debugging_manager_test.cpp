// The debug console switch.
#include <gtest/gtest.h>

#include "config_fixture.h"

using namespace pm;
using pm::test::CapturedLog;
using pm::test::ConfigScene;

// Starts the config and debugging managers on settings held in memory and checks when the console
// runs, also with the console service or the config manager removed.
TEST(DebuggingManager, StartsTheConsoleOnlyWhenTheRemoteSwitchIsOn) {
    const std::pair<const char*, bool> cases[] = {{"true", true}, {"TRUE", true}, {"false", false},
                                                  {"on", false},  {"", false},    {nullptr, false}};
    for (const auto& [text, running] : cases) {
        ConfigScene scene;
        // A null text leaves the key unset, which is a different case from an empty value; both
        // keep the console off.
        if (text) scene.remote.Set("IsSRDebuggerOn", text);
        scene.StartUp();
        EXPECT_EQ(scene.console.IsRunning(), running) << (text ? text : "(absent)");
    }
}

TEST(DebuggingManager, WithoutAConsoleOrRemoteManagerNothingBreaks) {
    ConfigScene noConsole;
    noConsole.remote.Set("IsSRDebuggerOn", "true");
    // The scene's constructor registers the console, so it is removed afterwards but before
    // StartUp looks for it.
    noConsole.world.GetServices().debugConsole = nullptr;
    CapturedLog log;
    noConsole.StartUp();
    // Exactly one warning, even though the switch is on.
    EXPECT_EQ(log.WarningsOrWorse(), 1) << log.Text();

    ConfigScene noManager;
    noManager.remote.Set("IsSRDebuggerOn", "true");
    noManager.gm->RemoteConfigManager = nullptr;
    noManager.debugging->Initialize(noManager.gm);
    EXPECT_FALSE(noManager.console.IsRunning()) << "the switch reads as its default, off";
}

TEST(DebugConsoleService, StartingTwiceKeepsOneRunningConsole) {
    DebugConsoleService console;
    EXPECT_FALSE(console.IsRunning());
    CapturedLog log;
    console.Start();
    console.Start();
    EXPECT_TRUE(console.IsRunning());
    // The second Start must log nothing.
    EXPECT_EQ(log.lines.size(), 1u) << "one start, one line";
}
