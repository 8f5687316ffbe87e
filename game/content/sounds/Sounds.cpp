#include "game/content/sounds/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/math/Mathf.h"

namespace kitefight::Sounds {

namespace {

constexpr int kRate = 44100;
constexpr float kTau = 2.f * engine::Mathf::PI;

engine::AudioClip* Make(engine::AssetRegistry& registry, std::string_view name, std::vector<float> samples) {
    if (auto* existing = registry.Find<engine::AudioClip>(name)) return existing;
    auto& clip = registry.Create<engine::AudioClip>(std::string(name));
    for (float& s : samples) s = engine::Mathf::Clamp(s, -1.f, 1.f);
    clip.SetData(kRate, std::move(samples));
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

}  // namespace

engine::AudioClip* FightLoop(engine::AssetRegistry& registry, std::string_view name) {
    const float length = 4.f;
    std::vector<float> s(static_cast<size_t>(length * kRate));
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
    return Make(registry, name, std::move(s));
}

engine::AudioClip* Snip(engine::AssetRegistry& registry, std::string_view name) {
    const float length = 0.9f;
    std::vector<float> s(static_cast<size_t>(length * kRate));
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
    return Make(registry, name, std::move(s));
}

engine::AudioClip* Drop(engine::AssetRegistry& registry, std::string_view name) {
    const float length = 1.4f;
    std::vector<float> s(static_cast<size_t>(length * kRate));
    float phase = 0.f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float frequency = 440.f * std::pow(0.25f, t / length);  // slides down two octaves
        phase += kTau * frequency / kRate;
        s[i] = 0.35f * std::sin(phase) * Envelope(t, 0.01f, 0.4f, length);
    }
    return Make(registry, name, std::move(s));
}

engine::AudioClip* Tune(engine::AssetRegistry& registry, std::string_view name, int variant) {
    // A pentatonic melody over a drone, 16 beats at 100 bpm, looped.
    static const int kMelodies[2][16] = {{0, 2, 4, 7, 4, 2, 0, -1, 2, 4, 7, 9, 7, 4, 2, -1},
                                         {7, 4, 2, 0, 2, 4, 7, 9, 7, 4, 2, 4, 0, -1, 0, -1}};
    static const int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
    const float beat = 0.6f;
    const float length = 16 * beat;
    std::vector<float> s(static_cast<size_t>(length * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        s[i] = 0.05f * std::sin(kTau * 98.f * t) + 0.03f * std::sin(kTau * 147.f * t);
    }
    const int* melody = kMelodies[variant % 2];
    for (int n = 0; n < 16; ++n) {
        if (melody[n] < 0) continue;
        const int semitones = kScale[melody[n] % 10];
        const float frequency = 392.f * std::pow(2.f, static_cast<float>(semitones) / 12.f);
        Pluck(s, static_cast<size_t>(static_cast<float>(n) * beat * kRate), frequency, 0.3f, 17u + n);
    }
    return Make(registry, name, std::move(s));
}

}  // namespace kitefight::Sounds
