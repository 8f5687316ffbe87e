#include "engine/backends/openal/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#ifndef __EMSCRIPTEN__
#include <AL/efx.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"

namespace engine::openal {

namespace {

constexpr float kHalfPi = 1.57079632679f;
constexpr float kMinPitch = 0.01f;  // OpenAL takes no pitch of 0; a held sound is paused instead

// A streamed clip plays from this many buffers of this many frames: at 44.1 kHz about 1.5 s queued
// ahead, so a frame that takes long (a scene being built) does not run the queue dry, in 64 KiB.
constexpr int kStreamBuffers = 4;
constexpr int kStreamFrames = 16384;
// Streams whose next stretch the worker may be reading at once.
constexpr size_t kMaxStretchesAhead = 16;

// Where a stream reads next.
struct StreamCursor {
    int64_t next = 0;    // the clip's frame
    bool ended = false;  // a clip that does not loop has been read to its end
};

// Reads the stretch of a clip of `frames` frames from `at` into `out` (kStreamFrames floats),
// wrapping to its start when it loops, and moves `at` past it. Returns the frames read.
int64_t ReadStretch(const AudioStream& clip, int64_t frames, bool loop, StreamCursor& at, float* out) {
    if (frames <= 0) at.ended = true;
    int64_t filled = 0;
    while (filled < kStreamFrames && !at.ended) {
        const int64_t count = std::min<int64_t>(kStreamFrames - filled, frames - at.next);
        clip.Read(at.next, std::span<float>(out + filled, static_cast<size_t>(count)));
        filled += count;
        at.next += count;
        if (at.next < frames) continue;
        at.next = 0;
        if (!loop) at.ended = true;
    }
    return filled;
}

// OpenAL's frame is right-handed: the engine's z forward is OpenAL's -z.
Vector3 ToAl(Vector3 v) { return Vector3{v.x, v.y, -v.z}; }

void SetVector(ALuint source, ALenum parameter, Vector3 v) { alSource3f(source, parameter, v.x, v.y, v.z); }

}  // namespace

struct OpenAlOutput::Impl {
    // A streamed clip's playback: its buffers, refilled with the clip's next stretch as the source
    // plays them, in the order they are queued.
    // The stretch after the one last queued, read on the worker while the source plays, so a refill
    // on the main thread only uploads it. The main thread sets what to read and hands it over
    // (Reading); the worker reads and hands it back (Ready).
    struct Stretch {
        enum State { Idle, Reading, Ready };
        std::atomic<int> state{Idle};
        std::shared_ptr<const AudioStream> clip;
        int64_t frames = 0;
        bool loop = false;
        StreamCursor from;   // where it starts
        StreamCursor after;  // where the one after it starts
        int64_t filled = 0;
        std::vector<float> floats = std::vector<float>(kStreamFrames);
    };
    struct Stream {
        std::shared_ptr<const AudioStream> clip;
        int64_t frames = 0;
        int frequency = 0;
        bool loop = false;
        StreamCursor at;  // where the next buffer starts
        std::shared_ptr<Stretch> ahead;
        struct Queued {
            ALuint buffer = 0;
            int64_t from = 0;  // the clip's frame the buffer starts at
        };
        std::array<Queued, kStreamBuffers> queue{};  // a ring, in playing order
        int head = 0;
        int queued = 0;
        std::vector<ALuint> spare;  // buffers not in the queue
        std::vector<float> floats;
        std::vector<int16_t> shorts;
    };
    struct Voice {
        ALuint source = 0;
        Vector3 lastPosition{};
        bool hasLastPosition = false;
        bool started = false;  // alSourcePlay has been called (a voice may start paused)
        bool waiting = false;  // no buffer yet: its clip's samples are still being made
        float startTime = 0.0f;
        std::unique_ptr<Stream> stream;  // for a streamed clip
    };
    struct Buffer {
        ALuint buffer = 0;
        uint64_t uid = 0;
        uint32_t version = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int frequency = 0;
    std::string name;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice = nullptr;
    bool perSourceDistanceModel = false;
    bool spatializeControl = false;
    bool floatBuffers = false;
    bool suspended = false;
    bool warnedNoSource = false;
    float frameSeconds = 0.0f;
    Vector3 listenerPosition{};
    bool hasListenerPosition = false;

