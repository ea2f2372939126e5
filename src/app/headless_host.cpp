#include "app/headless_host.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/game_app.h"
#include "app/sim_player.h"
#include "app/sim_script.h"
#include "boosters/booster_base.h"
#include "boosters/booster_manager.h"
#include "core/game_manager.h"
#include "holes/hole.h"
#include "holes/hole_manager.h"
#include "pixels/pixel_object_manager.h"
#include "platform/base/log.h"
#include "platform/physics/physics.h"
#include "platform/services/ads_service.h"
#include "platform/services/data_directory_lock.h"
#include "platform/services/file_system.h"
#include "platform/ui/text_label.h"
#include "progress/player_manager.h"
#include "ui/hud_panel.h"
#include "ui/incremental_panel.h"
#include "ui/incremental_ui.h"
#include "ui/message_broadcast_panel.h"
#include "ui/panels.h"
#include "ui/ui_manager.h"
#include "upgrades/incremental_manager.h"

namespace pm {

namespace {

using Json = nlohmann::ordered_json;

struct SimRun {
    const SimOptions& options;
    GameApp& app;
    SimPlayer player{app};
    int64_t frames = 0;  // after the boot
    int64_t bootFrames = 0;
    double gameSeconds = 0;  // simulated unscaled seconds since the game scene is up
    std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
};

std::string LabelText(const TextLabel* label) { return label ? label->Text() : std::string(); }

// What the interface shows right now, read from the live labels and buttons.
Json InterfaceLabels(UIManager& ui) {
    Json labels;
    if (auto* hud = static_cast<HudPanel*>(ui.GetPanel(Panels::Hud))) {
        labels["hud_coins"] = LabelText(hud->CoinCount);
        labels["hud_rate"] = LabelText(hud->TextShallowSpeed);
        labels["hud_level"] = LabelText(hud->LevelNumber);
    }
    if (auto* panel = static_cast<IncrementalPanel*>(ui.GetPanel(Panels::Incremental))) {
        labels["merge_price"] = LabelText(panel->MergeCostText);
        labels["merge_shown"] = panel->IsMergeButtonShown();
        Json upgrades = Json::object();
        for (const IncrementalUI* button : panel->IncrementalUIList) {
            if (!button) continue;
            upgrades[std::string(IncrementalTypeName(button->mIncrementalType))] = {
                {"level", LabelText(button->mLevelText)},
                {"price", LabelText(button->mMoneyText)},
                {"interactable", button->IsButtonInteractable()},
                {"rewarded", button->PurchaseType() == PurchaseTypes::Rewarded}};
        }
        labels["upgrades"] = upgrades;
    }
    if (auto* message = static_cast<MessageBroadcastPanel*>(ui.GetPanel(Panels::MessageBroadccast))) {
        labels["message"] = LabelText(message->TextMessage);  // the last broadcast, e.g. the booster wait
    }
    return labels;
}

const char* CurrentPanelName(const UIManager& ui) {
    for (size_t i = 0; i < ui.UIPanels.size(); ++i) {
        if (ui.UIPanels[i] && ui.UIPanels[i] == ui.CurrentUIPanel) return PanelsName(static_cast<Panels>(i));
    }
    return "";
}

// The report holds only what exists in this build; fields of later systems are absent.
Json BuildReport(const SimRun& run) {
    Json r;
    r["game_seconds"] = run.gameSeconds;
    r["frames"] = run.frames;
    r["wall_seconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - run.wallStart).count();
    r["seed"] = run.options.seed;
    r["boot_frames"] = run.bootFrames;
    if (GameManager* gm = run.app.Hub()) {
        if (PlayerManager* player = gm->PlayerManager) {
            r["coins"] = player->GetTotalCoinCount();
            r["total_earnings"] = player->GetTotalEarnings();
            r["total_spends"] = player->GetTotalSpends();
            r["galaxy"] = player->GetActiveGalaxyIndex();
            r["progress_count"] = player->GetHoleDataNumber();
            const PlayerIncrementalData& levels = player->GetPlayerIncrementalDatas();
            Json upgrades = Json::object();
            for (const IncrementalKind& kind : IncrementalKinds()) {
                if (kind.level) upgrades[kind.levelKey] = levels.*(kind.level);
            }
            r["upgrades"] = std::move(upgrades);
        }
        if (HoleManager* holes = gm->HoleManager) {
            Json levels = Json::array();
            for (const Hole* hole : holes->CurrentHoles) levels.push_back(hole->mLevel);
            r["holes"] = levels;
            r["money_per_second"] = holes->ShallowSpeedPerSecond();
            r["cubes_swallowed"] = holes->SwallowedPixelCount;
        }
        if (PixelObjectManager* objects = gm->PixelObjectManager) {
            r["pixel_objects_alive"] = objects->pixelObjects.size();
        }
        if (BoosterManager* boosters = gm->BoosterManager) {
            Json block = Json::object();
            for (int i = 0; i < static_cast<int>(BoosterType::MAX); ++i) {
                const auto type = static_cast<BoosterType>(i);
                const BoosterBase* booster = boosters->GetBooster(type);
                if (!booster) continue;
                block[std::string(BoosterTypeName(type))] = {
                    {"level", boosters->GetLevelOfBooster(type)},
                    {"running", booster->IsRunning()},
                    {"remaining", booster->RemainingSeconds()},
                    {"price", boosters->CurrentPrice(type)},
                    {"button_shown", run.player.ShownBoosterButton(type) != nullptr},
                    {"offer_open", run.player.OpenOffer(type) != nullptr}};
            }
            r["boosters"] = block;
        }
        // Cubes in play are the trigger bodies: in a picture or being pulled.
        r["cubes_alive"] = run.app.GetWorld().Physics().BodyCount();
        r["game_started"] = gm->isGameStarted;
        if (gm->UIManager) {
            r["labels"] = InterfaceLabels(*gm->UIManager);
            r["current_panel"] = CurrentPanelName(*gm->UIManager);
        }
    }
    r["time_scale"] = run.app.GetWorld().GetTime().timeScale;
    r["events_logged"] = run.app.Events().EventsLogged();
    return r;
}

// One row per game second: t,coins,money_per_second,holes,highest_hole_level,galaxy,cubes_swallowed.
void WriteCsvRow(std::FILE* csv, SimRun& run) {
    GameManager* gm = run.app.Hub();
    PlayerManager* player = gm ? gm->PlayerManager : nullptr;
    HoleManager* holes = gm ? gm->HoleManager : nullptr;
    const size_t holeCount = holes ? holes->CurrentHoles.size() : 0;
    std::fprintf(csv, "%lld,%d,%.3f,%zu,%d,%d,%lld\n", static_cast<long long>(run.frames / run.options.fps),
                 player ? player->GetTotalCoinCount() : 0, holes ? holes->ShallowSpeedPerSecond() : 0.0f, holeCount,
                 holeCount ? holes->GetHighestHoleLevel() : 0, player ? player->GetActiveGalaxyIndex() : 0,
                 holes ? static_cast<long long>(holes->SwallowedPixelCount) : 0LL);
}

bool WriteText(const std::string& file, const std::string& text) {
    if (file == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    return WriteFileAtomic(file, text);
}

bool WriteReport(const SimRun& run, const std::string& file) {
    if (file.empty()) return true;
    if (file == "-" && run.options.printEvents) {
        std::fprintf(stderr, "sim: a report to stdout is left out: with --events stdout carries the events only\n");
        return false;
    }
    if (WriteText(file, BuildReport(run).dump(2) + "\n")) return true;
    std::fprintf(stderr, "sim: could not write the report to %s\n", file.c_str());
    return false;
}

// Runs one script step. False when the run must end (quit).
bool RunStep(SimRun& run, const ScriptStep& step) {
    const std::string& a = step.action;
    if (a == "play") {
        if (!run.player.PressPlay()) LogInfoF("sim: step at %.2f s: the play button is not on screen", step.at);
    } else if (a == "tap") {
        run.player.Tap({step.args["x"].get<float>(), step.args["y"].get<float>()});
    } else if (a == "settings") {
        if (step.args.contains("sound")) run.player.SetSound(step.args["sound"].get<bool>());
        if (step.args.contains("vibration")) run.player.SetVibration(step.args["vibration"].get<bool>());
    } else if (a == "buy") {
        const std::string kind = step.args["kind"].get<std::string>();
        auto type = IncrementalTypeFromName(kind);
        if (!type || !run.player.Buy(*type)) {
            LogInfoF("sim: step at %.2f s: the \"%s\" button cannot be pressed now (%d coins on hand)", step.at,
                     kind.c_str(), run.player.Coins());
        }
    } else if (a == "merge") {
        if (!run.player.Merge()) LogInfoF("sim: step at %.2f s: the merge button cannot be pressed now", step.at);
    } else if (a == "booster" || a == "no_thanks") {
        const std::string name = step.args["type"].get<std::string>();
        std::optional<BoosterType> type = BoosterTypeFromName(name);
        const bool fromPanel = a == "no_thanks" || step.args["from"].get<std::string>() == "panel";
        const bool pressed =
            type && (a == "no_thanks" ? run.player.NoThanks(*type) : run.player.ClaimBooster(*type, fromPanel));
        if (!pressed) {
            LogInfoF("sim: step at %.2f s: the %s %s of \"%s\" is not on screen to be pressed", step.at,
                     fromPanel ? "offer's" : "HUD", a == "no_thanks" ? "no-thanks button" : "claim", name.c_str());
        }
    } else if (a == "ad_result") {
        RewardedAnswer answer;
        if (ParseRewardedAnswer(step.args["rewarded"].get<std::string>(), answer)) {
            run.app.Ads().SetRewardedAnswer(answer);
        }
    } else if (a == "report") {
        WriteReport(run, step.args["file"].get<std::string>());
    } else if (a == "quit") {
        return false;
    } else if (a == "stop") {
        // An abrupt end, as when the system kills the app: nothing more is saved or reported.
        // What the game saved before is on disk, as it would be on a device: the writer
        // finishes the save it was handed.
        run.app.Store().WaitForWrites();
        std::fflush(stdout);
        std::_Exit(kExitOk);
    } else {
        LogWarningF("sim: step at %.2f s: \"%s\" needs a part of the game this build does not have yet; skipped",
                    step.at, a.c_str());
    }
    return true;
}

}  // namespace

int RunHeadless(const SimOptions& options) {
    ScriptLoadResult script;
    if (!options.scriptFile.empty()) {
        auto text = ReadTextFile(options.scriptFile);
        if (!text) {
            std::fprintf(stderr, "--script: cannot read %s\n", options.scriptFile.c_str());
            return kExitUsage;
        }
        script = ParseScript(*text);
        if (!script.Ok()) {
            std::fprintf(stderr, "--script %s: %s\n", options.scriptFile.c_str(), script.error.c_str());
            return kExitUsage;
        }
    }

    if (options.printEvents && options.reportFile == "-") {
        std::fprintf(stderr,
                     "--report -: with --events standard output carries the events only; write the report to a file\n");
        return kExitUsage;
    }

    AppConfig config;
    config.dataDir = options.dataDir.empty() ? DefaultDataDirectory() : std::filesystem::path(options.dataDir);
    config.remoteConfig = options.remoteConfig;
    config.seed = options.seed;
    config.backgroundSaves = true;
    config.drawn = options.simulateVisuals;
    if (!options.remoteConfig.empty() && !FileExists(options.remoteConfig)) {
        std::fprintf(stderr, "--remote-config: no such file %s\n", options.remoteConfig.c_str());
        return kExitUsage;
    }
    if (!EnsureDirectory(config.dataDir)) {
        std::fprintf(stderr, "sim: cannot create the data directory %s\n", config.dataDir.string().c_str());
        return kExitFailure;
    }
    // Before anything reads or writes the directory.
    DataDirectoryLock lock;
    if (!lock.Acquire(config.dataDir)) {
        std::fprintf(stderr, "sim: %s\n", lock.Error().c_str());
        return kExitFailure;
    }

    GameApp app(config);
    if (options.printEvents) app.Events().SetEcho(stdout);  // each line as it is written
    SimRun run{options, app};
    const double frameSeconds = 1.0 / options.fps;

    // The boot screen runs first, at simulated speed; the clock of the run starts after it.
    const int64_t bootFrameLimit = static_cast<int64_t>(options.fps) * 60;
    int64_t bootFrames = 0;
    while (!app.IsGameSceneUp()) {
        if (bootFrames++ >= bootFrameLimit) {
            std::fprintf(stderr, "sim: the game scene did not come up within 60 simulated seconds of boot\n");
            return kExitFailure;
        }
        app.Frame(static_cast<float>(frameSeconds));
    }
    run.bootFrames = bootFrames;
    const auto totalFrames = static_cast<int64_t>(std::llround(options.seconds * options.fps));

    std::FILE* csv = nullptr;
    if (!options.csvFile.empty()) {
        csv = std::fopen(options.csvFile.c_str(), "w");
        if (!csv) {
            std::fprintf(stderr, "--csv: cannot write %s\n", options.csvFile.c_str());
            return kExitFailure;
        }
        std::fprintf(csv, "t,coins,money_per_second,holes,highest_hole_level,galaxy,cubes_swallowed\n");
    }

    GreedyBot bot(run.player);
    const bool useBot = options.bot == "greedy";
    if (useBot) run.player.PressPlay();
    // Taps land on the middle of the field at an even pace.
    const double tapInterval = options.tapsPerSecond > 0 ? 1.0 / options.tapsPerSecond : 0;
    double nextTap = tapInterval;

    size_t nextStep = 0;
    bool quit = false;
    while (!quit) {
        run.player.BeforeFrame();
        // Steps due at the current clock run before the frame, in script order.
        while (nextStep < script.steps.size() && script.steps[nextStep].at <= run.gameSeconds + 1e-9) {
            if (!RunStep(run, script.steps[nextStep++])) {
                quit = true;
                break;
            }
        }
        if (quit || run.frames >= totalFrames) break;
        if (tapInterval > 0 && run.gameSeconds + 1e-9 >= nextTap) {
            run.player.Tap({0.5f, 0.55f});
            nextTap += tapInterval;
        }
        app.Frame(static_cast<float>(frameSeconds));
        ++run.frames;
        run.gameSeconds = static_cast<double>(run.frames) / options.fps;
        if (useBot && run.frames % options.fps == 0) bot.Think(run.gameSeconds);
        if (csv && run.frames % options.fps == 0) WriteCsvRow(csv, run);
    }

    const bool saved = app.Quit();
    if (csv) std::fclose(csv);
    const bool reported = WriteReport(run, options.reportFile);
    return saved && reported ? kExitOk : kExitFailure;
}

}  // namespace pm
