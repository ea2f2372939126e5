#include "app/web_host.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "app/ads_view.h"
#include "app/game_app.h"
#include "app/sim_actions.h"
#include "app/sim_player.h"
#include "app/sim_report.h"
#include "app/sim_script.h"
#include "app/windowed_ads.h"
#include "platform/base/json.h"
#include "platform/base/log.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/screen_overlay.h"
#include "platform/services/audio_web.h"
#include "platform/services/haptics_web.h"
#include "platform/services/storage_web.h"
#include "platform/services/window_web.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/game_object.h"
#include "upgrades/incremental_type.h"

namespace pm {

namespace {

constexpr const char* kDataDirectory = "/pixelmaw";  // persisted in IndexedDB
constexpr const char* kAssetsDirectory = "/assets";  // fetched with the page (pixelmaw.data)
constexpr const char* kCanvas = "#canvas";

// clang-format off
// The seed of the game's random source: ?seed=N in the page's address (tests), else the clock.
EM_JS(double, pm_page_seed, (), {
    var text = new URLSearchParams(location.search).get("seed");
    var seed = Number(text);
    return text && Number.isSafeInteger(seed) && seed >= 0 ? seed : Date.now() % 2147483648;
});

// Interstitial fill: ?ads=simulated in the page's address asks for it (tests, a designer's look);
// ?ads=no-fill or nothing leaves it off (0); 1 = simulated, -1 = any other value.
EM_JS(int, pm_page_ads, (), {
    var text = new URLSearchParams(location.search).get("ads");
    if (text === null || text === "no-fill") return 0;
    return text === "simulated" ? 1 : -1;
});

// The page's status line and its state: "loading" until the first frame, then "running",
// "stopped", or "failed" with a message.
EM_JS(void, pm_page_state, (const char* state, const char* message), {
    document.body.dataset.state = UTF8ToString(state);
    var status = document.getElementById("status");
    if (status && message) status.textContent = UTF8ToString(message);
});

EM_JS(void, pm_install_test_hook, (), {
    window.pixelmaw = {
        report: function() { return UTF8ToString(_pixelmaw_report()); },
        act: function(step) {
            var text = typeof step === "string" ? step : JSON.stringify(step);
            return JSON.parse(ccall("pixelmaw_act", "string", ["string"], [text]));
        },
        place: function(control) { return JSON.parse(ccall("pixelmaw_place", "string", ["string"], [control])); },
        timings: function() { return UTF8ToString(_pixelmaw_timings()); },
        saving: function() {
            var s = Module.pixelmawStorage;
            return !!(s && (s.busy || s.again));
        }
    };
});
// clang-format on

double NowMilliseconds() { return emscripten_get_now(); }  // since the page started loading

AdsFill PageAdsFill() {
    const int asked = pm_page_ads();
    if (asked < 0) LogWarning("web: the page's ads= is neither no-fill nor simulated; interstitials find no fill");
    return asked > 0 ? AdsFill::Simulated : AdsFill::NoFill;
}

// Where the time of the last frames went (CPU milliseconds on the page's thread).
class FrameTimes {
public:
    static constexpr size_t kFrames = 600;  // ten seconds at 60 frames a second

    void Add(double whole, double game, double render) {
        mWhole[mNext] = whole;
        mGame[mNext] = game;
        mRender[mNext] = render;
        mNext = (mNext + 1) % kFrames;
        mCount = std::min(mCount + 1, kFrames);
    }
    size_t Count() const { return mCount; }
    double MeanWhole() const { return Mean(mWhole); }
    double MeanGame() const { return Mean(mGame); }
    double MeanRender() const { return Mean(mRender); }
    double WorstWhole() const {
        return mCount ? *std::max_element(mWhole.begin(), mWhole.begin() + static_cast<std::ptrdiff_t>(mCount)) : 0;
    }

private:
    double Mean(const std::array<double, kFrames>& values) const {
        if (mCount == 0) return 0;
        double sum = 0;
        for (size_t i = 0; i < mCount; ++i) sum += values[i];
        return sum / static_cast<double>(mCount);
    }

    std::array<double, kFrames> mWhole{}, mGame{}, mRender{};
    size_t mNext = 0, mCount = 0;
};

class WebGame {
public:
    WebGame() : mSeed(static_cast<uint64_t>(pm_page_seed())) {}

    void Start() {
        StartBrowserStorage(kDataDirectory);
        pm_install_test_hook();
        emscripten_set_visibilitychange_callback(this, EM_FALSE, &WebGame::OnVisibilityChange);
        emscripten_set_main_loop_arg(&WebGame::TickThunk, this, 0, EM_FALSE);
    }

    std::string Report() const {
        if (!mApp || !mPlayer) return "{}";
        RunClock clock;
        clock.gameSeconds = mGameSeconds;
        clock.frames = mFrames;
        clock.bootFrames = mBootFrames;
        clock.wallSeconds = NowMilliseconds() / 1000.0;
        clock.seed = mSeed;
        return BuildRunReport(*mApp, *mPlayer, clock).dump();
    }