    std::unordered_map<AudioVoiceId, Voice> voices;
    std::unordered_map<const AudioClip*, Buffer> buffers;
    std::vector<ALuint> freeSources;
    std::vector<ALuint> orphanBuffers;  // replaced while a source may still hold them
    std::vector<int16_t> scratch16;
    std::vector<float> scratchFloat;
    std::vector<ALuint> suspendedSources;

    // Makes the samples of clips started before they were made, so starting a sound never waits
    // for its synthesis: the voice starts, in step with the model, on the first update after.
    // Started with the first such clip.
    std::mutex makerMutex;
    std::condition_variable makerWake;
    std::deque<std::shared_ptr<AudioSampleJob>> makerQueue;
    // Stretches of streams to read ahead; room is kept, so asking for one does not allocate.
    std::vector<std::shared_ptr<Stretch>> stretchQueue;
    bool makerStopping = false;
    std::thread maker;

    ~Impl() {
        if (maker.joinable()) {
            // Jobs nobody started stay with their clips; one under way is finished.
            {
                std::lock_guard lock(makerMutex);
                makerQueue.clear();
                stretchQueue.clear();
                makerStopping = true;
            }
            makerWake.notify_all();
            maker.join();
        }
        if (!context) {
            if (device) alcCloseDevice(device);
            return;
        }
        Use();
        for (auto& [id, voice] : voices) {
            alSourceStop(voice.source);
            alSourcei(voice.source, AL_BUFFER, 0);
            EndStream(voice);
            alDeleteSources(1, &voice.source);
        }
        if (!freeSources.empty())
            alDeleteSources(static_cast<ALsizei>(freeSources.size()), freeSources.data());
        for (auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer.buffer);
        if (!orphanBuffers.empty())
            alDeleteBuffers(static_cast<ALsizei>(orphanBuffers.size()), orphanBuffers.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
    }

    void Use() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    bool FinishOpening(std::string& error) {
        if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
            error = "no OpenAL context could be made";
            return false;
        }
        ALCint rate = 0;
        alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
        frequency = rate;
        if (const ALCchar* deviceName = alcGetString(device, ALC_DEVICE_SPECIFIER)) name = deviceName;
        if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
            pauseDevice =
                reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
            resumeDevice =
                reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device, "alcDeviceResumeSOFT"));
        }
        perSourceDistanceModel = alIsExtensionPresent("AL_EXT_source_distance_model");
        if (perSourceDistanceModel) alEnable(AL_SOURCE_DISTANCE_MODEL);
        spatializeControl = alIsExtensionPresent("AL_SOFT_source_spatialize");
        floatBuffers = alIsExtensionPresent("AL_EXT_FLOAT32");
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        alListenerf(AL_GAIN, 1.0f);
        return true;
    }

    static bool Made(const AudioClip& clip) {
        const std::shared_ptr<AudioSampleJob> job = clip.pendingJob();
        return !job || job->done();
    }

    void MakeAhead(std::shared_ptr<AudioSampleJob> job) {
#ifdef __EMSCRIPTEN__
        // The page has no threads: the samples are made at once.
        job->TryRun();
        return;
#endif
        StartMaker();
        {
            std::lock_guard lock(makerMutex);
            makerQueue.push_back(std::move(job));
        }
        makerWake.notify_one();
    }

    void StartMaker() {
        if (maker.joinable()) return;
        stretchQueue.reserve(kMaxStretchesAhead);
        maker = std::thread([this] { Make(); });
    }

    // Asks the worker for the stream's next stretch, unless it is still at the last one asked for (the
    // refill then reads it itself). The page has no threads: its refills always read for themselves.
    void ReadAhead(Stream& s) {
#ifndef __EMSCRIPTEN__
        Stretch& ahead = *s.ahead;
        if (ahead.state.load(std::memory_order_acquire) == Stretch::Reading) return;
        ahead.clip = s.clip;
        ahead.frames = s.frames;
        ahead.loop = s.loop;
        ahead.from = s.at;
        {
            std::lock_guard lock(makerMutex);
            if (stretchQueue.size() >= kMaxStretchesAhead) return;
            ahead.state.store(Stretch::Reading, std::memory_order_relaxed);
            stretchQueue.push_back(s.ahead);
        }
        makerWake.notify_one();
#else
        (void)s;
#endif
    }

    void Make() {
        for (;;) {
            std::shared_ptr<AudioSampleJob> job;
            std::shared_ptr<Stretch> stretch;
            {
                std::unique_lock lock(makerMutex);
                makerWake.wait(
                    lock, [this] { return makerStopping || !makerQueue.empty() || !stretchQueue.empty(); });
                if (makerStopping) return;
                // A stretch is wanted within a fraction of a second; a clip's samples can wait.
                if (!stretchQueue.empty()) {
                    stretch = std::move(stretchQueue.front());
                    stretchQueue.erase(stretchQueue.begin());
                } else {
                    job = std::move(makerQueue.front());
                    makerQueue.pop_front();
                }
            }
            if (job) job->TryRun();
            if (stretch) {
                stretch->after = stretch->from;
                stretch->filled = ReadStretch(*stretch->clip, stretch->frames, stretch->loop, stretch->after,
                                              stretch->floats.data());
                stretch->state.store(Stretch::Ready, std::memory_order_release);
            }
        }
    }

    // Gives the voice its clip's buffer (or a stream's buffers) and sets it going, once the clip's
    // samples (or its stream) are made.
    void Attach(Voice& v, const AudioVoice& voice) {
        if (!Made(*voice.clip)) {
            if (!v.waiting) MakeAhead(voice.clip->pendingJob());
            v.waiting = true;
            return;
        }
        v.waiting = false;
        if (voice.clip->streamed())
            BeginStream(v, *voice.clip);
        else
            alSourcei(v.source, AL_BUFFER, static_cast<ALint>(BufferFor(*voice.clip)));
        Apply(v, voice);
        FollowPause(v, voice);
    }

    void BeginStream(Voice& v, const AudioClip& clip) {
        auto stream = std::make_unique<Stream>();
        stream->clip = clip.stream();
        stream->frames = clip.samples();
        stream->frequency = clip.frequency();
        stream->spare.resize(kStreamBuffers);
        alGenBuffers(kStreamBuffers, stream->spare.data());
        stream->floats.resize(kStreamFrames);
        stream->shorts.resize(kStreamFrames);
#ifndef __EMSCRIPTEN__
        // Made here, so a refill (in a frame) allocates nothing.
        stream->ahead = std::make_shared<Stretch>();
        StartMaker();
#endif
        v.stream = std::move(stream);
    }

    // Frees a voice's stream buffers; its source holds none of them any more.
    static void EndStream(Voice& v) {
        if (!v.stream) return;
        Stream& s = *v.stream;
        for (int i = 0; i < s.queued; ++i) s.spare.push_back(s.queue[(s.head + i) % kStreamBuffers].buffer);
        if (!s.spare.empty()) alDeleteBuffers(static_cast<ALsizei>(s.spare.size()), s.spare.data());
        v.stream.reset();
    }

    // Fills `buffer` with the clip's next stretch and queues it; false when a clip that does not
    // loop has nothing left.
    bool QueueNext(ALuint source, Stream& s, ALuint buffer) {
        if (s.frames <= 0) s.at.ended = true;
        if (s.at.ended) return false;
        const int64_t from = s.at.next;
        // The stretch read ahead, when it is the one wanted here (a seek or a change of looping
        // since it was asked for makes it another); else it is read now.
        Stretch* ahead = s.ahead.get();
        const bool useAhead = ahead && ahead->state.load(std::memory_order_acquire) == Stretch::Ready &&
                              ahead->from.next == from && ahead->loop == s.loop;
        const float* floats = s.floats.data();
        int64_t filled = 0;
        if (useAhead) {
            floats = ahead->floats.data();
            filled = ahead->filled;
            s.at = ahead->after;
        } else {
            filled = ReadStretch(*s.clip, s.frames, s.loop, s.at, s.floats.data());
        }
        for (int64_t i = 0; i < filled; ++i) s.shorts[static_cast<size_t>(i)] = AudioClip::ToInt16(floats[i]);
        if (ahead && ahead->state.load(std::memory_order_acquire) == Stretch::Ready)
            ahead->state.store(Stretch::Idle, std::memory_order_relaxed);
        if (!s.at.ended) ReadAhead(s);
        alBufferData(buffer, AL_FORMAT_MONO16, s.shorts.data(),
                     static_cast<ALsizei>(filled * sizeof(int16_t)), s.frequency);
        alSourceQueueBuffers(source, 1, &buffer);
        s.queue[(s.head + s.queued) % kStreamBuffers] = {buffer, from};
        ++s.queued;
        return true;
    }

    // Starts the stream over at `seconds` (wrapped into a looping clip): the source is stopped, its
    // queue emptied and filled anew.
    void PrimeStream(ALuint source, Stream& s, float seconds) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        for (; s.queued > 0; --s.queued, s.head = (s.head + 1) % kStreamBuffers)
            s.spare.push_back(s.queue[s.head].buffer);
        s.head = 0;
        const int64_t frame = std::llround(std::max(seconds, 0.0f) * static_cast<double>(s.frequency));
        s.at.ended = false;
        if (s.frames <= 0) {
            s.at.next = 0;
        } else if (s.loop) {
            s.at.next = frame % s.frames;
        } else {
            s.at.next = std::min(frame, s.frames);
            s.at.ended = s.at.next >= s.frames;
        }
        while (!s.spare.empty() && QueueNext(source, s, s.spare.back())) s.spare.pop_back();
    }

    // Takes back the buffers the source has played and queues the clip's next stretches in them.
    void RefillStream(Voice& v, const AudioVoice& voice) {
        Stream& s = *v.stream;
        ALint processed = 0;
        alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
        for (; processed > 0 && s.queued > 0; --processed) {
            ALuint buffer = s.queue[s.head].buffer;
            alSourceUnqueueBuffers(v.source, 1, &buffer);
            s.head = (s.head + 1) % kStreamBuffers;
            --s.queued;
            if (!QueueNext(v.source, s, buffer)) s.spare.push_back(buffer);
        }
        // A queue that ran dry (a frame longer than the queue) stops the source: it carries on.
        if (v.started && !voice.paused && !suspended && s.queued > 0 && StateOf(v.source) == AL_STOPPED)
            alSourcePlay(v.source);
    }

    ALuint BufferFor(const AudioClip& clip) {
        auto it = buffers.find(&clip);
        if (it != buffers.end()) {
            if (it->second.uid == clip.uid() && it->second.version == clip.version())
                return it->second.buffer;
            // The clip was given other data (or is another clip where a freed one was): a new
            // buffer; the old one may still be attached.
            orphanBuffers.push_back(it->second.buffer);
            buffers.erase(it);
        }
        Buffer made;
        alGenBuffers(1, &made.buffer);
        made.uid = clip.uid();
        made.version = clip.version();
        const ALsizei rate = clip.frequency();
        // The clip's samples are read here, so a clip with a sample source is made on its first
        // play, never before.
        if (clip.format() == AudioClip::Format::Float32 && floatBuffers && !clip.floatData().empty()) {
            const auto& data = clip.floatData();
            alBufferData(made.buffer, AL_FORMAT_MONO_FLOAT32, data.data(),
                         static_cast<ALsizei>(data.size() * sizeof(float)), rate);
        } else if (clip.format() == AudioClip::Format::Int16 && !clip.int16Data().empty()) {
            const auto& data = clip.int16Data();
            alBufferData(made.buffer, AL_FORMAT_MONO16, data.data(),
                         static_cast<ALsizei>(data.size() * sizeof(int16_t)), rate);
        } else {
            // Converted, or silence of the clip's length (at least one sample: OpenAL wants data).
            clip.CopyAsInt16(scratch16);
            if (scratch16.empty()) scratch16.push_back(0);
            alBufferData(made.buffer, AL_FORMAT_MONO16, scratch16.data(),
                         static_cast<ALsizei>(scratch16.size() * sizeof(int16_t)), rate);
            scratch16.clear();
            scratch16.shrink_to_fit();
        }
        buffers.emplace(&clip, made);
        return made.buffer;
    }

    ALuint TakeSource() {
        if (!freeSources.empty()) {
            const ALuint source = freeSources.back();
            freeSources.pop_back();
            return source;
        }
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            if (!warnedNoSource) Log::Warning("OpenAL has no free source left; a sound was not played.");
            warnedNoSource = true;
            return 0;
        }
        return source;
    }

    void Apply(Voice& v, const AudioVoice& voice) {
        const ALuint s = v.source;
        const float gain = std::max(voice.gain, 0.0f);
        alSourcef(s, AL_MAX_GAIN, std::max(1.0f, gain));
        alSourcef(s, AL_GAIN, gain);
        alSourcef(s, AL_PITCH, std::max(voice.pitch, kMinPitch));
        // A stream loops by reading on from the clip's start; OpenAL would loop its queue.
        alSourcei(s, AL_LOOPING, voice.loop && !v.stream ? AL_TRUE : AL_FALSE);
        if (v.stream) v.stream->loop = voice.loop;

        if (voice.spatialBlend <= 0.0f) {
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
            SetVector(s, AL_VELOCITY, Vector3{});
            const float pan = std::clamp(voice.panStereo, -1.0f, 1.0f);
            if (pan == 0.0f) {
                SetVector(s, AL_POSITION, Vector3{});
                if (spatializeControl) alSourcei(s, AL_SOURCE_SPATIALIZE_SOFT, AL_FALSE);
            } else {
                const float angle = pan * kHalfPi;
                SetVector(s, AL_POSITION, Vector3{std::sin(angle), 0.0f, -std::cos(angle)});
                if (spatializeControl) alSourcei(s, AL_SOURCE_SPATIALIZE_SOFT, AL_TRUE);
            }
            v.hasLastPosition = false;
            return;
        }

        alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        if (spatializeControl) alSourcei(s, AL_SOURCE_SPATIALIZE_SOFT, AL_TRUE);
        const ALenum model = voice.rolloffMode == AudioRolloffMode::Linear ? AL_LINEAR_DISTANCE_CLAMPED
                                                                           : AL_INVERSE_DISTANCE_CLAMPED;
        if (perSourceDistanceModel)
            alSourcei(s, AL_DISTANCE_MODEL, model);
        else
            alDistanceModel(model);
        const float reference = std::max(voice.minDistance, 0.0f);
        alSourcef(s, AL_REFERENCE_DISTANCE, reference);
        alSourcef(s, AL_MAX_DISTANCE, std::max(voice.maxDistance, reference));
        alSourcef(s, AL_ROLLOFF_FACTOR, std::clamp(voice.spatialBlend, 0.0f, 1.0f));
        const Vector3 position = ToAl(voice.position);
        SetVector(s, AL_POSITION, position);
        Vector3 velocity{};
        if (v.hasLastPosition && frameSeconds > 0.0f) {
            const float scale = std::max(voice.dopplerLevel, 0.0f) / frameSeconds;
            velocity =
                Vector3{(position.x - v.lastPosition.x) * scale, (position.y - v.lastPosition.y) * scale,
                        (position.z - v.lastPosition.z) * scale};
        }
        SetVector(s, AL_VELOCITY, velocity);
        v.lastPosition = position;
        v.hasLastPosition = true;
    }

    ALint StateOf(ALuint source) const {
        ALint state = AL_INITIAL;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state;
    }

    void FollowPause(Voice& v, const AudioVoice& voice) {
        if (suspended) return;
        if (voice.paused) {
            if (StateOf(v.source) == AL_PLAYING) alSourcePause(v.source);
            return;
        }
        if (!v.started) {
            if (v.stream)
                PrimeStream(v.source, *v.stream, voice.time);
            else
                alSourcef(v.source, AL_SEC_OFFSET, voice.time);
            alSourcePlay(v.source);
            v.started = true;
        } else if (StateOf(v.source) == AL_PAUSED) {
            alSourcePlay(v.source);
        }
    }
};

