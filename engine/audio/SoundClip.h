#pragma once
// A sound is data: voices (a waveform at a pitch that may sweep, shaped by an envelope) and tunes (notes in
// sequence), read and checked at load, mixed into mono samples the first time they are asked for (once per
// process for an asset: silent audio never asks). assets/sounds/<path>.json:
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
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Assets.h"

namespace engine {

struct SoundRecipe;  // the checked voices of a clip, enough to mix it

struct SoundClip {
    static constexpr const char* kFolder = "sounds";
    static constexpr int kSampleRate = 44100;
    static constexpr double kMaxSeconds = 60;

    std::string path;
    int sampleRate = kSampleRate;

    // Known without mixing, so the books of silent audio never pay for synthesis.
    size_t sampleCount() const { return sampleCount_; }
    double length() const { return sampleRate > 0 ? static_cast<double>(sampleCount_) / sampleRate : 0; }
    // Mono, -1..1; mixed on the first call (thread-safe), shared by every clip of the same asset data.
    const std::vector<float>& samples() const;
    bool isMixed() const;
    float peak() const;
    // Interleaved 16-bit samples for `channels` channels at the clip's rate.
    std::vector<int16_t> toPcm16(int channels = 1) const;

    static std::shared_ptr<SoundClip> loadAsset(const std::string& path, const Json& data, ReadContext& ctx);
    // Builds a clip from inline data (tests, tools). Null with errors in `ctx` when the data is bad.
    static std::shared_ptr<SoundClip> fromJson(const Json& data, ReadContext& ctx, const std::string& path = {});
    // How many clips this process has mixed so far (benchmarks and tests watch it).
    static long mixCount();

private:
    size_t sampleCount_ = 0;
    std::shared_ptr<const SoundRecipe> recipe_;
    std::string cacheKey_;  // empty: not shared (inline data without a path)
    mutable std::once_flag mixed_;
    mutable std::shared_ptr<const std::vector<float>> samples_;
};

// A note name ("A4", "C#5", "Eb3") as a frequency in Hz; false when it is not one.
bool noteFrequency(const std::string& name, double& hz);

}  // namespace engine
