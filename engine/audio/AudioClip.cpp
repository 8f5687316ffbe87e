#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
int SaneFrequency(int frequency) { return frequency > 0 ? frequency : AudioClip::kDefaultFrequency; }
}  // namespace

void AudioClip::SetData(int frequency, std::vector<float> samples) {
    _frequency = SaneFrequency(frequency);
    _format = Format::Float32;
    _int16.clear();
    _float = std::move(samples);
    _sampleCount = static_cast<int64_t>(_float.size());
}

void AudioClip::SetData(int frequency, std::vector<int16_t> samples) {
    _frequency = SaneFrequency(frequency);
    _format = Format::Int16;
    _float.clear();
    _int16 = std::move(samples);
    _sampleCount = static_cast<int64_t>(_int16.size());
}

void AudioClip::SetSilence(float seconds, int frequency) {
    _frequency = SaneFrequency(frequency);
    _format = Format::Float32;
    _float.clear();
    _int16.clear();
    const double frames = std::max(0.0, static_cast<double>(seconds)) * _frequency;
    _sampleCount = static_cast<int64_t>(std::llround(frames));
}

float AudioClip::length() const {
    return static_cast<float>(static_cast<double>(_sampleCount) / static_cast<double>(_frequency));
}

void AudioClip::CopyAsInt16(std::vector<int16_t>& out) const {
    out.assign(static_cast<size_t>(_sampleCount), 0);
    if (_format == Format::Int16) {
        std::copy(_int16.begin(), _int16.end(), out.begin());
        return;
    }
    for (size_t i = 0; i < _float.size(); ++i) {
        const float clamped = std::clamp(_float[i], -1.0f, 1.0f);
        out[i] = static_cast<int16_t>(std::lround(clamped * 32767.0f));
    }
}

void AudioClip::CopyAsFloat(std::vector<float>& out) const {
    out.assign(static_cast<size_t>(_sampleCount), 0.0f);
    if (_format == Format::Float32) {
        std::copy(_float.begin(), _float.end(), out.begin());
        return;
    }
    for (size_t i = 0; i < _int16.size(); ++i) out[i] = static_cast<float>(_int16[i]) / 32768.0f;
}

}  // namespace engine