OpenAlOutput::OpenAlOutput(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

OpenAlOutput::~OpenAlOutput() = default;

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenDevice(std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(nullptr);
    if (!impl->device) {
        error = "OpenAL could not open the default device";
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    impl->context = alcCreateContext(impl->device, nullptr);
#else
    // No effect slots are ever used, so no voice keeps room for effect sends.
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    impl->context = alcCreateContext(impl->device, attributes);
#endif
    if (!impl->FinishOpening(error)) return nullptr;
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(impl)));
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenLoopback(int frequency, std::string& error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "OpenAL has no loopback devices (ALC_SOFT_loopback)";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto impl = std::make_unique<Impl>();
    impl->renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !impl->renderSamples) {
        error = "OpenAL's loopback functions are missing";
        return nullptr;
    }
    impl->device = open(nullptr);
    if (!impl->device) {
        error = "no loopback device could be opened";
        return nullptr;
    }
    if (!supported(impl->device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        error = "the loopback device cannot mix stereo floats at that rate";
        return nullptr;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 frequency,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
#ifndef __EMSCRIPTEN__
                                 ALC_MAX_AUXILIARY_SENDS,
                                 0,
#endif
                                 0};
    impl->context = alcCreateContext(impl->device, attributes);
    impl->loopback = true;
    if (!impl->FinishOpening(error)) return nullptr;
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(impl)));
}

