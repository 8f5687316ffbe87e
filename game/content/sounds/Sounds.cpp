#include "game/content/sounds/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/math/Mathf.h"

namespace kitefight::Sounds {

namespace {

constexpr int kRate = 44100;
constexpr float kTau = 2.f * engine::Mathf::PI;

// Frames in `seconds` of sound; a synthesiser and its clip's length both come from it.
size_t Frames(float seconds) { return static_cast<size_t>(seconds * kRate); }

// A clip whose samples `synthesise` makes (floats, clamped to full scale) the first time they are
// read: an effect nobody hears is never synthesised.
engine::AudioClip* Make(engine::AssetRegistry& registry, std::string_view name, float seconds,
                        std::vector<float> (*synthesise)()) {
    if (auto* existing = registry.Find<engine::AudioClip>(name)) return existing;
    auto& clip = registry.Create<engine::AudioClip>(std::string(name));
    clip.SetFloatSource(kRate, static_cast<int64_t>(Frames(seconds)), [synthesise] {
        std::vector<float> samples = synthesise();
        for (float& s : samples) s = engine::Mathf::Clamp(s, -1.f, 1.f);
        return samples;
    });
    return &clip;
}

// Deterministic noise in [-1, 1].
float Noise(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.f;
}

float Envelope(float t, float attack, float release, float length) {
    if (t < attack) return t / attack;
    if (t > length - release) return std::max(0.f, (length - t) / release);
    return 1.f;
}

// A plucked string (Karplus-Strong) added into `out` from sample `at`.
void Pluck(std::vector<float>& out, size_t at, float frequency, float gain, uint32_t seed) {
    const size_t period = static_cast<size_t>(static_cast<float>(kRate) / frequency);
    std::vector<float> ring(period);
    for (float& v : ring) v = Noise(seed);
    for (size_t i = 0; at + i < out.size() && i < static_cast<size_t>(kRate) * 2; ++i) {
        const size_t k = i % period;
        const float next = ring[(k + 1) % period];
        const float value = ring[k];
        ring[k] = 0.996f * 0.5f * (value + next);
        out[at + i] += value * gain;
    }
}

constexpr float kFightLoopSeconds = 4.f;
constexpr float kSnipSeconds = 0.9f;
constexpr float kDropSeconds = 1.4f;
constexpr float kClickSeconds = 0.06f;

std::vector<float> SynthesiseFightLoop() {
    std::vector<float> s(Frames(kFightLoopSeconds));
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float wobble = 1.f + 0.004f * std::sin(kTau * 3.f * t);
        // A low drone on two close notes so it beats, looped seamlessly (whole cycles in 4 s).
        s[i] = 0.16f * std::sin(kTau * 110.f * wobble * t) + 0.12f * std::sin(kTau * 111.f * t) +
               0.05f * std::sin(kTau * 220.f * t);
    }
    uint32_t seed = 11;
    for (int beat = 0; beat < 8; ++beat)
        Pluck(s, static_cast<size_t>(beat * kRate / 2), beat % 2 ? 196.f : 147.f, 0.35f, seed + beat);
    return s;
}

std::vector<float> SynthesiseSnip() {
    const float length = kSnipSeconds;
    std::vector<float> s(Frames(length));
    uint32_t seed = 5;
    float low = 0.f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float click = t < 0.02f ? Noise(seed) * (1.f - t / 0.02f) : 0.f;
        // A whoosh: filtered noise that swells and fades.
        low += 0.08f * (Noise(seed) - low);
        const float whoosh = low * 1.4f * std::sin(engine::Mathf::PI * std::min(1.f, t / length));
        s[i] = 0.8f * click + whoosh;
    }
    Pluck(s, 0, 660.f, 0.5f, 99);
    return s;
}

std::vector<float> SynthesiseDrop() {
    const float length = kDropSeconds;
    std::vector<float> s(Frames(length));
    float phase = 0.f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float frequency = 440.f * std::pow(0.25f, t / length);  // slides down two octaves
        phase += kTau * frequency / kRate;
        s[i] = 0.35f * std::sin(phase) * Envelope(t, 0.01f, 0.4f, length);
    }
    return s;
}

