/*
 * Synthesizes sounds from JSON recipes. fromJson checks the fields and flattens voices and tunes
 * into one list of timed voices, but computes no audio. The first call to samples() does the
 * mixing: render adds each voice to a shared mono buffer, which is then limited. Finished buffers
 * of clips with a path go into a process-wide pool, and one mutex guards both that pool and the
 * pointer that isMixed reads.
 */
#include "engine/audio/SoundClip.h"

#include <atomic>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>

namespace engine {

namespace {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// Times are in seconds and pitches in Hz. These initial values are what a voice gets for the
// fields its JSON leaves out.
struct VoiceData {
    Wave wave = Wave::Sine;
    double pitch = 440;
    double pitchEnd = -1;  // < 0: no sweep
    bool expSweep = true;
    double start = 0;
    double duration = 0.2;
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0;
    double release = 0.05;
    double volume = 1;
    double lowpass = 0;  // 0: none
    // Levels of the harmonics: entry h sounds at h + 1 times the pitch, so {1, 0.5} adds the
    // octave at half strength.
    std::vector<double> partials{1.0};
    double vibratoRate = 0, vibratoDepth = 0;
};

// A missing key counts as success and leaves `out` at its default. A bad value is reported and
// leaves it unchanged too. Both bounds are inclusive.
bool readNumber(const Json& j, const char* key, double& out, ReadContext& ctx, double lo, double hi) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    ScopedPath sp(ctx, key);
    if (!it->is_number()) { ctx.error("expected a number, got " + brief(*it)); return false; }
    double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) {
        ctx.error("out of range: " + brief(*it) + " (expected " + std::to_string(lo) + " to " + std::to_string(hi) + ")");
        return false;
    }
    out = v;
    return true;
}

bool readPitch(const Json& j, const char* key, double& out, ReadContext& ctx) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    ScopedPath sp(ctx, key);
    if (it->is_string()) {
        if (!noteFrequency(it->get<std::string>(), out)) { ctx.error("not a note name: " + brief(*it)); return false; }
        return true;
    }
    // Zero is refused, because an exponential sweep divides by the pitch. It also means that a
    // sweep can only be left off by omitting "pitchEnd", not by writing the -1 used inside.
    if (!it->is_number() || !(it->get<double>() > 0) || it->get<double>() > 20000) {
        ctx.error("expected a pitch in Hz (0 to 20000) or a note name like \"A4\", got " + brief(*it));
        return false;
    }
    out = it->get<double>();
    return true;
}

