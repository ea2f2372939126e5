/*
 * Holds the latest voice and looks up the world's audio service on each call; Play stops the old
 * voice before starting the next.
 */
#include "platform/services/audio_source.h"

#include "platform/world/world.h"

namespace pm {

AudioService* AudioSource::Service() const { return GetWorld().GetServices().audio; }

void AudioSource::Play() {
    AudioService* audio = Service();
    if (!audio) return;
    audio->Stop(mVoice);  // one clip per channel
    mVoice = audio->Play(clip, volume);
}

void AudioSource::Stop() {
    if (AudioService* audio = Service()) audio->Stop(mVoice);
    mVoice = {};
}

}  // namespace pm