std::vector<float> SynthesiseClick() {
    std::vector<float> s(Frames(kClickSeconds));
    uint32_t seed = 3;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // A knock: a quickly damped 1.6 kHz tone with a breath of noise at its start.
        s[i] = 0.5f * std::sin(kTau * 1600.f * t) * std::exp(-t * 90.f) +
               (t < 0.004f ? 0.25f * Noise(seed) * (1.f - t / 0.004f) : 0.f);
    }
    return s;
}

// A sine table, so a long track synthesises quickly even in a debug build.
class SineTable {
public:
    SineTable() {
        for (size_t i = 0; i < kSize; ++i)
            _values[i] = std::sin(kTau * static_cast<float>(i) / static_cast<float>(kSize));
    }
    // sin(2 pi x) for a phase x in cycles.
    float operator()(double cycles) const {
        const double frac = cycles - std::floor(cycles);
        return _values[static_cast<size_t>(frac * kSize) & (kSize - 1)];
    }

private:
    static constexpr size_t kSize = 4096;
    float _values[kSize];
};

const SineTable& Sine() {
    static const SineTable table;
    return table;
}

// One note of a looping track: a few harmonics under a plucked envelope; a tail that runs past
// the end wraps to the start, so the loop is seamless.
struct ScoredNote {
    double start;
    double seconds;
    float frequency;
    float gain;
    const float* harmonics;  // three, in the track's style
    float decay;
};

// Adds `note`'s samples that fall on frames [from, from + out.size()) of a track of `length` frames.
// A note is shorter than the track, so it covers each frame at most once.
void AddNote(const ScoredNote& note, size_t length, size_t from, std::span<float> out) {
    const SineTable& sine = Sine();
    const size_t first = static_cast<size_t>(note.start * kRate) % length;
    const size_t count = std::min(static_cast<size_t>((note.seconds + 0.25) * kRate), length);
    const double step = static_cast<double>(note.frequency) / kRate;
    // Locals, so the stores into `out` need not reload them.
    const float h0 = note.harmonics[0], h1 = note.harmonics[1], h2 = note.harmonics[2];
    const float gain = note.gain, decay = note.decay;
    const double seconds = note.seconds;
    const size_t to = from + out.size();
    // The note's frames up to the end of the track, then those wrapped to its start.
    const size_t unwrapped = std::min(count, length - first);
    const struct {
        size_t begin, end;  // frames of the track
        size_t index;       // the note's frame at `begin`
    } parts[] = {{first, first + unwrapped, 0}, {0, count - unwrapped, unwrapped}};
    for (const auto& part : parts) {
        const size_t begin = std::max(part.begin, from);
        const size_t end = std::min(part.end, to);
        for (size_t frame = begin; frame < end; ++frame) {
            const size_t i = frame - part.begin + part.index;
            const float t = static_cast<float>(i) / kRate;
            const float attack = std::min(1.f, t / 0.008f);
            const float release =
                t > seconds ? std::max(0.f, 1.f - (t - static_cast<float>(seconds)) / 0.25f) : 1.f;
            const float envelope = attack * release * std::exp(-decay * t);
            const double phase = step * static_cast<double>(i);
            const float value = h0 * sine(phase) + h1 * sine(2.0 * phase) + h2 * sine(3.0 * phase);
            out[frame - from] += gain * envelope * value;
        }
    }
}

struct Style {
    float bpm;
    float root;      // frequency of the key's root
    int chords[8];   // scale degrees of the chord roots, two bars each
    int melody[32];  // pentatonic steps per half bar pair; -1 rests
    float melodyHarmonics[3];
    float bassHarmonics[3];
    float melodyDecay;
    int swing;  // 0 straight, 1 lilting long-short pairs
};

float Semitones(float root, int semitones) {
    return root * std::pow(2.f, static_cast<float>(semitones) / 12.f);
}

