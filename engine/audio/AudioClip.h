#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

// The samples of a long clip, made a stretch at a time on request, so an output can play the clip
// from a few short buffers instead of holding all of it. Read is const and keeps no state between
// calls: any stretch may be read in any order, from any thread, and gives the same samples.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    // Writes frames [from, from + out.size()) of the clip, floats in [-1, 1]. The stretch lies within
    // the clip: a caller that loops wraps to frame 0 itself.
    virtual void Read(int64_t from, std::span<float> out) const = 0;
};

// The making of one clip's samples, shared by the clip that waits for them and an output that may
// make them ahead on a worker thread. Whoever claims the job first runs its source, once: a worker
// in the background, or the main thread when it reads the samples before any worker got to them.
// A source may thus run on any thread, and touches nothing but what it owns.
class AudioSampleJob {
public:
    // One of the three is filled, by the kind of clip.
    struct Samples {
        std::vector<float> floats;
        std::vector<int16_t> shorts;
        std::shared_ptr<const AudioStream> stream;
    };
    using Source = std::function<Samples()>;

    explicit AudioSampleJob(Source source) : _source(std::move(source)) {}
    AudioSampleJob(const AudioSampleJob&) = delete;
    AudioSampleJob& operator=(const AudioSampleJob&) = delete;

    // Runs the source here unless another thread has claimed it. True when this call ran it.
    bool TryRun();
    // The samples, made here when nobody has started them, else waited for. Call once.
    Samples Take();
    // True once the samples are made.
    bool done() const;

private:
    enum class State { Waiting, Running, Done };

    mutable std::mutex _mutex;
    std::condition_variable _finished;
    State _state = State::Waiting;
    Source _source;
    Samples _result;
};

// A sound held in memory: mono samples at a sample rate, either 32-bit floats in [-1, 1] or
// signed 16-bit integers. A clip may also be silent with only a length (generated content and
// tests that need a clip of a given duration without its samples).
//
// A clip may be made with a sample source instead of samples: its rate, format and number of
// frames (so its length) are known at once, but the samples are made the first time anything reads
// them (an output's upload, a conversion, a test). A sound that is never played costs neither the
// time to make it nor its memory; timing (a source's time, looping, fades) needs only the length.
// An output may have the samples made ahead on a worker (pendingJob); reading them then waits only
// if that worker is still at it. Sample access is for the main thread.
//
// A streamed clip (SetInt16Stream) is a long 16-bit clip whose samples an AudioStream makes a
// stretch at a time: an output plays it from a few short buffers, and nothing holds the whole clip.
// Its stream is prepared like a sample source, on first use (preparing may take a while: a track's
// level is found from all of it). The whole-clip readers work for it too, for tests and conversions.
class AudioClip : public Asset {
public:
    enum class Format { Float32, Int16 };

    using FloatSource = std::function<std::vector<float>()>;
    using Int16Source = std::function<std::vector<int16_t>()>;
    using StreamSource = std::function<std::shared_ptr<const AudioStream>()>;

    static constexpr int kDefaultFrequency = 44100;

    AudioClip() = default;
    AudioClip(int frequency, std::vector<float> samples) { SetData(frequency, std::move(samples)); }
    AudioClip(int frequency, std::vector<int16_t> samples) { SetData(frequency, std::move(samples)); }
    // A copy has its own samples (those of a pending original are made first) and its own uid.
    AudioClip(const AudioClip& other);
    AudioClip& operator=(const AudioClip& other);
    AudioClip(AudioClip&&) = default;
    AudioClip& operator=(AudioClip&&) = default;

    void SetData(int frequency, std::vector<float> samples);
    void SetData(int frequency, std::vector<int16_t> samples);
    // A clip of `seconds` of silence that stores no samples.
    void SetSilence(float seconds, int frequency = kDefaultFrequency);
    // `samples` frames at `frequency`, made by `source` on first read (on any thread; see
    // AudioSampleJob). The source must return exactly that many (fewer or more is a programmer
    // error; the clip then reads as silence).
    void SetFloatSource(int frequency, int64_t samples, FloatSource source);
    void SetInt16Source(int frequency, int64_t samples, Int16Source source);
    // `samples` frames at `frequency` read from the stream `prepare` makes on first use (on any
    // thread, as a sample source). Played as 16-bit samples.
    void SetInt16Stream(int frequency, int64_t samples, StreamSource prepare);

    // A float sample as the 16-bit one it is played as (clamped to full scale, rounded).
    static int16_t ToInt16(float sample);

    int frequency() const { return _frequency; }
    int channels() const { return 1; }
    Format format() const { return _format; }
    // Number of sample frames (also for a silent clip, which stores none, and a pending one).
    int64_t samples() const { return _sampleCount; }
    // Duration in seconds.
    float length() const;

    // Never reused, so an output's cache can tell a new clip from a freed one at the same address.
    uint64_t uid() const { return _uid; }
    // Changes whenever the clip is given other samples (data, silence or a source).
    uint32_t version() const { return _version; }

    // True while the samples are still to be made by the clip's source.
    bool pending() const { return _job != nullptr; }
    // The job making the samples, for an output that makes them ahead; null once they are made.
    std::shared_ptr<AudioSampleJob> pendingJob() const { return _job; }
    // True for a clip read from a stream.
    bool streamed() const { return _streamed; }
    // The stream of a streamed clip, prepared first when it is still to be made; null for others.
    std::shared_ptr<const AudioStream> stream() const {
        if (pending()) MakeSamples();
        return _stream;
    }

    // The stored samples; empty for a silent clip or for the other format. Both make the samples
    // first when they are still to be made; a streamed clip's are read whole and kept from then on.
    const std::vector<float>& floatData() const {
        if (pending()) MakeSamples();
        return _float;
    }
    const std::vector<int16_t>& int16Data() const {
        if (pending()) MakeSamples();
        if (_stream && _int16.empty()) ReadStream(_int16);
        return _int16;
    }

    // The clip as 16-bit samples, whatever its format (silence gives zeros).
    void CopyAsInt16(std::vector<int16_t>& out) const;
    // The clip as float samples, whatever its format.
    void CopyAsFloat(std::vector<float>& out) const;

private:
    int _frequency = kDefaultFrequency;
    uint64_t _uid = NextUid();
    uint32_t _version = 1;
    Format _format = Format::Float32;
    int64_t _sampleCount = 0;
    bool _streamed = false;
    // Made on first read when a source is pending, hence mutable behind the const readers.
    mutable std::vector<float> _float;
    mutable std::vector<int16_t> _int16;
    mutable std::shared_ptr<AudioSampleJob> _job;
    mutable std::shared_ptr<const AudioStream> _stream;
    void MakeSamples() const;
    void ReadStream(std::vector<int16_t>& out) const;
    void Forget();
    static uint64_t NextUid();
};

}  // namespace engine
