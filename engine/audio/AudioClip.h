#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

// A sound held in memory: mono samples at a sample rate, either 32-bit floats in [-1, 1] or
// signed 16-bit integers. A clip may also be silent with only a length (generated content and
// tests that need a clip of a given duration without its samples).
class AudioClip : public Asset {
public:
    enum class Format { Float32, Int16 };

    static constexpr int kDefaultFrequency = 44100;

    AudioClip() = default;
    AudioClip(int frequency, std::vector<float> samples) { SetData(frequency, std::move(samples)); }
    AudioClip(int frequency, std::vector<int16_t> samples) { SetData(frequency, std::move(samples)); }

    void SetData(int frequency, std::vector<float> samples);
    void SetData(int frequency, std::vector<int16_t> samples);
    // A clip of `seconds` of silence that stores no samples.
    void SetSilence(float seconds, int frequency = kDefaultFrequency);

    int frequency() const { return _frequency; }
    int channels() const { return 1; }
    Format format() const { return _format; }
    // Number of sample frames (also for a silent clip, which stores none).
    int64_t samples() const { return _sampleCount; }
    // Duration in seconds.
    float length() const;

    // The stored samples; empty for a silent clip or for the other format.
    const std::vector<float>& floatData() const { return _float; }
    const std::vector<int16_t>& int16Data() const { return _int16; }

    // The clip as 16-bit samples, whatever its format (silence gives zeros).
    void CopyAsInt16(std::vector<int16_t>& out) const;
    // The clip as float samples, whatever its format.
    void CopyAsFloat(std::vector<float>& out) const;

private:
    int _frequency = kDefaultFrequency;
    Format _format = Format::Float32;
    int64_t _sampleCount = 0;
    std::vector<float> _float;
    std::vector<int16_t> _int16;
};

}  // namespace engine
