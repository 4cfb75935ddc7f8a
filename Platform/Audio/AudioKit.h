#pragma once
// The audio kit: a software mixer under the engine's audio code. The engine creates one System,
// makes sounds and channel groups on it, plays sounds (or a DSP unit's output) on channels and
// hangs DSP units into the groups; the mixer renders float stereo at 44,100 Hz in blocks on a
// thread of its own (or on the caller's thread for the offline output) and hands them to an
// output: the SDL2 device (CorvaAudioKitSDL), no sound, or offline.
//
// Handles are small values that carry their kit (the mixer, or a test's recording fake) and, for
// every kind of object, a slot index and a generation count: a call through the handle of an
// ended, stopped, stolen or released object answers 36 and touches nothing. A default handle has
// no kit and answers 36 too.
//
// Mixing contract (what every block holds to; tests compute expected samples from it):
// - Format: float stereo at 44,100 Hz in blocks of the DSP buffer length (setDSPBufferSize;
//   default 1024 frames in 4 buffers).
// - Reading: a channel reads its source (a sample; a compressed sample decoded for that channel;
//   a stream; a user read callback; a unit's output for playDSP) at frequency × Doppler ÷ 44,100
//   source frames per output frame, by linear interpolation: at position x the value is
//   s[i] + (x − i)(s[i+1] − s[i]), i = floor(x), where s past the end is s[0] when the channel
//   loops and 0 when it does not. A negative frequency plays backwards. A channel that does not
//   loop ends when x leaves [0, length). A played unit is read frame for frame.
// - Gain: volume × (0 when muted) × for 3D channels the distance gain: the rolloff callback's
//   answer (called once per channel per block with the listener distance) when the channel's mode
//   has custom rolloff (0x4000000) and a callback is set, else min ÷ max(d, min) (1 within min).
// - Pan law: a mono frame at pan p gives left × cos θ and right × sin θ, θ = (p + 1)·π/4; a stereo
//   frame is balanced: left × min(1, 1 − p), right × min(1, 1 + p). A 3D stereo source is first
//   summed to mono (× 0.5 each). The pan of a 3D channel is
//   panLevel × p3 × (1 − spread ÷ 360) + (1 − panLevel) × the 2D pan, where p3 is the x component
//   of the unit vector from the listener to the source in the listener's frame (right =
//   up × forward; 0 at the listener). Sources of more than two channels play their first two.
// - Doppler: u the unit vector from the listener to the source, vl and vs the listener's and the
//   source's velocities along u, k the doppler scale of set3DSettings × the channel's doppler
//   level: frequency × (340 + k·vl) ÷ (340 + k·vs), bounded to 1/8 .. 8 (1 at the listener).
//   Cone settings are kept and change nothing.
// - Groups: a channel feeds its group (the master until setChannelGroup); a group sums its
//   channels and child groups, runs its units in the order added (addDSP appends; addGroup moves a
//   group from an earlier parent; a new group starts under the master), applies its volume and
//   feeds its parent; the master's output is the block. A bypassed or inactive unit passes its
//   input. A custom unit (createDSP with a read callback) gets input and output of the mix's
//   channel count (2), the output filled with the input before the call.
// - Clock: getDSPClock counts frames mixed (64-bit). setDelay's start and end act on their exact
//   frame, inside a block too: before the start a channel is silent and does not advance; at the
//   end it ends. A paused channel does not advance.
// - Channels: init's count (the engine's 100); when all are busy a play takes the channel with the
//   highest priority number, the oldest of equals, unless the new sound's priority number is
//   higher (then the play fails with 5). A stream plays on one channel at a time: playing it again
//   ends the old channel.
// - Changes made on the main thread reach the next block mixed; update delivers the device
//   callback and frees what was released.
// - Non-finite numbers (settings, and what the rolloff and unit callbacks hand back) count as 0,
//   a non-finite Doppler ratio as 1: nothing non-finite reaches the output.
// - Built-in units (createDSPByType), per channel at the mix rate Fs = 44,100, state kept from
//   block to block, parameters held to the ranges given:
//   - Low-pass (3) and high-pass (5), cutoff f0 (0; 1 Hz .. just below Fs ÷ 2) and resonance Q (1;
//     0.01 up): w0 = 2π·f0 ÷ Fs, α = sin w0 ÷ (2Q), a0 = 1 + α, a1 = −2 cos w0, a2 = 1 − α;
//     low-pass b0 = b2 = (1 − cos w0) ÷ 2, b1 = 1 − cos w0; high-pass b0 = b2 = (1 + cos w0) ÷ 2,
//     b1 = −(1 + cos w0); y[n] = (b0·x[n] + b1·x[n−1] + b2·x[n−2] − a1·y[n−1] − a2·y[n−2]) ÷ a0.
//   - Echo (6), delay D ms (0; 1..5000), decay g (1; 0..1), dry (3) and wet (4) (0..1):
//     N = round(D·Fs ÷ 1000); e[n] = x[n−N] + g·e[n−N]; y = dry·x + wet·e.
//   - Distortion (8), level k (0; 0..0.9999): a = 2k ÷ (1 − k), y = (1 + a)·x ÷ (1 + a·|x|).
//   - Chorus (12), dry (0), wet of taps 1-3 (1-3) (0..1), delay ms (4; 0.1..100), rate Hz (5; 0..20),
//     depth (6; 0..1): tap i (0, 1, 2) reads x at the delay
//     (delay ÷ 1000 · Fs) · (1 + depth · sin(2π·rate·n ÷ Fs + i·2π ÷ 3)) frames by linear
//     interpolation (n counts the unit's frames from 0); y = dry·x + Σ wet_i·tap_i.
//   - SFX reverb (17): y = dry·x + the kit's reverb of x; parameters 0 dry level, 1 room, 2 room HF,
//     3 decay time, 4 decay HF ratio, 5 reflections, 6 reflections delay, 7 reverb, 8 reverb delay,
//     9 diffusion, 10 density, 11 HF reference, 12 room LF, 13 LF reference.
//   A new unit starts with the defaults 5000 Hz and Q 1; echo 500 ms, 0.5, dry and wet 1;
//   distortion 0.5; chorus 0.5, 0.5, 0.5, 0.5, 40 ms, 0.8 Hz, 0.03; reverb dry 0, room 0, room HF 0,
//   1 s, 0.5, reflections −10000, 0 s, reverb 0, 0.04 s, 100, 100, 5000 Hz, room LF 0, 250 Hz.
// - The kit's reverb (SFX units and reverb zones): levels in millibels, gain 10^(mB ÷ 2000), −10000
//   and below silence. Room −10000 makes no wet signal. Its tail's energy falls 60 dB in the decay
//   time; above the HF reference it falls in the decay time × the decay HF ratio.
// - Reverb zones: an active reverb weighs 1 with the listener within its min distance, falling
//   linearly to 0 at its max distance. The zone of largest weight (the first of equals) runs the
//   mixer's one zone reverb with its properties; the reverb's wet output × that weight is added to
//   the master's input. It is fed by every channel's send after its gain and pan, at the gain of
//   the channel's reverb room level (−10000: no send).
//
// Threads: every callback into the caller (rolloff, PCM read and set position, custom unit read,
// stream file reads) runs on the mixer thread (offline: on the thread that renders), one at a
// time, with the kit's lock released. Once Channel::stop, Channel::setUserData, Sound::release or
// DSP::release has returned, no callback with that channel's old user data, that sound or that
// unit runs or will run: the call waits for one in flight, unless made from inside a callback.