    std::string Act(const char* text) {
        auto answer = [](bool ok, const char* key, const std::string& why) {
            Json result = {{"ok", ok}};
            if (!why.empty()) result[key] = why;
            return result.dump();
        };
        if (!mApp || !mPlayer) return answer(false, "error", "the game is still loading");
        std::string problem;
        std::optional<Json> step = ParseJson(text ? text : "", &problem);
        if (!step || !step->is_object()) return answer(false, "error", "a step must be a JSON object");
        if (!step->contains("at")) (*step)["at"] = 0;  // the page acts at once
        ScriptLoadResult parsed = ParseScript(Json::array({*step}).dump());
        if (!parsed.Ok()) return answer(false, "error", parsed.error);
        const ScriptStep& s = parsed.steps.front();
        if (ActionResult acted = PlayerAction(*mApp, *mPlayer, s); acted.handled) {
            return answer(acted.refused.empty(), "refused", acted.refused);
        }
        if (s.action == "quit") {
            mApp->Quit();
            Stop("The game has quit.");
            return answer(true, "", "");
        }
        if (s.action == "stop") {
            // As when the system kills the app: nothing more is saved.
            Stop("The game was stopped.");
            return answer(true, "", "");
        }
        return answer(false, "refused", "the page reports through pixelmaw.report()");  // "report"
    }

    // Where a control is on the page, so a test can touch it as a finger would.
    std::string Place(const char* name) {
        if (!mApp || !mPlayer) return R"({"found":false,"error":"the game is still loading"})";
        const std::string control = name ? name : "";
        GameObject* element = nullptr;
        if (control == "play") {
            element = mPlayer->PlayControl();
        } else if (control == "merge") {
            element = mPlayer->MergeControl();
        } else if (control == "book") {
            element = mPlayer->BookPlayControl();
        } else if (auto type = IncrementalTypeFromName(control)) {
            element = mPlayer->UpgradeControl(*type);
        } else {
            return Json({{"found", false},
                         {"error", "no control named \"" + control + "\" (play, merge or an upgrade kind)"}})
                .dump();
        }
        const auto* rect = element ? element->GetComponent<RectTransform>() : nullptr;
        if (!rect) return R"({"found":false})";
        const UiRect pixels = rect->ScreenRect(mApp->Screen());
        const Vec2 centre = mCanvas.PixelsToPage(pixels.Center());
        const Vec2 corner = mCanvas.PixelsToPage({pixels.x, pixels.y + pixels.height});
        return Json({{"found", true},
                     {"x", centre.x},
                     {"y", centre.y},
                     {"left", corner.x},
                     {"top", corner.y},
                     {"width", (centre.x - corner.x) * 2},
                     {"height", (centre.y - corner.y) * 2},
                     {"pressable", mPlayer->CanPress(*element)}})
            .dump();
    }

    std::string Timings() const {
        Json t;
        t["first_frame_ms"] = mFirstFrameAt;  // from the start of the page's load
        t["game_scene_ms"] = mGameSceneAt;    // the boot bar is done: the main menu is up
        t["frames_timed"] = mTimes.Count();
        t["frame_ms"] = mTimes.MeanWhole();
        t["frame_worst_ms"] = mTimes.WorstWhole();
        t["game_ms"] = mTimes.MeanGame();
        t["render_ms"] = mTimes.MeanRender();
        t["frame_interval_ms"] = mIntervals.MeanWhole();
        t["draw_calls"] = mRenderer ? mRenderer->Stats().drawCalls : 0;
        t["mesh_instances"] = mRenderer ? mRenderer->Stats().meshInstances : 0;
        t["canvas"] = {mApp ? mApp->Screen().width : 0, mApp ? mApp->Screen().height : 0};
        t["audio_started"] = mAudio && mAudio->IsStarted();
        t["storage_persistent"] = IsBrowserStoragePersistent();
        return t.dump();
    }

private:
    // An exception escaping a frame would stop the browser's loop with no word: say what it was.
    static void TickThunk(void* self) {
        auto* game = static_cast<WebGame*>(self);
        try {
            game->Tick();
        } catch (const std::exception& e) {
            LogErrorF("web: the game stopped on an error: %s", e.what());
            game->Stop("The game stopped with an error. Reload the page to play again.");
        }
    }

    static EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
        auto* game = static_cast<WebGame*>(self);
        // Hidden pages may be closed or discarded without another word: keep what is pending.
        if (event->hidden && game->mApp && !game->mStopped) game->mApp->Store().FlushFinal();
        return EM_FALSE;
    }