int Major(int degree) {
    static const int kSteps[] = {0, 2, 4, 5, 7, 9, 11};
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    return kSteps[((degree % 7) + 7) % 7] + 12 * octave;
}

int Pentatonic(int step) {
    static const int kSteps[] = {0, 2, 4, 7, 9};
    const int octave = step / 5;
    return kSteps[step % 5] + 12 * octave;
}

const Style& StyleOf(Track track) {
    static const Style kStyles[] = {
        // MenuTheme: G major, 96 bpm feel (notes every other beat), soft flute-like tone.
        {120.f,
         196.f,
         {0, 4, 5, 3, 0, 4, 3, 4},
         {4, 5, 7, 5, 4, 2, 4, -1, 2, 4, 5, 4, 2, 0, 2, -1, 4, 5, 7, 9, 7, 5, 4, -1, 5, 4, 2, 4, 2, 0, 0, -1},
         {1.f, 0.25f, 0.08f},
         {1.f, 0.4f, 0.1f},
         1.2f,
         0},
        // Gameplay: D major, every beat, brighter pluck.
        {120.f,
         146.83f,
         {0, 0, 5, 5, 3, 3, 4, 4},
         {7, 9, 10, 9,  7,  5, 7, 4, 5, 7, 5, 4, 2, 4, 2, 0,
          7, 9, 10, 12, 10, 9, 7, 5, 4, 5, 4, 2, 0, 2, 0, -1},
         {1.f, 0.5f, 0.3f},
         {1.f, 0.6f, 0.2f},
         3.f,
         0},
        // SummerBreeze: F major, lilting.
        {120.f,
         174.61f,
         {0, 3, 4, 0, 5, 3, 4, 4},
         {2, 4, 5, 4, 2, -1, 4, 5, 7, 5, 4, -1, 2, 0,  2, 4,
          5, 7, 9, 7, 5, -1, 4, 2, 4, 5, 4, 2,  0, -1, 0, -1},
         {1.f, 0.2f, 0.15f},
         {1.f, 0.3f, 0.05f},
         2.f,
         1},
        // KiteFestival: A major, bright and quick.
        {120.f,
         220.f,
         {0, 3, 4, 3, 0, 5, 3, 4},
         {5, 7, 9, 7,  5,  7,  9, 10, 9, 7, 5, 4, 5, 4, 2, 0,
          5, 7, 9, 10, 12, 10, 9, 7,  9, 7, 5, 4, 2, 4, 5, -1},
         {1.f, 0.6f, 0.4f},
         {1.f, 0.5f, 0.3f},
         4.f,
         0},
    };
    return kStyles[static_cast<int>(track)];
}

constexpr int kBeats = 64;

// The number of frames of a track: 64 beats.
size_t MusicFrames(const Style& style) {
    const double beat = 60.0 / style.bpm;
    return static_cast<size_t>(kBeats * beat * kRate);
}

// The notes of a track, in the order they are added into its samples (which the sums' rounding
// follows, so the order is part of the sound).
std::vector<ScoredNote> Compose(Track track) {
    const Style& style = StyleOf(track);
    const double beat = 60.0 / style.bpm;
    std::vector<ScoredNote> notes;
    const bool sparse = track == Track::MenuTheme;
    // Chords: two bars (8 beats) each; a bass note on every beat, a soft pad of root, third, fifth.
    for (int chord = 0; chord < 8; ++chord) {
        const int degree = style.chords[chord];
        for (int b = 0; b < 8; ++b) {
            const double at = (chord * 8 + b) * beat;
            const int bassStep = b % 2 == 0 ? Major(degree) - 12 : Major(degree + 4) - 12;
            notes.push_back({at, beat * 0.9, Semitones(style.root, bassStep), sparse ? 0.10f : 0.13f,
                             style.bassHarmonics, 2.5f});
        }
        for (int voice = 0; voice < 3; ++voice)
            notes.push_back({chord * 8 * beat, 8 * beat - 0.3,
                             Semitones(style.root, Major(degree + 2 * voice)), 0.035f, style.melodyHarmonics,
                             0.15f});
    }
    // Melody: 32 notes, two beats each (a lilting style splits each into long and short).
    for (int n = 0; n < 32; ++n) {
        const int step = style.melody[n];
        if (step < 0) continue;
        const double at = n * 2 * beat;
        const float frequency = Semitones(style.root * 2.f, Pentatonic(step));
        if (style.swing && n % 2 == 1) {
            notes.push_back({at, beat * 1.3, frequency, 0.16f, style.melodyHarmonics, style.melodyDecay});
            notes.push_back({at + beat * 1.33, beat * 0.6, Semitones(style.root * 2.f, Pentatonic(step + 1)),
                             0.12f, style.melodyHarmonics, style.melodyDecay});
        } else if (!sparse && n % 4 == 3) {
            notes.push_back({at, beat * 0.9, frequency, 0.16f, style.melodyHarmonics, style.melodyDecay});
            notes.push_back({at + beat, beat * 0.9, Semitones(style.root * 2.f, Pentatonic(step + 2)), 0.14f,
                             style.melodyHarmonics, style.melodyDecay});
        } else {
            notes.push_back({at, beat * 1.8, frequency, 0.17f, style.melodyHarmonics, style.melodyDecay});
        }
    }
    return notes;
}

