/*
 * Collects the world's counters into the debug console and paints them, with the latest log lines,
 * on a panel over the top of the screen. The two steps meet only in the figures stored in the
 * console, so the counters drawn are those of the last update. Collecting depends on the console
 * running, drawing on it being visible.
 */
#include "app/debug_console_view.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/animation/tween.h"
#include "platform/base/log.h"
#include "platform/physics/physics.h"
#include "platform/render/screen_overlay.h"
#include "platform/services/debug_console.h"
#include "platform/services/input.h"
#include "platform/world/world.h"
#include "util/pool_system.h"

namespace pm {

namespace {

constexpr float kPanelShare = 0.42f;  // of the screen's height, from the top
// An upper bound only: with the present panel share and text size no more than 20 rows fit, so it
// takes effect only if those change.
constexpr int kMaxLines = 40;

Color LevelColor(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return {0.65f, 0.7f, 0.8f, 1};
        case LogLevel::Info: return {0.92f, 0.94f, 1, 1};
        case LogLevel::Warning: return {1, 0.82f, 0.35f, 1};
        case LogLevel::Error: return {1, 0.45f, 0.42f, 1};
    }
    // Reached only by a value outside the four levels; the switch has no default.
    return Color::White();
}

}  // namespace

void UpdateDebugConsoleFigures(DebugConsoleService& console, World& world, double frameMilliseconds) {
    if (!console.IsRunning()) return;
    DebugConsoleFigures f;
    f.frameMilliseconds = frameMilliseconds;
    f.objects = world.ObjectCount();
    // Counts every physics body in the world, whatever it belongs to.
    f.cubes = world.Physics().BodyCount();
    f.tweens = world.Tweens().ActiveCount();
    f.poolKinds = PoolSystem::PoolClassCount();
    // Adds up the parked objects over all pool classes, whereas poolKinds is the number of
    // classes.
    for (int i = 0; i < f.poolKinds; ++i) f.pooledParked += PoolSystem::PoolClassAt(i).Pools().Count();
    console.SetFigures(f);
}

void FillDebugConsole(ScreenOverlay& overlay, const ScreenInfo& screen, const DebugConsoleService& console) {
    if (!console.IsVisible()) return;
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    const float panelH = h * kPanelShare;
    const float pad = std::max(4.0f, w * 0.015f);
    // The floor keeps text readable on small windows: below 640 pixels of height it stays at 10.
    const float size = std::max(10.0f, h / 64);
    const float line = size * 1.25f;
    overlay.AddBox({0, h - panelH, w, panelH}, {0.02f, 0.02f, 0.06f, 0.78f});

    const DebugConsoleFigures& f = console.Figures();
    char figures[160];
    std::snprintf(figures, sizeof figures, "%.1f ms | objects %d | cubes %d | tweens %d | pools %d (%d parked)",
                  f.frameMilliseconds, f.objects, f.cubes, f.tweens, f.poolKinds, f.pooledParked);
    // y is the lower edge of a row and grows upwards, so rows further down the panel have smaller
    // values.
    float y = h - pad - line;
    overlay.AddText({pad, y, w - 2 * pad, line}, figures, size, {0.5f, 1, 0.6f, 1}, TextAlignment::Left);
    y -= line * 0.4f;

    // The newest lines that fit, oldest of them at the top.
    const std::vector<RingBufferLogSink::Line> lines = ConsoleLog().Lines();
    // At 1080x1920 a row is 37.5 high and about 721 remain under the figures, so 19 rows fit. On a
    // tiny screen this can drop to zero or below; first then lies at or past the end and the loop
    // draws nothing.
    const int fit = std::min(kMaxLines, static_cast<int>((y - (h - panelH) - pad) / line));
    // With fewer lines than rows the difference is negative, and the clamp starts at the oldest
    // line.
    const int first = std::max(0, static_cast<int>(lines.size()) - fit);
    // One row per line: cut to what fits (about half an em per character) rather than wrap.
    const size_t fitChars = static_cast<size_t>(std::max(8.0f, (w - 2 * pad) / (size * 0.9f * 0.52f)));
    for (int i = first; i < static_cast<int>(lines.size()); ++i) {
        y -= line;
        const std::string& text = lines[static_cast<size_t>(i)].text;
        // The cut is 74 characters at 1080x1920; shorter lines pass whole.
        overlay.AddText({pad, y, w - 2 * pad, line}, text.substr(0, fitChars), size * 0.9f,
                        LevelColor(lines[static_cast<size_t>(i)].level), TextAlignment::Left);
    }
}

}  // namespace pm