void OpenAlOutput::Start(AudioVoiceId id, const AudioVoice& voice) {
    Impl& m = *_impl;
    if (!voice.clip) return;
    m.Use();
    auto it = m.voices.find(id);
    if (it == m.voices.end()) {
        const ALuint source = m.TakeSource();
        if (source == 0) return;
        it = m.voices.emplace(id, Impl::Voice{source}).first;
    } else {
        alSourceStop(it->second.source);
    }
    Impl::Voice& v = it->second;
    v.started = false;
    v.hasLastPosition = false;
    v.waiting = false;
    alSourcei(v.source, AL_BUFFER, 0);
    Impl::EndStream(v);
    m.Attach(v, voice);
}

void OpenAlOutput::Update(AudioVoiceId id, const AudioVoice& voice) {
    Impl& m = *_impl;
    auto it = m.voices.find(id);
    if (it == m.voices.end()) return;
    m.Use();
    if (it->second.waiting) {
        if (voice.clip) m.Attach(it->second, voice);
        return;
    }
    m.Apply(it->second, voice);
    m.FollowPause(it->second, voice);
    if (it->second.stream) m.RefillStream(it->second, voice);
}

void OpenAlOutput::Seek(AudioVoiceId id, float seconds) {
    Impl& m = *_impl;
    auto it = m.voices.find(id);
    // A voice still waiting for its samples starts where the model is by then.
    if (it == m.voices.end() || it->second.waiting) return;
    m.Use();
    Impl::Voice& v = it->second;
    if (!v.stream) {
        alSourcef(v.source, AL_SEC_OFFSET, std::max(seconds, 0.0f));
        return;
    }
    // A stream not yet started starts where the model is by then.
    if (!v.started) return;
    const ALint state = m.StateOf(v.source);
    m.PrimeStream(v.source, *v.stream, seconds);
    if (state == AL_PLAYING)
        alSourcePlay(v.source);
    else
        v.started = false;  // held: it starts again, where the model is, when it plays on
}

