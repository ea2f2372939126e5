// JsonConverter: loads the player record once at start-up and writes it back after every change.
//
// The record lives here; PlayerManager reads and changes it by reference. The store is the
// world's KeyValueStore (prefs.json); without one the game still runs, keeping progress in
// memory only.
//
// A stored record that cannot be read is never thrown away: its text is kept in the same store
// under "PlayerData.corrupt" ("PlayerData.corrupt-2", -3 ... when an older copy is already there),
// one error line says so, and the game starts from the first-run record. Both land in the same
// atomic flush, so there is no moment at which the old text exists nowhere.
#pragma once

#include <filesystem>
#include <string>

#include "core/custom_behaviour.h"
#include "progress/player_data.h"

namespace pm {

class KeyValueStore;

class JsonConverter final : public CustomBehaviour {
    PM_COMPONENT(JsonConverter)
public:
    static constexpr const char* kCorruptRecordKey = "PlayerData.corrupt";

    // Where LoadResourcesTextFile looks; set by the scene (the assets directory).
    std::filesystem::path ResourcesDirectory;

    // Base start-up, then LoadPlayerData(). Remote values must already be read.
    void Initialize(GameManager* gameManager) override;

    // Reads "PlayerData": none stored -> the first-run record with the remote start money,
    // stored at once; unreadable -> kept aside (see above), then the same as none.
    void LoadPlayerData();

    // The whole record under "PlayerData", then a flush of the store to disk. While the store's
    // writer rests, this waits for it (KeyValueStore::SaveWhenFree): the record is laid out as it
    // is when the save runs, so a run of saves costs one layout.
    void SavePlayerData();

    // Text of a packaged resource (`file`, or `file` with ".txt" / ".json" added), "" when
    // there is none.
    std::string LoadResourcesTextFile(const std::string& file) const;

    PlayerData& GetPlayerData() { return mPlayerData; }
    const PlayerData& GetPlayerData() const { return mPlayerData; }

    // Key the last unreadable record was kept under, "" when the load found none.
    const std::string& CorruptRecordKey() const { return mCorruptRecordKey; }

protected:
    void OnDestroy() override;  // a save still waiting runs first

private:
    KeyValueStore* Store();
    void WritePlayerData();
    int StartMoney();
    std::string KeepUnreadableRecord(KeyValueStore& store, const std::string& text);

    PlayerData mPlayerData;
    std::string mSaveBuffer;  // the record's text, reused by every save
    std::string mCorruptRecordKey;
    bool mWarnedNoStore = false;
};

}  // namespace pm
