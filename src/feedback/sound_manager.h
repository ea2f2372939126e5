// SoundManager: short clips on three channels — button clicks, game-state jingles and player
// interaction — while sound is on. The switch is the player's choice from the settings panel,
// stored as "SoundState" (1 = on, anything else = off, on when absent).
//
//   GetGameManager()->SoundManager->PlayClickSound(ClickSounds::Click);
//
// Each channel is an AudioSource; its clips are indexed by the channel's enumeration. The
// scene assigns both. Playing a clip cuts off whatever its channel was still playing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/custom_behaviour.h"

namespace pm {

class AudioSource;

enum class ClickSounds : int32_t { Click = 0, Purchase = 1, Upgrade = 2, MAX = 3 };
enum class GameStateSounds : int32_t { Countdown = 0, ReadyGo = 1, LevelSuccess = 2, LevelFinish = 3, MAX = 4 };
enum class PlayerInteractionSounds : int32_t { Fail = 0, OnFire = 1, LevelWin = 2, MAX = 3 };

class SoundManager final : public CustomBehaviour {
    PM_COMPONENT(SoundManager)
public:
    // Channels and their clip names (see kBuiltInClipNames in platform/audio.h).
    AudioSource* ClickAudioSource = nullptr;
    std::array<std::string, static_cast<size_t>(ClickSounds::MAX)> ClickAudioClips;
    AudioSource* GameStateAudioSource = nullptr;
    std::array<std::string, static_cast<size_t>(GameStateSounds::MAX)> GameStateAudioClips;
    AudioSource* PlayerInteractionAudioSource = nullptr;
    std::array<std::string, static_cast<size_t>(PlayerInteractionSounds::MAX)> PlayerInteractionAudioClips;

    // The switch as last read or toggled; off until Initialize reads the store.
    bool IsSoundOn = false;

    // Start-up: base, then the stored switch.
    void Initialize(GameManager* gameManager) override;
    void InitializeSoundState();
    // Stores the switch as 1 / 0 and flushes the store.
    void SaveSoundChangeState();
    void ToggleSound();

    // With sound off these do nothing at all: the channel keeps its clip.
    void PlayClickSound(ClickSounds sound);
    void PlayGameStateSound(GameStateSounds sound);
    void PlayPlayerInteractionSound(PlayerInteractionSounds sound);

    void RemapReferences(const CloneMap& map) override;

private:
    void PlayOn(AudioSource* channel, const char* channelName, const std::string& clip);
};

}  // namespace pm
