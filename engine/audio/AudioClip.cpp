/*
 * Holds a clip's samples as floats, 16-bit integers, a stream or a bare frame count, and makes
 * deferred ones on first read. Each setter calls Forget, then records rate, format and count, and
 * either stores samples or wraps a source in an AudioSampleJob. Readers that find the clip pending
 * call MakeSamples, which takes the job's result, drops the job and fills the mutable fields. The
 * job's mutex lets a worker run it at the same time; the clip's own fields have no lock.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

namespace engine {

namespace {
// Keeps the rate above zero, since length() divides by it.
int SaneFrequency(int frequency) { return frequency > 0 ? frequency : AudioClip::kDefaultFrequency; }

template <class T>
void Release(std::vector<T>& samples) {
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<T>().swap(samples);
}

// What a stream that could not be prepared plays.
class SilentStream final : public AudioStream {
public:
    void Read(int64_t /*from*/, std::span<float> out) const override {
        std::fill(out.begin(), out.end(), 0.f);
    }
};

// Frames read at a time when a whole streamed clip is read.
constexpr size_t kReadChunk = 16384;
}  // namespace

bool AudioSampleJob::TryRun() {
    {
        // Moving from Waiting to Running under the lock lets one caller through. The lock is
        // dropped before the source runs, so done() and a competing TryRun don't wait for it.
        std::lock_guard lock(_mutex);
        if (_state != State::Waiting) return false;
        _state = State::Running;
    }
    Samples made = _source();
    // The closure may hold state worth megabytes; it is not needed again.
    _source = nullptr;
    {
        std::lock_guard lock(_mutex);
        _result = std::move(made);
        _state = State::Done;
    }
    _finished.notify_all();
    return true;
}

AudioSampleJob::Samples AudioSampleJob::Take() {
    // The result is ignored on purpose: if another thread has claimed the job, the wait below
    // covers it; if this call ran it, the state is already Done.
    TryRun();
    std::unique_lock lock(_mutex);
    _finished.wait(lock, [this] { return _state == State::Done; });
    return std::move(_result);
}

bool AudioSampleJob::done() const {
    std::lock_guard lock(_mutex);
    return _state == State::Done;
}

AudioClip::AudioClip(const AudioClip& other) : Asset(other) { *this = other; }

uint64_t AudioClip::NextUid() {
    static std::atomic<uint64_t> next{1};
    // Relaxed order is enough, as the number only has to be unique and orders no other memory.
    return next.fetch_add(1, std::memory_order_relaxed);
}

AudioClip& AudioClip::operator=(const AudioClip& other) {
    if (this == &other) return *this;
    Asset::operator=(other);
    // Must come before the fields are copied, because it fills them in the original. The job
    // itself can't be shared: Take moves its result out, so it serves one clip.
    if (other.pending()) other.MakeSamples();
    _frequency = other._frequency;
    _format = other._format;
    _sampleCount = other._sampleCount;
    _streamed = other._streamed;
    _float = other._float;
    _int16 = other._int16;
    _stream = other._stream;
    _job.reset();
    // Counts on from this clip's own version, not the other's, so the change shows to whoever
    // remembers the old number.
    ++_version;
    return *this;
}

// Leaves rate, format and count for the caller to set. A worker still running the old job keeps it
// alive through its own shared pointer, and that result never reaches this clip.
void AudioClip::Forget() {
    ++_version;
    Release(_float);
    Release(_int16);
    _job.reset();
    _stream.reset();
    _streamed = false;
}

void AudioClip::SetData(int frequency, std::vector<float> samples) {
    Forget();
    _frequency = SaneFrequency(frequency);
    _format = Format::Float32;
    _float = std::move(samples);
    // Counted from the member, since the parameter has been moved from.
    _sampleCount = static_cast<int64_t>(_float.size());
}

void AudioClip::SetData(int frequency, std::vector<int16_t> samples) {
    Forget();
    _frequency = SaneFrequency(frequency);
    _format = Format::Int16;
    _int16 = std::move(samples);
    _sampleCount = static_cast<int64_t>(_int16.size());
}

void AudioClip::SetSilence(float seconds, int frequency) {
    Forget();
    _frequency = SaneFrequency(frequency);
    _format = Format::Float32;
    // Negative lengths become 0 frames; 0.5 s at 44100 gives 22050.
    const double frames = std::max(0.0, static_cast<double>(seconds)) * _frequency;
    _sampleCount = static_cast<int64_t>(std::llround(frames));
}

void AudioClip::SetFloatSource(int frequency, int64_t samples, FloatSource source) {
    assert(source && "a sample source is a callable");
    Forget();
    _frequency = SaneFrequency(frequency);
    _format = Format::Float32;
    _sampleCount = std::max<int64_t>(samples, 0);
    _job = std::make_shared<AudioSampleJob>([source = std::move(source)] {
        return AudioSampleJob::Samples{source(), {}};
    });
}

