// The browser toolchain's OpenAL (on WebAudio) has no <AL/alext.h>. The sound backend asks at run
// time for every extension it uses, so only the extension names it spells need to exist here;
// the values are those the OpenAL extension registry assigns.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#define AL_FORMAT_MONO_FLOAT32 0x10010
#define AL_FORMAT_STEREO_FLOAT32 0x10011
#define AL_SOURCE_DISTANCE_MODEL 0x200
#define AL_SOURCE_SPATIALIZE_SOFT 0x1214

#define ALC_STEREO_SOFT 0x1501
#define ALC_FLOAT_SOFT 0x1406
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_HRTF_SOFT 0x1992
#define ALC_OUTPUT_LIMITER_SOFT 0x199A

#ifdef __cplusplus
extern "C" {
#endif
typedef void (*LPALCDEVICEPAUSESOFT)(ALCdevice* device);
typedef void (*LPALCDEVICERESUMESOFT)(ALCdevice* device);
typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar* deviceName);
typedef ALCboolean (*LPALCISRENDERFORMATSUPPORTEDSOFT)(ALCdevice* device, ALCsizei freq, ALCenum channels,
                                                       ALCenum type);
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice* device, ALCvoid* buffer, ALCsizei samples);
#ifdef __cplusplus
}
#endif
