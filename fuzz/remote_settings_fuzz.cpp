// The remote settings file (remote_config.json) as the game reads it at start-up. Whatever the
// text, loading never throws or crashes, and every setting the game then holds lies inside its
// row's range: an integer, every list entry, every booster record's members.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "config/remote_config_manager.h"
#include "core/game_manager.h"
#include "fuzz_assets.h"
#include "platform/base/log.h"
#include "platform/services/remote_config_service.h"
#include "platform/world/game_object.h"
#include "platform/world/world.h"

namespace {

// Aborting makes the fuzzer keep the current input as a crash, so a broken rule leaves a case to
// replay; the text on stderr names the setting.
void Fail(const char* key, const char* what) {
    std::fprintf(stderr, "remote_settings_fuzz: \"%s\" %s\n", key, what);
    std::abort();
}

template <class List>
void CheckList(const char* key, const List* list, pm::RemoteRange range) {
    // No list means no entries to check, so null passes.
    if (!list) return;
    for (auto v : *list) {
        // The test is negated as a whole so that a NaN entry fails too: both comparisons are false
        // for NaN, and "v < min || v > max" would let it through.
        if (!(v >= range.min && v <= range.max)) Fail(key, "holds a list entry outside its range");
    }
}

}  // namespace

// libFuzzer calls this for each input. The service, world and components are built afresh every
// time, so one input's settings can't leak into the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initialiser runs once per process, so the sink is removed on the first input only.
    static const bool quiet = [] {
        pm::RemoveLogSink(&pm::TerminalLog());  // a warning per bad key is the expected answer
        return true;
    }();
    (void)quiet;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    pm::RemoteConfigService remote;
    remote.LoadFromText(input, "remote_config.json");
    pm::World world;
    world.GetServices().remoteConfig = &remote;
    pm::GameObject& object = world.CreateObject("GameManager");
    object.SetActive(false);
    auto& gm = object.AddComponent<pm::GameManager>();
    auto& config = object.AddComponent<pm::RemoteConfigManager>();
    gm.RemoteConfigManager = &config;
    config.AssetsDirectory = pm::fuzz::AssetsDirectory();
    config.Initialize(&gm);

    if (!(config.GetStartMoney() >= 0)) Fail("StartMoney", "is negative");
    if (!(config.GetNewMapUnlockPrice() >= 0)) Fail("NewMapUnlockPrice", "is negative");
    if (config.GetDefaultInterstitialTimer() < 0 || config.GetNoThanksTimer() < 0 ||
        config.GetFirstInterstitialTimer() < 0)
        Fail("an interstitial timer", "is negative");
    for (const pm::IncrementalKind& kind : pm::IncrementalKinds()) {
        // FindSetting's result is dereferenced unchecked, so a key listed in IncrementalKinds must
        // also be a known setting.
        if (kind.pricesKey)
            CheckList(kind.pricesKey, config.GetIncrementalPrices(kind.type),
                      pm::RemoteConfigManager::FindSetting(kind.pricesKey)->range);
        if (kind.valuesKey)
            CheckList(kind.valuesKey, config.GetIncrementalValues(kind.type),
                      pm::RemoteConfigManager::FindSetting(kind.valuesKey)->range);
    }
    for (int b = 0; b < static_cast<int>(pm::BoosterType::MAX); ++b) {
        const pm::BoosterRemoteProperties* record = config.GetBoosterRemoteProperties(static_cast<pm::BoosterType>(b));
        // Fail does not return, which is what lets the next lines use record without another
        // check.
        if (!record) Fail("a booster", "has no record");
        if (record->OutOfRangeMember()) Fail(record->OutOfRangeMember(), "of a booster is out of range");
        if (!record->IsUsable()) Fail("a booster", "is active without prices or offer levels");
    }
    // Detached while remote is still alive. Locals are destroyed in reverse order, so the world
    // goes first and its teardown finds no service.
    world.GetServices().remoteConfig = nullptr;
    return 0;
}