// Reads the voice fields present in `j` over `v` (so a tune's fields are the defaults of its notes).
void readVoiceFields(const Json& j, VoiceData& v, ReadContext& ctx) {
    if (auto it = j.find("wave"); it != j.end()) {
        ScopedPath sp(ctx, "wave");
        static const std::pair<const char*, Wave> names[] = {
            {"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square},
            {"saw", Wave::Saw},   {"noise", Wave::Noise}};
        bool found = false;
        if (it->is_string())
            for (auto& [n, w] : names)
                if (*it == n) { v.wave = w; found = true; }
        if (!found) ctx.error("expected one of sine, triangle, square, saw, noise; got " + brief(*it));
    }
    readPitch(j, "pitch", v.pitch, ctx);
    readPitch(j, "pitchEnd", v.pitchEnd, ctx);
    if (auto it = j.find("sweep"); it != j.end()) {
        ScopedPath sp(ctx, "sweep");
        if (*it == "exp") v.expSweep = true;
        else if (*it == "linear") v.expSweep = false;
        else ctx.error("expected \"exp\" or \"linear\", got " + brief(*it));
    }
    readNumber(j, "start", v.start, ctx, 0, SoundClip::kMaxSeconds);
    // The lower bound stays above zero because a sweep divides by the duration.
    readNumber(j, "duration", v.duration, ctx, 0.001, SoundClip::kMaxSeconds);
    readNumber(j, "attack", v.attack, ctx, 0, 10);
    readNumber(j, "decay", v.decay, ctx, 0, 10);
    readNumber(j, "sustain", v.sustain, ctx, 0, 1);
    readNumber(j, "release", v.release, ctx, 0, 10);
    readNumber(j, "volume", v.volume, ctx, 0, 4);
    readNumber(j, "lowpass", v.lowpass, ctx, 0, 20000);
    if (auto it = j.find("partials"); it != j.end()) {
        ScopedPath sp(ctx, "partials");
        if (!it->is_array() || it->empty() || it->size() > 16) {
            ctx.error("expected an array of 1 to 16 levels, got " + brief(*it));
        } else {
            // A given list replaces the inherited one as a whole instead of being merged with it.
            v.partials.clear();
            for (auto& p : *it) {
                if (!p.is_number() || p.get<double>() < 0 || p.get<double>() > 4) {
                    ctx.error("expected levels from 0 to 4, got " + brief(*it));
                    break;
                }
                v.partials.push_back(p.get<double>());
            }
        }
    }
    if (auto it = j.find("vibrato"); it != j.end()) {
        ScopedPath sp(ctx, "vibrato");
        if (!it->is_object()) ctx.error("expected {\"rate\": Hz, \"depth\": fraction}, got " + brief(*it));
        else {
            readNumber(*it, "rate", v.vibratoRate, ctx, 0, 50);
            // A depth of at most 0.5 keeps the frequency factor between 0.5 and 1.5, so vibrato
            // cannot turn the frequency negative.
            readNumber(*it, "depth", v.vibratoDepth, ctx, 0, 0.5);
        }
    }
}

// Computes the loudness factor at t seconds into the voice: a linear attack, a fall to the sustain
// level, and a release laid over both. Outside the voice's duration it is 0.
double envelope(const VoiceData& v, double t) {
    if (t < 0 || t >= v.duration) return 0;
    double level;
    if (v.attack > 0 && t < v.attack) {
        level = t / v.attack;
    } else {
        // The fall starts where the attack ends. With sustain 0 the level is down to exp(-4),
        // about 0.018, once `decay` seconds have passed.
        double since = t - v.attack;
        // An exponential fall towards the sustain level: how struck things fade.
        level = v.decay > 0 ? v.sustain + (1 - v.sustain) * std::exp(-4.0 * since / v.decay) : v.sustain;
    }
    // The release ends exactly at the duration instead of extending it. With a duration of 0.2 and
    // a release of 0.05 it starts at 0.15, and the factor at 0.175 is 0.5. If the release is
    // longer than the voice, the factor is below 1 from the start.
    double releaseAt = v.duration - v.release;
    if (v.release > 0 && t > releaseAt) level *= std::max(0.0, (v.duration - t) / v.release);
    return level;
}

// The phase counts whole cycles, not radians, and only its fraction matters. `noise` is the
// generator state, owned by the caller so that it carries on from sample to sample.
double waveAt(Wave w, double phase, uint32_t& noise) {
    double p = phase - std::floor(phase);  // 0..1
    switch (w) {
        case Wave::Sine: return std::sin(2 * M_PI * p);
        case Wave::Triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        case Wave::Square: return p < 0.5 ? 0.8 : -0.8;  // a little quieter: squares sound loud
        case Wave::Saw: return 2 * p - 1;
        case Wave::Noise:
            // Relies on unsigned wraparound. The upper 24 bits are then scaled to the range from
            // -1 to just under 1. The phase plays no part, so pitch does not change noise.
            noise = noise * 1664525u + 1013904223u;
            return static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
    }
    return 0;
}

// Adds one voice to the buffer without clearing it, which is how voices are mixed. A voice that
// starts past the end is skipped, and one that runs over it is cut.
void render(const VoiceData& v, std::vector<float>& out, int rate, uint32_t seed) {
    size_t first = static_cast<size_t>(v.start * rate);
    size_t count = static_cast<size_t>(v.duration * rate);
    if (first >= out.size()) return;
    count = std::min(count, out.size() - first);
    // Each partial accumulates its own phase. Working it out from the time and the current
    // frequency instead would make the wave jump during a sweep or vibrato.
    std::vector<double> phases(v.partials.size(), 0.0);
    uint32_t noise = seed;
    double lp = 0;
    // The share of the new sample taken by a one-pole low-pass filter. At 1 the signal passes
    // through unchanged.
    double alpha = v.lowpass > 0 ? 1 - std::exp(-2 * M_PI * v.lowpass / rate) : 1;
    double norm = 0;
    for (double p : v.partials) norm += p;
    // All levels may be zero; dividing by 1 then gives silence instead of NaN.
    if (norm <= 0) norm = 1;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / rate;
        double f = v.pitch;
        if (v.pitchEnd > 0) {
            // k is the fraction of the voice that has passed. Halfway from 440 to 880 the
            // exponential sweep is at about 622 Hz, an equal musical step from both ends, and the
            // linear one at 660.
            double k = t / v.duration;
            f = v.expSweep ? v.pitch * std::pow(v.pitchEnd / v.pitch, k) : v.pitch + (v.pitchEnd - v.pitch) * k;
        }
        if (v.vibratoRate > 0) f *= 1 + v.vibratoDepth * std::sin(2 * M_PI * v.vibratoRate * t);
        double s = 0;
        for (size_t h = 0; h < v.partials.size(); ++h) {
            if (v.partials[h] == 0) continue;
            s += v.partials[h] * waveAt(v.wave, phases[h], noise);
            phases[h] += f * static_cast<double>(h + 1) / rate;
            // Whole cycles carry no sound, so they are dropped before a large phase costs the
            // fraction its precision.
            if (phases[h] > 1e6) phases[h] -= std::floor(phases[h]);
        }
        s /= norm;
        lp += alpha * (s - lp);
        // The envelope comes after the filter, so the filter does not smear the attack and
        // release.
        out[first + i] += static_cast<float>(lp * envelope(v, t) * v.volume);
    }
}

