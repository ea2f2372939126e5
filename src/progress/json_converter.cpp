#include "progress/json_converter.h"

#include "config/remote_config_manager.h"
#include "core/constants.h"
#include "core/game_manager.h"
#include "platform/base/log.h"
#include "platform/services/file_system.h"
#include "platform/services/key_value_store.h"
#include "platform/world/world.h"

namespace pm {

namespace {
// Coins of a first run when no remote configuration is in the scene (its built-in default).
constexpr int kFallbackStartMoney = 100;
}  // namespace

void JsonConverter::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    LoadPlayerData();
}

KeyValueStore* JsonConverter::Store() {
    KeyValueStore* store = GetWorld().GetServices().store;
    if (!store && !mWarnedNoStore) {
        mWarnedNoStore = true;
        LogWarning("JsonConverter: no settings store; progress is kept in memory only");
    }
    return store;
}

int JsonConverter::StartMoney() {
    GameManager* hub = GetGameManager();
    if (hub && hub->RemoteConfigManager) return hub->RemoteConfigManager->GetStartMoney();
    return kFallbackStartMoney;
}

std::string JsonConverter::KeepUnreadableRecord(KeyValueStore& store, const std::string& text) {
    std::string key = kCorruptRecordKey;
    for (int n = 2; store.HasKey(key); ++n) key = std::string(kCorruptRecordKey) + "-" + std::to_string(n);
    store.SetString(key, text);
    return key;
}

void JsonConverter::LoadPlayerData() {
    mCorruptRecordKey.clear();
    KeyValueStore* store = Store();
    std::string text = store ? store->GetString(Constants::PLAYER_DATA) : std::string();
    std::string error;
    // The record is a text; any other value under its key (a number, a list, an object, a switch,
    // null: a hand edit or another program) is just as unreadable and is kept aside the same way.
    if (text.empty() && store && store->HasKey(Constants::PLAYER_DATA)) {
        const std::string json = store->GetJsonText(Constants::PLAYER_DATA);
        if (json != "\"\"") {
            text = json;
            error = "stored as the JSON value " + (json.size() > 40 ? json.substr(0, 40) + "..." : json) +
                    ", not as a text";
        }
    }

    if (!text.empty()) {
        std::optional<PlayerData> loaded = error.empty() ? ParsePlayerData(text, &error) : std::nullopt;
        if (loaded) {
            mPlayerData = std::move(*loaded);
            return;
        }
        mCorruptRecordKey = KeepUnreadableRecord(*store, text);
        LogErrorF(
            "JsonConverter: stored PlayerData is unreadable (%s); kept its text under \"%s\" "
            "and started a new record",
            error.c_str(), mCorruptRecordKey.c_str());
    }

    mPlayerData = MakeFirstRunPlayerData(StartMoney());
    SavePlayerData();
}

void JsonConverter::SavePlayerData() {
    KeyValueStore* store = Store();
    if (!store) return;
    // While the writer rests each save would only replace the text before it; the record is
    // laid out once the writer can take it (at the latest by the next frame after the rest).
    store->SaveWhenFree(this, [this] { WritePlayerData(); });
}

void JsonConverter::OnDestroy() {
    if (KeyValueStore* store = GetWorld().GetServices().store) store->RunWaitingSave(this);
}

void JsonConverter::WritePlayerData() {
    KeyValueStore* store = Store();
    if (!store) return;
    SerializePlayerData(mPlayerData, mSaveBuffer);
    store->SetString(Constants::PLAYER_DATA, mSaveBuffer);
    store->Flush();  // logs by itself when the file cannot be replaced
}

std::string JsonConverter::LoadResourcesTextFile(const std::string& file) const {
    for (const char* suffix : {"", ".txt", ".json"}) {
        if (std::optional<std::string> text = ReadTextFile(ResourcesDirectory / (file + suffix))) return *text;
    }
    return {};
}

}  // namespace pm