#include <cstdint>

namespace AudioKit
{
class Kit;
class System;
class Sound;
class Channel;
class ChannelGroup;
class DSP;
class Reverb;

// Result codes. The numbers the engine tests are kept; 19 is ours for data the decoder cannot open.
enum Result : int
{
    RESULT_OK = 0,
    RESULT_CHANNEL_ALLOC = 5,      // no channel free and none could be taken
    RESULT_FILE_NOTFOUND = 18,
    RESULT_FORMAT = 19,            // the bytes do not open or decode
    RESULT_FILE_COULDNOTSEEK = 20,
    RESULT_FILE_EOF = 22,
    RESULT_UNSUPPORTED_FORMAT = 25, // a sound type this build does not decode
    RESULT_INITIALIZED = 32,       // the call needs a system that is not initialised yet
    RESULT_INVALID_HANDLE = 36,
    RESULT_INVALID_PARAM = 37,
    RESULT_MEMORY = 43,
    RESULT_NOT_READY = 54,         // the bytes are not there yet
    RESULT_UNINITIALIZED = 56,     // the call needs an initialised system
    RESULT_OUTPUT_INIT = 64,       // the output could not be started
};

// The result's text: 96 entries, "Unknown error." from 96 up (and for negative codes). The name
// is in parentheses so that the engine log's ErrorString macro, seen first in a file that includes
// both headers, is not expanded here.
const char* (ErrorString)(int result);

// Mode bits of sounds and channels.
enum Mode : unsigned
{
    MODE_DEFAULT = 0x0,
    MODE_LOOP_OFF = 0x1,
    MODE_LOOP_NORMAL = 0x2,
    MODE_2D = 0x8,
    MODE_3D = 0x10,
    MODE_HARDWARE = 0x20,
    MODE_SOFTWARE = 0x40,
    MODE_CREATESTREAM = 0x80,
    MODE_CREATESAMPLE = 0x100,
    MODE_CREATECOMPRESSEDSAMPLE = 0x200,
    MODE_OPENUSER = 0x400,
    MODE_OPENMEMORY = 0x800,
    MODE_OPENRAW = 0x1000,
    MODE_ACCURATETIME = 0x4000,
    MODE_MPEGSEARCH = 0x8000,
    MODE_UNICODE = 0x1000000,
    MODE_IGNORETAGS = 0x2000000,
    MODE_3D_CUSTOMROLLOFF = 0x4000000,
    MODE_OPENMEMORY_POINT = 0x10000000,
};

// Sound (container) types.
enum SoundType : int
{
    SOUND_TYPE_UNKNOWN = 0,
    SOUND_TYPE_AIFF = 2,
    SOUND_TYPE_IT = 10,
    SOUND_TYPE_MOD = 12,
    SOUND_TYPE_MPEG = 13,
    SOUND_TYPE_OGGVORBIS = 14,
    SOUND_TYPE_RAW = 16,
    SOUND_TYPE_S3M = 17,
    SOUND_TYPE_WAV = 20,
    SOUND_TYPE_XM = 21,
    SOUND_TYPE_XMA = 22,
    SOUND_TYPE_AUDIOQUEUE = 24,
};

// Sample formats 1-5 (PCM); a sample keeps its frames in one of these.
enum SoundFormat : int
{
    SOUND_FORMAT_NONE = 0,
    SOUND_FORMAT_PCM8 = 1,
    SOUND_FORMAT_PCM16 = 2,
    SOUND_FORMAT_PCM24 = 3,
    SOUND_FORMAT_PCM32 = 4,
    SOUND_FORMAT_PCMFLOAT = 5,
};

// Units of positions and lengths.
enum TimeUnit : unsigned
{
    TIMEUNIT_MS = 0x1,
    TIMEUNIT_PCM = 0x2,      // frames
    TIMEUNIT_PCMBYTES = 0x4, // frames × channels × bytes per sample
    TIMEUNIT_RAWBYTES = 0x8, // the sound's own bytes (a stream's buffer size is given in these)
};

enum DelayType : int
{
    DELAYTYPE_DSPCLOCK_START = 1,
    DELAYTYPE_DSPCLOCK_END = 2,
};

// Outputs: 0 the registered device output when it lists a driver, else no sound.
enum OutputType : int
{
    OUTPUTTYPE_AUTODETECT = 0,
    OUTPUTTYPE_DEVICE = 1,  // the registered device output (SDL2 with CorvaAudioKitSDL)
    OUTPUTTYPE_NOSOUND = 2, // a thread mixing and discarding at real-time pace
    OUTPUTTYPE_OFFLINE = 3, // no thread: the caller renders with System::renderOffline
};

// Speaker modes 0-8 are accepted; everything is mixed as stereo.
enum SpeakerMode : int
{
    SPEAKERMODE_RAW = 0,
    SPEAKERMODE_MONO = 1,
    SPEAKERMODE_STEREO = 2,
    SPEAKERMODE_MAX = 8,
};

// Memory types handed to the memory callbacks.
enum MemoryType : unsigned
{
    MEMORY_NORMAL = 0x0,
    MEMORY_STREAM_FILE = 0x1,
    MEMORY_STREAM_DECODE = 0x2,
    MEMORY_SAMPLEDATA = 0x4,
    MEMORY_DSP_BUFFER = 0x8,
    MEMORY_ALL = 0xFFFFFFFF,
};

// System callback types.
enum SystemCallbackType : int
{
    SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED = 0,
};

enum InitFlags : unsigned
{
    INIT_NORMAL = 0x0,
    INIT_ENABLE_PROFILE = 0x20, // accepted, nothing to profile
};

// Units createDSPByType knows; the types with processing are listed (others pass their input).
enum DSPType : int
{
    DSP_TYPE_UNKNOWN = 0,
    DSP_TYPE_LOWPASS = 3,
    DSP_TYPE_HIGHPASS = 5,
    DSP_TYPE_ECHO = 6,
    DSP_TYPE_DISTORTION = 8,
    DSP_TYPE_CHORUS = 12,
    DSP_TYPE_SFXREVERB = 17,
};

struct Vector
{
    float x, y, z;
};

using MemoryAllocCallback = void* (*)(unsigned size, unsigned type, const char* source);
using MemoryReallocCallback = void* (*)(void* pointer, unsigned size, unsigned type, const char* source);
using MemoryFreeCallback = void (*)(void* pointer, unsigned type, const char* source);

using SystemCallback = int (*)(System system, int type, void* data1, void* data2);
// The distance gain of a 3D channel whose mode has custom rolloff.
using RolloffCallback = float (*)(Channel channel, float distance);
// Fills dataLength bytes of PCM in the sound's creation format.
using PCMReadCallback = int (*)(Sound sound, void* data, unsigned dataLength);
using PCMSetPositionCallback = int (*)(Sound sound, int subsound, unsigned position, unsigned positionType);
// The caller's file: open gets createSound's name; results 0, 54 (nothing there yet), 22 (a short
// read: the end), 20 (a seek too far), others fail.
using FileOpenCallback = int (*)(const char* name, int unicode, unsigned* fileSize, void** handle, void** userData);
using FileCloseCallback = int (*)(void* handle, void* userData);
using FileReadCallback = int (*)(void* handle, void* buffer, unsigned sizeBytes, unsigned* bytesRead,
                                 void* userData);
using FileSeekCallback = int (*)(void* handle, unsigned position, void* userData);
using ThreadHook = void (*)(void* userData);

// Creation info of createSound. Our records carry their own size: cbsize must be the sizeof.
struct CreateSoundExInfo
{
    int cbsize = sizeof(CreateSoundExInfo);
    unsigned length = 0;           // bytes of memory data or of the file range; PCM bytes of a user sound
    unsigned fileOffset = 0;       // start of the file range
    int numChannels = 0;           // user and raw sounds
    int defaultFrequency = 0;      // user and raw sounds
    int format = 0;                // user and raw sounds: 1-5
    unsigned decodeBufferSize = 0; // frames per user read (0: 1024)
    PCMReadCallback pcmReadCallback = nullptr;
    PCMSetPositionCallback pcmSetPosCallback = nullptr;
    FileOpenCallback userOpen = nullptr;
    FileCloseCallback userClose = nullptr;
    FileReadCallback userRead = nullptr;
    FileSeekCallback userSeek = nullptr;
    int suggestedSoundType = 0;
    void* userData = nullptr; // the sound's user data
    int audioQueuePolicy = 0; // kept; there is no hardware decoder
};

struct DSPState
{
    DSP* instance;
    void* pluginData;
};

// Fills outBuffer (length × outChannels floats, already holding the input) from inBuffer.
using DSPReadCallback = int (*)(DSPState* state, float* inBuffer, float* outBuffer, unsigned length,
                                int inChannels, int outChannels);

struct DSPDescription
{
    int cbsize = sizeof(DSPDescription);
    char name[32] = {};
    int channels = 0; // 0 or the mix's 2: a unit always works on the mix's channels
    DSPReadCallback read = nullptr;
    void* userData = nullptr;
};

// A reverb's properties (levels in millibels; the mixer uses those the reverb contract names).
struct ReverbProperties
{
    int cbsize = sizeof(ReverbProperties);
    int instance = 0;
    int environment = -1;
    float envDiffusion = 1.0f;
    int room = -1000;
    int roomHF = -100;
    int roomLF = 0;
    float decayTime = 1.49f;
    float decayHFRatio = 0.83f;
    float decayLFRatio = 1.0f;
    int reflections = -2602;
    float reflectionsDelay = 0.007f;
    int reverb = 200;
    float reverbDelay = 0.011f;
    float modulationTime = 0.25f;
    float modulationDepth = 0.0f;
    float hfReference = 5000.0f;
    float lfReference = 250.0f;
    float diffusion = 100.0f;
    float density = 100.0f;
    unsigned flags = 0x33F;
};

struct ReverbChannelProperties
{
    int cbsize = sizeof(ReverbChannelProperties);
    int direct = 0;
    int room = 0;
    unsigned flags = 0;
    DSP* connectionPoint = nullptr;
};

// What every handle holds: its kit, a slot index and that slot's generation.
class Handle
{
public:
    Handle() = default;
    Handle(Kit* kit, uint32_t index, uint32_t generation) : m_Kit(kit), m_Index(index), m_Generation(generation) {}
    Kit* kit() const { return m_Kit; }
    uint32_t index() const { return m_Index; }
    uint32_t generation() const { return m_Generation; }
    explicit operator bool() const { return m_Kit != nullptr; }

protected:
    Kit* m_Kit = nullptr;
    uint32_t m_Index = 0;
    uint32_t m_Generation = 0;
};

#define AUDIOKIT_HANDLE_BASICS(Class)                                                                                  \
    Class() = default;                                                                                                 \
    Class(Kit* kit, uint32_t index, uint32_t generation) : Handle(kit, index, generation) {}                           \
    bool operator==(const Class& other) const                                                                          \
    {                                                                                                                  \
        return m_Kit == other.m_Kit && m_Index == other.m_Index && m_Generation == other.m_Generation;                 \
    }                                                                                                                  \
    bool operator!=(const Class& other) const { return !(*this == other); }

class Sound : public Handle
{
public:
    AUDIOKIT_HANDLE_BASICS(Sound)
    int release();
    int getLength(unsigned* length, unsigned lengthType);
    int getFormat(int* type, int* format, int* channels, int* bits);
    int getDefaults(float* frequency, float* volume, float* pan, int* priority);
    int getMode(unsigned* mode);
    int setMode(unsigned mode);
    // Region of a sample's bytes: from offset to the end of the range or of the data, and from the
    // data's start when the range runs past the end; 37 and no region outside the data or on a
    // stream or compressed sample.
    int lock(unsigned offset, unsigned length, void** pointer1, void** pointer2, unsigned* length1,
             unsigned* length2);
    int unlock(void* pointer1, void* pointer2, unsigned length1, unsigned length2);
    int setUserData(void* userData);
    int getUserData(void** userData);
};

class Channel : public Handle
{
public:
    AUDIOKIT_HANDLE_BASICS(Channel)
    int stop();
    int setPaused(bool paused);
    int getPaused(bool* paused);
    int isPlaying(bool* playing);
    int setVolume(float volume);
    int getVolume(float* volume);
    int setFrequency(float frequency);
    int getFrequency(float* frequency);
    int setPan(float pan);
    int getPan(float* pan);
    int setMute(bool mute);
    int getMute(bool* mute);
    int setPriority(int priority);
    int getPriority(int* priority);
    int setMode(unsigned mode);
    int getMode(unsigned* mode);
    int setPosition(unsigned position, unsigned positionType);
    int getPosition(unsigned* position, unsigned positionType);
    int setDelay(int delayType, unsigned delayHi, unsigned delayLo);
    int getDelay(int delayType, unsigned* delayHi, unsigned* delayLo);
    int set3DAttributes(const Vector* position, const Vector* velocity);
    int get3DAttributes(Vector* position, Vector* velocity);
    int set3DMinMaxDistance(float minDistance, float maxDistance);
    int get3DMinMaxDistance(float* minDistance, float* maxDistance);
    int set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume);
    int get3DConeSettings(float* insideAngle, float* outsideAngle, float* outsideVolume);
    int set3DConeOrientation(const Vector* orientation);
    int get3DConeOrientation(Vector* orientation);
    int set3DDopplerLevel(float level);
    int get3DDopplerLevel(float* level);
    int set3DPanLevel(float level);
    int get3DPanLevel(float* level);
    int set3DSpread(float angle);
    int get3DSpread(float* angle);
    int setChannelGroup(ChannelGroup group);
    int getChannelGroup(ChannelGroup* group);
    int setReverbProperties(const ReverbChannelProperties* properties);
    int getReverbProperties(ReverbChannelProperties* properties);
    int setUserData(void* userData);
    int getUserData(void** userData);
    int getCurrentSound(Sound* sound);
};