    bool Boot() {
        if (!mCanvas.Open(kCanvas)) {
            LogErrorF("web: %s", mCanvas.LastError().c_str());
            pm_page_state("failed", "This browser cannot run the game: it has no WebGL2.");
            return false;
        }
        AppConfig config;
        config.dataDir = kDataDirectory;
        config.assetsDir = kAssetsDirectory;
        config.seed = mSeed;
        auto audio = std::make_unique<WebAudioService>();
        mAudio = audio.get();
        mApp = std::make_unique<GameApp>(config, std::move(audio), std::make_unique<WebHapticsService>());
        // No threads here: every flush is written before it returns, then handed to IndexedDB.
        mApp->Store().SetAfterWrite(&PersistBrowserStorage);
        PersistBrowserStorage();  // a store set aside at Open is kept aside in the database too
        mRenderer = std::make_unique<GlRenderer>();
        if (!mRenderer->Initialize(mApp->Config().assetsDir)) {
            pm_page_state("failed", "The game could not start its renderer on this browser.");
            return false;
        }
        UseWindowedAds(mApp->Ads(), PageAdsFill());
        mAdsView = std::make_unique<AdsView>(mApp->Ads());
        mPlayer = std::make_unique<SimPlayer>(*mApp);
        mCanvas.SetGestureHandler([this] { mAudio->Start(); });
        mLast = NowMilliseconds();
        return true;
    }

    void Stop(const char* message) {
        mStopped = true;
        mCanvas.SetInputTarget(nullptr);
        emscripten_cancel_main_loop();
        pm_page_state("stopped", message);
    }

    void Tick() {
        if (mStopped) return;
        if (!mApp) {
            if (!IsBrowserStorageReady()) return;  // the stored game is still being read in
            if (IsBrowserStorageInUseElsewhere()) {
                LogError("web: the game is already open in another tab of this browser");
                Stop("Pixel Maw is already open in another tab. Close that one, then reload this page.");
                return;
            }
            if (!Boot()) {
                Stop(nullptr);
                return;
            }
        }
        const double start = NowMilliseconds();
        const double seconds = std::max(0.0, (start - mLast) / 1000.0);
        if (mFrameCount > 0) mIntervals.Add(start - mLast, 0, 0);
        mLast = start;
        ScreenInfo& screen = mApp->Screen();
        mCanvas.DescribeScreen(screen);
        // Events that arrived since the last frame went where this decided a frame ago.
        if (mAdsView->IsOverlayUp()) mAdsView->HandleInput(mAdInput, screen);
        mAdInput.BeginFrame();
        mPlayer->BeforeFrame();
        const bool wasUp = mApp->IsGameSceneUp();
        mApp->Frame(static_cast<float>(seconds));
        const double gameEnd = NowMilliseconds();
        if (wasUp) {
            mGameSeconds += seconds;
            ++mFrames;
        } else {
            ++mBootFrames;
            if (mApp->IsGameSceneUp()) mGameSceneAt = gameEnd;
        }
        mAdsView->Fill(mOverlay, screen);
        mRenderer->Render(mApp->GetWorld(), screen, &mOverlay);
        const double end = NowMilliseconds();
        if (mFrameCount++ == 0) {
            mFirstFrameAt = end;
            pm_page_state("running", nullptr);
        }
        if (wasUp) mTimes.Add(end - start, gameEnd - start, end - gameEnd);
        mCanvas.SetInputTarget(mAdsView->IsOverlayUp() ? &mAdInput : &mApp->Input());
        if (mApp->GetWorld().GetServices().application.quitRequested) {
            mApp->Quit();
            Stop("The game has quit.");
        }
    }

    WebCanvas mCanvas;
    std::unique_ptr<GameApp> mApp;
    WebAudioService* mAudio = nullptr;  // owned by mApp
    std::unique_ptr<GlRenderer> mRenderer;
    std::unique_ptr<AdsView> mAdsView;
    std::unique_ptr<SimPlayer> mPlayer;  // the test hook's finger
    PointerInput mAdInput;               // the pointer goes to the advert while one is up
    ScreenOverlay mOverlay;
    uint64_t mSeed;
    bool mStopped = false;
    double mLast = 0;
    int64_t mFrameCount = 0;  // every frame drawn
    int64_t mBootFrames = 0;
    int64_t mFrames = 0;  // since the game scene came up
    double mGameSeconds = 0;
    double mFirstFrameAt = 0, mGameSceneAt = 0;
    FrameTimes mTimes, mIntervals;
};

WebGame* gGame = nullptr;  // lives as long as the page

}  // namespace

int RunWeb() {
    gGame = new WebGame();
    gGame->Start();
    return 0;
}

}  // namespace pm

// The test hook's entry points (window.pixelmaw). Each answer stays valid until the next call.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* pixelmaw_report() {
    static std::string text;
    text = pm::gGame ? pm::gGame->Report() : "{}";
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* pixelmaw_act(const char* step) {
    static std::string text;
    text = pm::gGame ? pm::gGame->Act(step) : R"({"ok":false,"error":"the game is not running"})";
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* pixelmaw_place(const char* control) {
    static std::string text;
    text = pm::gGame ? pm::gGame->Place(control) : R"({"found":false})";
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* pixelmaw_timings() {
    static std::string text;
    text = pm::gGame ? pm::gGame->Timings() : "{}";
    return text.c_str();
}
}