uint32_t hashOf(const std::string& s, size_t salt) {
    // The voice's index is mixed in, so two noise voices of one clip start from different seeds.
    return static_cast<uint32_t>(std::hash<std::string>{}(s) ^ (salt * 0x9E3779B97F4A7C15ull)) | 1u;
}

// Counts the mixes really made; a buffer found in the pool does not add to it.
std::atomic<long>& mixes() {
    static std::atomic<long> n{0};
    return n;
}

// Mixed asset clips by path and data: a later engine in the same process (tests, a reloaded scene) reuses them.
std::mutex& poolMutex() {
    static std::mutex m;
    return m;
}
// Callers must hold poolMutex while they use the map. Nothing here removes entries, so a pooled
// buffer outlives its clip.
std::map<std::string, std::shared_ptr<const std::vector<float>>>& pool() {
    static std::map<std::string, std::shared_ptr<const std::vector<float>>> p;
    return p;
}

}  // namespace

// What fromJson leaves behind for samples() to mix. A voice's position is part of its noise seed,
// so reordering the list changes how noise sounds.
struct SoundRecipe {
    std::vector<VoiceData> voices;
    double master = 1;
    std::string seedName;  // the path: noise is seeded by it, so a clip sounds the same on every run
};

// Accepts a letter in either case, an optional # or b, an optional minus and a single octave
// digit. `hz` is written only on success.
bool noteFrequency(const std::string& name, double& hz) {
    if (name.size() < 2) return false;
    static const int steps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return false;
    int semis = steps[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') { ++semis; ++i; }
    else if (name[i] == 'b') { --semis; ++i; }
    // Catches names such as "C#" that end after the accidental, before the octave is read.
    if (i >= name.size()) return false;
    bool neg = false;
    if (name[i] == '-') { neg = true; ++i; }
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    int octave = (name[i] - '0') * (neg ? -1 : 1);
    // MIDI numbering, where C4 is 60 and A4 is 69. For "C5" this is (5 + 1) * 12 + 0 = 72, three
    // semitones above A4, or about 523.25 Hz.
    int midi = (octave + 1) * 12 + semis;
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

long SoundClip::mixCount() { return mixes().load(); }

// Only looks at the pointer, so asking does not start a mix.
bool SoundClip::isMixed() const {
    std::lock_guard<std::mutex> lock(poolMutex());
    return samples_ != nullptr;
}

const std::vector<float>& SoundClip::samples() const {
    // Threads that ask at the same time wait here until the first one has finished. The mutex is
    // taken only around the pool and the pointer, not during rendering, so other clips can mix
    // meanwhile.
    std::call_once(mixed_, [this] {
        std::shared_ptr<const std::vector<float>> found;
        if (!cacheKey_.empty()) {
            std::lock_guard<std::mutex> lock(poolMutex());
            if (auto it = pool().find(cacheKey_); it != pool().end()) found = it->second;
        }
        if (!found) {
            auto out = std::make_shared<std::vector<float>>(sampleCount_, 0.0f);
            if (recipe_) {
                for (size_t i = 0; i < recipe_->voices.size(); ++i)
                    render(recipe_->voices[i], *out, sampleRate, hashOf(recipe_->seedName, i));
                // A gentle limiter: loud chords round off instead of clipping.
                for (float& s : *out) s = static_cast<float>(std::tanh(s * recipe_->master));
            }
            ++mixes();
            found = std::move(out);
            if (!cacheKey_.empty()) {
                std::lock_guard<std::mutex> lock(poolMutex());
                // Two clips with the same key can both miss the pool and mix. emplace then keeps
                // the buffer that got there first, and the second clip goes on with its own.
                pool().emplace(cacheKey_, found);
            }
        }
        // The lock is needed because isMixed may read the pointer from another thread without
        // going through call_once.
        std::lock_guard<std::mutex> lock(poolMutex());
        samples_ = std::move(found);
    });
    return *samples_;
}

// Goes through samples(), so it mixes the clip if that has not happened yet. An empty clip gives
// 0.
float SoundClip::peak() const {
    float p = 0;
    for (float s : samples()) p = std::max(p, std::fabs(s));
    return p;
}

// Repeats each mono sample once per channel, interleaved, so two channels give s0 s0 s1 s1. A
// sample of 0.5 becomes 16384 and -1 becomes -32767. The channel count is forced into 1 to 8.
std::vector<int16_t> SoundClip::toPcm16(int channels) const {
    channels = std::clamp(channels, 1, 8);
    std::vector<int16_t> out;
    const std::vector<float>& mono = samples();
    out.reserve(mono.size() * static_cast<size_t>(channels));
    for (float s : mono) {
        auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        for (int c = 0; c < channels; ++c) out.push_back(v);
    }
    return out;
}

std::shared_ptr<SoundClip> SoundClip::loadAsset(const std::string& path, const Json& data, ReadContext& ctx) {
    return fromJson(data, ctx, path);
}

std::shared_ptr<SoundClip> SoundClip::fromJson(const Json& data, ReadContext& ctx, const std::string& path) {
    if (!data.is_object()) { ctx.error("expected a sound object, got " + brief(data)); return nullptr; }
    static const char* known[] = {"volume", "length", "voices", "tunes", "wave", "pitch", "pitchEnd", "sweep",
                                  "start", "duration", "attack", "decay", "sustain", "release", "lowpass",
                                  "partials", "vibrato", "comment"};
    // Unknown names are errors, so a misspelled field is reported instead of silently ignored.
    // This loop covers the top level only, not the fields inside voices and tunes.
    for (auto it = data.begin(); it != data.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) { ScopedPath sp(ctx, it.key()); ctx.error("unknown field"); }
    }
    double master = 1;
    double length = -1;
    readNumber(data, "volume", master, ctx, 0, 4);
    readNumber(data, "length", length, ctx, 0.001, kMaxSeconds);

    std::vector<VoiceData> voices;
    double tuneEnd = 0;  // a tune lasts to the end of its last beat, rests included
    if (auto it = data.find("voices"); it != data.end()) {
        ScopedPath sp(ctx, "voices");
        if (!it->is_array()) ctx.error("expected an array of voices");
        else
            for (size_t i = 0; i < it->size(); ++i) {
                ScopedPath si(ctx, "[" + std::to_string(i) + "]");
                if (!(*it)[i].is_object()) { ctx.error("expected a voice object"); continue; }
                VoiceData v;
                readVoiceFields((*it)[i], v, ctx);
                voices.push_back(v);
            }
    } else if (data.contains("pitch") || data.contains("wave")) {
        VoiceData v;
        readVoiceFields(data, v, ctx);
        voices.push_back(v);
    }
    if (auto it = data.find("tunes"); it != data.end()) {
        ScopedPath sp(ctx, "tunes");
        if (!it->is_array()) ctx.error("expected an array of tunes");
        else
            for (size_t i = 0; i < it->size(); ++i) {
                ScopedPath si(ctx, "[" + std::to_string(i) + "]");
                const Json& tune = (*it)[i];
                if (!tune.is_object()) { ctx.error("expected a tune object"); continue; }
                VoiceData base;
                readVoiceFields(tune, base, ctx);
                double bpm = 120;
                readNumber(tune, "bpm", bpm, ctx, 10, 600);
                double beat = 60.0 / bpm;
                // The running start time of the next note, in seconds. At 120 bpm a beat is 0.5 s,
                // so "C5:1", "-:0.5", "E5:2" puts C5 at 0 and E5 at 0.75, and the tune ends at
                // 1.75.
                double at = base.start;
                auto notes = tune.find("notes");
                ScopedPath sn(ctx, "notes");
                if (notes == tune.end() || !notes->is_array()) { ctx.error("expected an array of \"NOTE:BEATS\""); continue; }
                for (size_t n = 0; n < notes->size(); ++n) {
                    ScopedPath sj(ctx, "[" + std::to_string(n) + "]");
                    const Json& note = (*notes)[n];
                    std::string s = note.is_string() ? note.get<std::string>() : "";
                    size_t colon = s.find(':');
                    // Without a colon substr takes the whole string, and the note lasts one beat.
                    std::string name = s.substr(0, colon);
                    double beats = 1;
                    if (colon != std::string::npos) {
                        // stod throws when there is no number to read; -1 sends that case to the
                        // range error below.
                        try { beats = std::stod(s.substr(colon + 1)); } catch (...) { beats = -1; }
                    }
                    if (s.empty() || !(beats > 0) || beats > 64) { ctx.error("expected \"NOTE:BEATS\" like \"C5:1\" or \"-:0.5\", got " + brief(note)); continue; }
                    // A rest adds no voice but still moves the time on.
                    if (name != "-") {
                        VoiceData v = base;
                        if (!noteFrequency(name, v.pitch)) { ctx.error("not a note name: " + brief(note)); continue; }
                        v.start = at;
                        // A note sounds for its beats unless the tune gives every note a fixed duration.
                        if (!tune.contains("duration")) v.duration = beats * beat;
                        // A sweep keeps its ratio rather than its end pitch: a tune going from 440
                        // to 220 makes every note fall by an octave.
                        if (base.pitchEnd > 0) v.pitchEnd = v.pitch * base.pitchEnd / base.pitch;
                        voices.push_back(v);
                    }
                    at += beats * beat;
                }
                // Tunes play over one another, so the one that ends last counts.
                tuneEnd = std::max(tuneEnd, at);
            }
    }
    if (ctx.failed()) return nullptr;
    // A tune made only of rests also ends up here, because rests add no voices.
    if (voices.empty()) { ctx.error("a sound needs \"voices\", \"tunes\" or a voice's \"pitch\""); return nullptr; }

    auto clip = std::make_shared<SoundClip>();
    clip->path = path;
    double end = tuneEnd;
    for (auto& v : voices) end = std::max(end, v.start + v.duration);
    // An explicit length wins in both directions: it cuts off longer voices or pads the end with
    // silence.
    if (length > 0) end = length;
    end = std::min(end, kMaxSeconds);
    clip->sampleCount_ = static_cast<size_t>(end * clip->sampleRate);
    auto recipe = std::make_shared<SoundRecipe>();
    recipe->voices = std::move(voices);
    recipe->master = master;
    recipe->seedName = path;
    clip->recipe_ = std::move(recipe);
    // The data is part of the key, so the same path with changed content is mixed anew. Clips
    // without a path keep an empty key, which samples() takes as a sign to bypass the pool.
    if (!path.empty()) clip->cacheKey_ = path + '\n' + data.dump();
    return clip;
}

}  // namespace engine