// A track made a stretch at a time: its notes, and the level that keeps a little headroom under
// full scale, found once from the whole track. Any stretch comes out as it would from the whole.
class MusicStream final : public engine::AudioStream {
public:
    explicit MusicStream(Track track) : _notes(Compose(track)), _frames(MusicFrames(StyleOf(track))) {
        std::vector<float> chunk(kChunk);
        for (size_t at = 0; at < _frames; at += kChunk) {
            const std::span<float> part(chunk.data(), std::min(kChunk, _frames - at));
            Sum(at, part);
            for (float v : part) _peak = std::max(_peak, std::abs(v));
        }
    }

    size_t frames() const { return _frames; }

    void Read(int64_t from, std::span<float> out) const override {
        const auto at = static_cast<size_t>(std::max<int64_t>(from, 0));
        Sum(at, out);
        if (_peak > 0.8f)
            for (float& v : out) v *= 0.8f / _peak;
    }

private:
    static constexpr size_t kChunk = 16384;

    void Sum(size_t from, std::span<float> out) const {
        std::fill(out.begin(), out.end(), 0.f);
        if (from >= _frames) return;
        const std::span<float> inside = out.first(std::min(out.size(), _frames - from));
        for (const ScoredNote& note : _notes) AddNote(note, _frames, from, inside);
    }

    std::vector<ScoredNote> _notes;
    size_t _frames;
    float _peak = 0.f;
};

}  // namespace

engine::AudioClip* FightLoop(engine::AssetRegistry& registry, std::string_view name) {
    return Make(registry, name, kFightLoopSeconds, SynthesiseFightLoop);
}

engine::AudioClip* Snip(engine::AssetRegistry& registry, std::string_view name) {
    return Make(registry, name, kSnipSeconds, SynthesiseSnip);
}

engine::AudioClip* Drop(engine::AssetRegistry& registry, std::string_view name) {
    return Make(registry, name, kDropSeconds, SynthesiseDrop);
}

engine::AudioClip* Click(engine::AssetRegistry& registry, std::string_view name) {
    return Make(registry, name, kClickSeconds, SynthesiseClick);
}

engine::AudioClip* Music(engine::AssetRegistry& registry, std::string_view name, Track track) {
    if (auto* existing = registry.Find<engine::AudioClip>(name)) return existing;
    auto& clip = registry.Create<engine::AudioClip>(std::string(name));
    // Made a stretch at a time while it plays, so no copy of the whole track is ever held; its
    // level is found when it is first played: a track nobody plays (a headless run, the jukebox's
    // others) costs neither the time nor the memory.
    clip.SetInt16Stream(kRate, static_cast<int64_t>(MusicFrames(StyleOf(track))),
                        [track] { return std::make_shared<const MusicStream>(track); });
    return &clip;
}

}  // namespace kitefight::Sounds
