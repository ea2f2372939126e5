/*
 * Plays one of a channel's clips when the sound switch allows it. A request passes the switch
 * first, then ClipAt turns the enumeration value into a clip name, and PlayOn hands that name to
 * the channel's audio source. The switch is read from the settings store during Initialize and
 * written back on each toggle.
 */
#include "feedback/sound_manager.h"

#include "core/constants.h"
#include "platform/base/log.h"
#include "platform/services/audio_source.h"
#include "platform/services/key_value_store.h"
#include "platform/world/clone_map.h"
#include "platform/world/world.h"

namespace pm {

namespace {

template <class Enum, size_t N>
const std::string* ClipAt(const std::array<std::string, N>& clips, Enum sound) {
    // The cast to an unsigned type turns a negative value into a huge index, so the single bound
    // check refuses it along with MAX and anything above.
    const auto index = static_cast<size_t>(sound);
    return index < N ? &clips[index] : nullptr;
}

}  // namespace

void SoundManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    InitializeSoundState();
}

void SoundManager::InitializeSoundState() {
    // Only a stored 1 means on; no store at all behaves like a first run.
    const KeyValueStore* store = GetWorld().GetServices().store;
    IsSoundOn = (store ? store->GetInt(Constants::SOUND_STATE, 1) : 1) == 1;
}

void SoundManager::SaveSoundChangeState() {
    KeyValueStore* store = GetWorld().GetServices().store;
    // Without a store the new switch value still holds for the running session, because
    // ToggleSound has already changed it.
    if (!store) {
        LogWarning("SoundManager: no settings store; the sound switch is not kept");
        return;
    }
    store->SetInt(Constants::SOUND_STATE, IsSoundOn ? 1 : 0);
    store->Flush();
}

void SoundManager::ToggleSound() {
    // Flip before saving: SaveSoundChangeState writes whatever IsSoundOn holds at that moment.
    IsSoundOn = !IsSoundOn;
    SaveSoundChangeState();
}

void SoundManager::PlayClickSound(ClickSounds sound) {
    if (!IsSoundOn) return;
    if (const std::string* clip = ClipAt(ClickAudioClips, sound)) PlayOn(ClickAudioSource, "click", *clip);
}

void SoundManager::PlayGameStateSound(GameStateSounds sound) {
    if (!IsSoundOn) return;
    if (const std::string* clip = ClipAt(GameStateAudioClips, sound)) PlayOn(GameStateAudioSource, "game-state", *clip);
}

void SoundManager::PlayPlayerInteractionSound(PlayerInteractionSounds sound) {
    if (!IsSoundOn) return;
    if (const std::string* clip = ClipAt(PlayerInteractionAudioClips, sound)) {
        PlayOn(PlayerInteractionAudioSource, "player-interaction", *clip);
    }
}

void SoundManager::PlayOn(AudioSource* channel, const char* channelName, const std::string& clip) {
    if (!channel) {
        LogWarningF("SoundManager: the %s channel has no audio source in the scene", channelName);
        return;
    }
    // The clip must be set first, since Play takes no argument and works from the source's own
    // state.
    channel->clip = clip;
    channel->Play();
}

void SoundManager::RemapReferences(const CloneMap& map) {
    map.Remap(ClickAudioSource);
    map.Remap(GameStateAudioSource);
    map.Remap(PlayerInteractionAudioSource);
}

}  // namespace pm
