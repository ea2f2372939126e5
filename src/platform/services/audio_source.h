// AudioSource: one sound channel on a scene object.
//
//   AudioSource& channel = object.AddComponent<AudioSource>();
//   channel.clip = "click";
//   channel.Play();          // through the world's AudioService
//
// A source plays one clip at a time: Play starts its clip from the beginning and cuts off the
// one it was still playing. Without an audio service (or with an empty clip) it plays nothing.
// Sound does not depend on the object being active; the owner decides when to play.
#pragma once

#include <string>

#include "platform/services/audio.h"
#include "platform/world/component.h"

namespace pm {

class AudioSource final : public Component {
    PM_COMPONENT(AudioSource)
public:
    std::string clip;  // clip name; empty = none
    float volume = 1;  // 0..1

    AudioSource() = default;
    // A copy of a template starts silent: the original's voice is not its to cut off.
    AudioSource(const AudioSource& other) : Component(other), clip(other.clip), volume(other.volume) {}

    void Play();
    void Stop();

    // The voice of the latest Play; null before the first or after Stop.
    VoiceId Voice() const { return mVoice; }

private:
    AudioService* Service() const;

    VoiceId mVoice;
};

}  // namespace pm
