#pragma once
// A sound is data: voices (a waveform at a pitch that may sweep, shaped by an envelope) and tunes (notes in
// sequence), mixed into mono samples once, at load. assets/sounds/<path>.json:
//   {"volume": 0.8, "length": seconds (optional: pads or cuts; a loop's period),
//    "voices": [{"wave": "sine" | "triangle" | "square" | "saw" | "noise", "pitch": 440 | "A4",
//                "pitchEnd": 220 | "A3" (optional sweep target), "sweep": "exp" | "linear",
//                "start": 0, "duration": 0.2, "attack": 0.005, "decay": 0.1, "sustain": 0, "release": 0.05,
//                "volume": 1, "lowpass": Hz (optional), "partials": [1, 0.5] (optional overtone levels),
//                "vibrato": {"rate": Hz, "depth": fraction of pitch}}],
//    "tunes": [{"bpm": 110, "start": 0, "notes": ["C5:1", "E5:0.5", "-:1"], ...voice fields for every note}]}
// A voice's fields may also sit at the top level for a one-voice sound.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"

namespace engine {

struct SoundClip {
    static constexpr const char* kFolder = "sounds";
    static constexpr int kSampleRate = 44100;
    static constexpr double kMaxSeconds = 60;

    std::string path;
    int sampleRate = kSampleRate;
    std::vector<float> samples;  // mono, -1..1

    double length() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0; }
    float peak() const;
    // Interleaved 16-bit samples for `channels` channels at the clip's rate.
    std::vector<int16_t> toPcm16(int channels = 1) const;

    static std::shared_ptr<SoundClip> loadAsset(const std::string& path, const Json& data, ReadContext& ctx);
    // Builds a clip from inline data (tests, tools). Null with errors in `ctx` when the data is bad.
    static std::shared_ptr<SoundClip> fromJson(const Json& data, ReadContext& ctx, const std::string& path = {});
};

// A note name ("A4", "C#5", "Eb3") as a frequency in Hz; false when it is not one.
bool noteFrequency(const std::string& name, double& hz);

}  // namespace engine