void AudioClip::SetInt16Source(int frequency, int64_t samples, Int16Source source) {
    assert(source && "a sample source is a callable");
    Forget();
    _frequency = SaneFrequency(frequency);
    _format = Format::Int16;
    _sampleCount = std::max<int64_t>(samples, 0);
    _job = std::make_shared<AudioSampleJob>([source = std::move(source)] {
        return AudioSampleJob::Samples{{}, source()};
    });
}

void AudioClip::SetInt16Stream(int frequency, int64_t samples, StreamSource prepare) {
    assert(prepare && "a stream source is a callable");
    Forget();
    _frequency = SaneFrequency(frequency);
    _format = Format::Int16;
    _sampleCount = std::max<int64_t>(samples, 0);
    // Set after Forget, which clears it; MakeSamples uses it to expect a stream instead of sample
    // vectors.
    _streamed = true;
    _job = std::make_shared<AudioSampleJob>([prepare = std::move(prepare)] {
        return AudioSampleJob::Samples{{}, {}, prepare()};
    });
}

int16_t AudioClip::ToInt16(float sample) {
    // Clamping first keeps the product within 16 bits: 1.5 gives 32767, -1 gives -32767, and 0.5
    // gives 16383.5, rounded to 16384.
    return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

void AudioClip::ReadStream(std::vector<int16_t>& out) const {
    out.assign(static_cast<size_t>(_sampleCount), 0);
    // 40000 frames are read as 16384, 16384 and 7232. An empty clip makes an empty chunk, but then
    // the loop never starts, so its zero step does no harm.
    std::vector<float> chunk(std::min(kReadChunk, out.size()));
    for (size_t at = 0; at < out.size(); at += chunk.size()) {
        const size_t count = std::min(chunk.size(), out.size() - at);
        const std::span<float> part(chunk.data(), count);
        _stream->Read(static_cast<int64_t>(at), part);
        for (size_t i = 0; i < count; ++i) out[at + i] = ToInt16(part[i]);
    }
}

// Needs a pending job, so callers check pending() first. May block while a worker finishes.
void AudioClip::MakeSamples() const {
    AudioSampleJob::Samples made = _job->Take();
    _job.reset();
    if (_streamed) {
        assert(made.stream && "a stream source makes a stream");
        _stream = made.stream ? std::move(made.stream) : std::make_shared<SilentStream>();
        return;
    }
    const auto expected = static_cast<size_t>(_sampleCount);
    std::vector<float> floats = std::move(made.floats);
    std::vector<int16_t> shorts = std::move(made.shorts);
    if (_format == Format::Float32) {
        assert(floats.size() == expected && "a sample source returns the clip's number of frames");
        // With assertions compiled out, a wrong count becomes silence of the declared length, so
        // the copies into buffers of _sampleCount frames stay in bounds.
        if (floats.size() != expected) floats.assign(expected, 0.0f);
        _float = std::move(floats);
    } else {
        assert(shorts.size() == expected && "a sample source returns the clip's number of frames");
        if (shorts.size() != expected) shorts.assign(expected, 0);
        _int16 = std::move(shorts);
    }
}

float AudioClip::length() const {
    // Divides as doubles because a float holds whole frame counts exactly only up to 16777216.
    return static_cast<float>(static_cast<double>(_sampleCount) / static_cast<double>(_frequency));
}

void AudioClip::CopyAsInt16(std::vector<int16_t>& out) const {
    if (pending()) MakeSamples();
    // Once int16Data has kept the whole stream, the stored samples are copied instead of being
    // read again.
    if (_stream && _int16.empty()) {
        ReadStream(out);
        return;
    }
    // A silent clip stores nothing, so the copying below adds nothing and these zeros are the
    // result.
    out.assign(static_cast<size_t>(_sampleCount), 0);
    if (_format == Format::Int16) {
        std::copy(_int16.begin(), _int16.end(), out.begin());
        return;
    }
    for (size_t i = 0; i < _float.size(); ++i) out[i] = ToInt16(_float[i]);
}

void AudioClip::CopyAsFloat(std::vector<float>& out) const {
    if (pending()) MakeSamples();
    out.assign(static_cast<size_t>(_sampleCount), 0.0f);
    if (_format == Format::Float32) {
        std::copy(_float.begin(), _float.end(), out.begin());
        return;
    }
    if (_stream && _int16.empty()) {
        // As the 16-bit samples it is played as, a stretch at a time.
        for (size_t at = 0; at < out.size(); at += kReadChunk) {
            const std::span<float> part(out.data() + at, std::min(kReadChunk, out.size() - at));
            _stream->Read(static_cast<int64_t>(at), part);
            for (float& v : part) v = static_cast<float>(ToInt16(v)) / 32768.0f;
        }
        return;
    }
    // Dividing by 32768 maps -32768 to exactly -1, while 32767 ends just below 1.
    for (size_t i = 0; i < _int16.size(); ++i) out[i] = static_cast<float>(_int16[i]) / 32768.0f;
}

}  // namespace engine
