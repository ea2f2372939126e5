// A game scene holding the sound and vibration managers, started the way the hub starts them,
// over a real store in a private temporary data directory and the recording sound and haptics
// services.
//
//   FeedbackScene scene;            // store opened, nothing started
//   scene.StartUp();                // SoundManager, then VibrationsManager
//   scene.Advance(0.2);             // frames of game time
//   scene.haptics.Played()          // what the device was asked for
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "feedback/sound_manager.h"
#include "feedback/vibrations_manager.h"
#include "platform/services/audio.h"
#include "platform/services/audio_source.h"
#include "platform/services/file_system.h"
#include "platform/services/haptics.h"
#include "platform/services/key_value_store.h"
#include "platform/world/world.h"
#include "support/test_directory.h"

namespace pm::testing {

struct FeedbackScene {
    World world;
    std::filesystem::path dir;
    KeyValueStore store;
    AudioService audio;
    HapticsService haptics;
    GameManager* gm = nullptr;
    SoundManager* sound = nullptr;
    VibrationsManager* vibrations = nullptr;
    AudioSource* clickChannel = nullptr;
    AudioSource* gameStateChannel = nullptr;
    AudioSource* interactionChannel = nullptr;

    // `dataDir` empty: a fresh directory for this test (a second run passes the first's).
    explicit FeedbackScene(std::filesystem::path dataDir = {})
        : dir(dataDir.empty() ? FreshDirectory() : dataDir), mOwnsDir(dataDir.empty()) {
        store.Open(dir);
        Services& services = world.GetServices();
        services.store = &store;
        services.audio = &audio;
        services.haptics = &haptics;
        audio.SetClock(&world.GetTime());
        haptics.SetClock(&world.GetTime());

        GameObject& hub = world.CreateObject("GameManager");
        hub.SetActive(false);  // its own start-up must not run; the managers are started by hand
        gm = &hub.AddComponent<GameManager>();
        // The managers live on an active object so that their sequences (routines) run.
        GameObject& feedback = world.CreateObject("Feedback");
        gm->SoundManager = sound = &feedback.AddComponent<SoundManager>();
        gm->VibrationsManager = vibrations = &feedback.AddComponent<VibrationsManager>();
        sound->ClickAudioSource = clickChannel = &world.CreateObject("ClickAudio").AddComponent<AudioSource>();
        sound->GameStateAudioSource = gameStateChannel =
            &world.CreateObject("GameStateAudio").AddComponent<AudioSource>();
        sound->PlayerInteractionAudioSource = interactionChannel =
            &world.CreateObject("InteractionAudio").AddComponent<AudioSource>();
        sound->ClickAudioClips = {"click", "purchase", "upgrade"};
        sound->GameStateAudioClips = {"countdown", "ready-go", "level-success", "level-finish"};
        sound->PlayerInteractionAudioClips = {"fail", "on-fire", "level-win"};
    }
    ~FeedbackScene() {
        world.GetServices() = Services{};
        if (mOwnsDir) std::filesystem::remove_all(dir);
    }
    FeedbackScene(const FeedbackScene&) = delete;
    FeedbackScene& operator=(const FeedbackScene&) = delete;

    // The hub's order: sound at step 9, vibrations at step 12.
    void StartUp() {
        sound->Initialize(gm);
        vibrations->Initialize(gm);
    }

    // Stores integer settings before start-up, as an earlier run would have.
    void StoreInt(const char* key, int value) {
        store.SetInt(key, value);
        ASSERT_TRUE(store.Flush());
    }

    // Frames of `seconds` real time in total (game time follows the time scale).
    void Advance(double seconds, float frame = 1.0f / 60.0f) {
        for (double left = seconds; left > 1e-9; left -= frame) {
            world.Step(static_cast<float>(left < frame ? left : frame));
        }
    }

    // Names in the haptics record, oldest first.
    std::vector<std::string> HapticNames() const {
        std::vector<std::string> names;
        for (const HapticRecord& r : haptics.Played()) names.emplace_back(r.name);
        return names;
    }

    // prefs.json as another reader sees it.
    nlohmann::json StoredFile() const {
        auto text = ReadTextFile(dir / KeyValueStore::kFileName);
        return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    }

private:
    static std::filesystem::path FreshDirectory() {
        auto dir = TestDirectoryPath("feedback");
        std::filesystem::remove_all(dir);
        return dir;
    }

    bool mOwnsDir;
};

}  // namespace pm::testing
