// The browser's sound back end: Web Audio, one buffer per built-in clip (audio_clips.h) and a
// buffer source per voice.
//
// Browsers start sound only from a player's gesture, so the service stays silent (keeping its
// record) until the host calls Start() from inside the first touch or click; the clips are
// built then, at the audio context's rate. Where the browser has no Web Audio it logs one line
// and plays silently.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/audio.h"

namespace pm {

class WebAudioService final : public AudioService {
public:
    static constexpr int kMaxVoices = 8;  // the oldest voice gives way to a ninth

    // Inside a gesture handler: creates (or resumes) the audio context. True when it runs.
    bool Start();
    bool IsStarted() const { return mSampleRate > 0; }

protected:
    void StartVoice(VoiceId voice, std::string_view clip, float volume) override;
    void StopVoice(VoiceId voice) override;

private:
    int mSampleRate = 0;  // 0 until started
    bool mUnavailable = false;
    std::vector<std::string> mUnknownReported;  // each unknown clip name is logged once
};

}  // namespace pm