void OpenAlOutput::Stop(AudioVoiceId id) {
    Impl& m = *_impl;
    auto it = m.voices.find(id);
    if (it == m.voices.end()) return;
    m.Use();
    const ALuint source = it->second.source;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    Impl::EndStream(it->second);
    m.voices.erase(it);
    m.freeSources.push_back(source);
}

void OpenAlOutput::BeginFrame(float realSeconds) { _impl->frameSeconds = std::max(realSeconds, 0.0f); }

void OpenAlOutput::SetListener(Vector3 position, Quaternion rotation) {
    Impl& m = *_impl;
    m.Use();
    const Vector3 at = ToAl(position);
    alListener3f(AL_POSITION, at.x, at.y, at.z);
    Vector3 velocity{};
    if (m.hasListenerPosition && m.frameSeconds > 0.0f) {
        const float scale = 1.0f / m.frameSeconds;
        velocity = Vector3{(at.x - m.listenerPosition.x) * scale, (at.y - m.listenerPosition.y) * scale,
                           (at.z - m.listenerPosition.z) * scale};
    }
    alListener3f(AL_VELOCITY, velocity.x, velocity.y, velocity.z);
    m.listenerPosition = at;
    m.hasListenerPosition = true;
    const Vector3 forward = ToAl(rotation * Vector3{0.0f, 0.0f, 1.0f});
    const Vector3 up = ToAl(rotation * Vector3{0.0f, 1.0f, 0.0f});
    const ALfloat orientation[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlOutput::SetSuspended(bool suspended) {
    Impl& m = *_impl;
    if (suspended == m.suspended) return;
    m.suspended = suspended;
    m.Use();
    if (m.pauseDevice && m.resumeDevice && !m.loopback) {
        if (suspended)
            m.pauseDevice(m.device);
        else
            m.resumeDevice(m.device);
        return;
    }
    // Without device pausing: hold each playing source and start exactly those again.
    if (suspended) {
        m.suspendedSources.clear();
        for (auto& [id, voice] : m.voices)
            if (m.StateOf(voice.source) == AL_PLAYING) {
                alSourcePause(voice.source);
                m.suspendedSources.push_back(voice.source);
            }
    } else {
        for (ALuint source : m.suspendedSources)
            if (m.StateOf(source) == AL_PAUSED) alSourcePlay(source);
        m.suspendedSources.clear();
    }
}

void OpenAlOutput::Render(float* interleaved, int frames) {
    Impl& m = *_impl;
    if (!m.loopback || frames <= 0) return;
    m.Use();
    m.renderSamples(m.device, interleaved, frames);
}

bool OpenAlOutput::isLoopback() const { return _impl->loopback; }
int OpenAlOutput::frequency() const { return _impl->frequency; }
const std::string& OpenAlOutput::deviceName() const { return _impl->name; }
size_t OpenAlOutput::voiceCount() const { return _impl->voices.size(); }

bool OpenAlOutput::Inspect(AudioVoiceId id, SourceState& state) const {
    const Impl& m = *_impl;
    auto it = m.voices.find(id);
    if (it == m.voices.end()) return false;
    m.Use();
    const ALuint s = it->second.source;
    const ALint alState = m.StateOf(s);
    state.playing = alState == AL_PLAYING;
    state.paused = alState == AL_PAUSED;
    ALint value = 0;
    alGetSourcei(s, AL_LOOPING, &value);
    state.looping = value == AL_TRUE;
    alGetSourcei(s, AL_SOURCE_RELATIVE, &value);
    state.relative = value == AL_TRUE;
    value = AL_TRUE;
    if (m.spatializeControl) alGetSourcei(s, AL_SOURCE_SPATIALIZE_SOFT, &value);
    state.spatialized = value != AL_FALSE;
    value = 0;
    if (m.perSourceDistanceModel)
        alGetSourcei(s, AL_DISTANCE_MODEL, &value);
    else
        alGetIntegerv(AL_DISTANCE_MODEL, &value);
    state.distanceModel = value;
    alGetSourcef(s, AL_GAIN, &state.gain);
    alGetSourcef(s, AL_MAX_GAIN, &state.maxGain);
    alGetSourcef(s, AL_PITCH, &state.pitch);
    alGetSourcef(s, AL_REFERENCE_DISTANCE, &state.referenceDistance);
    alGetSourcef(s, AL_MAX_DISTANCE, &state.maxDistance);
    alGetSourcef(s, AL_ROLLOFF_FACTOR, &state.rolloffFactor);
    alGetSourcef(s, AL_SEC_OFFSET, &state.offsetSeconds);
    if (const Impl::Stream* stream = it->second.stream.get(); stream && stream->queued > 0) {
        // Where the first queued buffer starts, and how far into it the source is.
        ALint into = 0;
        alGetSourcei(s, AL_SAMPLE_OFFSET, &into);
        int64_t frame = stream->queue[stream->head].from + into;
        if (stream->frames > 0) frame %= stream->frames;
        state.offsetSeconds = static_cast<float>(static_cast<double>(frame) / stream->frequency);
    }
    alGetSource3f(s, AL_POSITION, &state.position.x, &state.position.y, &state.position.z);
    alGetSource3f(s, AL_VELOCITY, &state.velocity.x, &state.velocity.y, &state.velocity.z);
    return true;
}

}  // namespace engine::openal