class ChannelGroup : public Handle
{
public:
    AUDIOKIT_HANDLE_BASICS(ChannelGroup)
    int release();
    int addGroup(ChannelGroup group);
    int addDSP(DSP dsp);
    int setVolume(float volume);
    int getVolume(float* volume);
    int getName(char* name, int nameLength);
    int getNumChannels(int* channels);
    int getParentGroup(ChannelGroup* group);
};

class DSP : public Handle
{
public:
    AUDIOKIT_HANDLE_BASICS(DSP)
    int release();
    int remove();
    int setBypass(bool bypass);
    int getBypass(bool* bypass);
    int setActive(bool active);
    int getActive(bool* active);
    int setParameter(int index, float value);
    int getParameter(int index, float* value);
    int setUserData(void* userData);
    int getUserData(void** userData);
};

class Reverb : public Handle
{
public:
    AUDIOKIT_HANDLE_BASICS(Reverb)
    int release();
    int set3DAttributes(const Vector* position, float minDistance, float maxDistance);
    int get3DAttributes(Vector* position, float* minDistance, float* maxDistance);
    int setProperties(const ReverbProperties* properties);
    int getProperties(ReverbProperties* properties);
    int setActive(bool active);
    int getActive(bool* active);
};

class System : public Handle
{
public:
    AUDIOKIT_HANDLE_BASICS(System)
    // Closes and frees the system; the handles made on it must not be used afterwards.
    int release();
    int init(int maxChannels, unsigned flags, void* extraDriverData);
    // Stops mixing and frees every sound, group, unit and channel; init may follow again.
    int close();
    int update();
    int getNumDrivers(int* numDrivers);
    int getDriverInfo(int id, char* name, int nameLength);
    int getDriver(int* driver);
    int setDriver(int driver);
    int getDriverCaps(int id, unsigned* caps, int* controlPanelOutputRate, int* controlPanelSpeakerMode);
    int setOutput(int output);
    int getOutput(int* output);
    int setSpeakerMode(int speakerMode);
    int getSpeakerMode(int* speakerMode);
    int setDSPBufferSize(unsigned bufferLength, int numBuffers);
    int getDSPBufferSize(unsigned* bufferLength, int* numBuffers);
    int setStreamBufferSize(unsigned fileBufferSize, unsigned fileBufferSizeType);
    int getStreamBufferSize(unsigned* fileBufferSize, unsigned* fileBufferSizeType);
    int setCallback(SystemCallback callback);
    int set3DRolloffCallback(RolloffCallback callback);
    int set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    int get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale);
    int set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward,
                                const Vector* up);
    int get3DListenerAttributes(int listener, Vector* position, Vector* velocity, Vector* forward, Vector* up);
    int getMasterChannelGroup(ChannelGroup* group);
    int createChannelGroup(const char* name, ChannelGroup* group);
    int createSound(const char* nameOrData, unsigned mode, CreateSoundExInfo* exInfo, Sound* sound);
    int createDSP(const DSPDescription* description, DSP* dsp);
    int createDSPByType(int type, DSP* dsp);
    int createReverb(Reverb* reverb);
    // channelIndex -1 takes a free channel (or steals one); 0 .. count-1 replaces that channel.
    int playSound(int channelIndex, Sound sound, bool paused, Channel* channel);
    int playDSP(int channelIndex, DSP dsp, bool paused, Channel* channel);
    int getDSPClock(unsigned* hi, unsigned* lo);
    // Frames the output has taken from the mixer (left the ring, were discarded or handed out).
    int getOutputClock(unsigned* hi, unsigned* lo);
    int getSoftwareFormat(int* sampleRate, int* format, int* numOutputChannels, int* maxInputChannels,
                          int* resampleMethod, int* bits);
    int getChannelsPlaying(int* channels);
    // Run on the mixer thread as it starts and before it ends.
    int setThreadHooks(ThreadHook started, ThreadHook ending, void* userData);
    // Offline output: every frame renderOffline hands out is also written to this float WAV file.
    int setOfflineFile(const char* utf8Path);
    // Offline output: mixes exactly frames stereo frames, in blocks of at most the DSP buffer
    // length (the last one short), so that a sound played between two renders starts at the first
    // frame of the next.
    int renderOffline(float* output, unsigned frames);
    // Before init: on a device that captures to a file (SDL's disk driver), the mixer mixes only the
    // frames stepOutput grants and the device waits for them instead of writing silence, so that
    // the capture's clock follows the caller's steps (a fixed frame time), not the wall clock. On
    // any other output the mixer keeps its own pace and steps do nothing.
    int setSteppedOutput(bool stepped);
    // Stepped output: grants frames to the mixer and returns once they are mixed (a few seconds at
    // most, should the device stop taking them).
    int stepOutput(unsigned frames);
};

#undef AUDIOKIT_HANDLE_BASICS

// Before any system exists: every allocation of the kit then goes through the callbacks (types in
// typeMask; others stay on the C heap). No pool (null, 0) is supported.
int Memory_Initialize(void* pool, int poolLength, MemoryAllocCallback alloc, MemoryReallocCallback realloc,
                      MemoryFreeCallback free, unsigned typeMask);
// Diagnostics level: 0 quiet; above 0 the kit writes its failures to stderr.
int Debug_SetLevel(unsigned level);
int System_Create(System* system);

// Tests: while a kit is installed, System_Create, Memory_Initialize and Debug_SetLevel go to it
// (the recording fake); null puts the mixer back.
void InstallKit(Kit* kit);
} // namespace AudioKit
