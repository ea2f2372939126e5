#include "platform/services/audio.h"

#include <algorithm>

#include "platform/world/world.h"

namespace pm {

AudioService::AudioService(size_t recordCapacity) : mCapacity(std::max<size_t>(recordCapacity, 1)) {}

VoiceId AudioService::Play(std::string_view clip, float volume) {
    if (clip.empty()) return {};
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (++mNextVoice == 0) ++mNextVoice;  // 0 stays the null voice
    const VoiceId voice{mNextVoice};

    // Drop the oldest half at once so trimming stays cheap per call.
    if (mPlayed.size() >= mCapacity) {
        const size_t drop = std::max<size_t>(mCapacity / 2, 1);
        mPlayed.erase(mPlayed.begin(), mPlayed.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    mPlayed.push_back(PlayedClip{std::string(clip), volume, mClock ? mClock->unscaledTime : 0.0, voice, false});
    ++mTotalPlayed;

    StartVoice(voice, clip, volume);
    return voice;
}

void AudioService::Stop(VoiceId voice) {
    if (voice.IsNull()) return;
    // Recent voices are at the back; a voice that fell out of the record is simply not marked.
    for (auto it = mPlayed.rbegin(); it != mPlayed.rend(); ++it) {
        if (it->voice == voice) {
            it->cutOff = true;
            break;
        }
    }
    StopVoice(voice);
}

void AudioService::ClearRecord() {
    mPlayed.clear();
    mTotalPlayed = 0;
}

}  // namespace pm
