/*
 * Turns one macro table into the abstract interface that handles call. AUDIOKIT_OPERATIONS applies
 * a macro X to each row, so the place that uses the table decides what a row becomes: a pure
 * virtual function here, the body of a handle's method in Handles.cpp. A call on a handle goes
 * through the handle's m_Kit pointer to the matching virtual, and the int result travels back
 * unchanged. Functions that have no handle to be called on are written out by hand in Kit. The
 * small helper macros exist because a row's parameter list may be empty.
 */
#pragma once
// What stands behind every handle: the mixer (MixerKit) or a test's recording fake. One virtual
// per operation, named Class_operation, taking the handle it was called on first. The list of
// operations lives once, in AUDIOKIT_OPERATIONS, so that the handles' forwarders, the mixer and
// the recording fake cannot drift apart.

#include "Platform/Audio/AudioKit.h"

// X(Class, operation, (parameters), argument names...). createSound stands apart: its name argument
// is text, bytes or the caller's file handle by the mode, which the recording fake logs by hand.
#define AUDIOKIT_OPERATIONS(X) AUDIOKIT_OTHER_OPERATIONS(X) AUDIOKIT_CREATESOUND_OPERATION(X)
// A row of its own, so that a user can expand AUDIOKIT_OTHER_OPERATIONS alone and write
// createSound itself. The parentheses around the parameters keep their commas together as one
// macro argument; the bare names after them arrive through the ellipsis. Both lists must name the
// same things in the same order, because the forwarder passes the names on by position.
#define AUDIOKIT_CREATESOUND_OPERATION(X) \
    X(System, createSound, (const char* nameOrData, unsigned mode, CreateSoundExInfo* exInfo, Sound* sound), nameOrData, mode, exInfo, sound)
// A new row needs a matching declaration in the handle's class, since Handles.cpp defines the
// method outside it, and an override in each concrete kit, since the row becomes a pure virtual.
// Results come back through pointer parameters because the return value is taken by the result
// code. Each row but the last ends in a backslash; a // comment put inside the list would swallow
// the rows after it, because lines are joined before comments are removed.
#define AUDIOKIT_OTHER_OPERATIONS(X) \
    X(Sound, release, ()) \
    X(Sound, getLength, (unsigned* length, unsigned lengthType), length, lengthType) \
    X(Sound, getFormat, (int* type, int* format, int* channels, int* bits), type, format, channels, bits) \
    X(Sound, getDefaults, (float* frequency, float* volume, float* pan, int* priority), frequency, volume, pan, priority) \
    X(Sound, getMode, (unsigned* mode), mode) \
    X(Sound, setMode, (unsigned mode), mode) \
    X(Sound, lock, (unsigned offset, unsigned length, void** pointer1, void** pointer2, unsigned* length1, unsigned* length2), offset, length, pointer1, pointer2, length1, length2) \
    X(Sound, unlock, (void* pointer1, void* pointer2, unsigned length1, unsigned length2), pointer1, pointer2, length1, length2) \
    X(Sound, setUserData, (void* userData), userData) \
    X(Sound, getUserData, (void** userData), userData) \
    X(Channel, stop, ()) \
    X(Channel, setPaused, (bool paused), paused) \
    X(Channel, getPaused, (bool* paused), paused) \
    X(Channel, isPlaying, (bool* playing), playing) \
    X(Channel, setVolume, (float volume), volume) \
    X(Channel, getVolume, (float* volume), volume) \
    X(Channel, setFrequency, (float frequency), frequency) \
    X(Channel, getFrequency, (float* frequency), frequency) \
    X(Channel, setPan, (float pan), pan) \
    X(Channel, getPan, (float* pan), pan) \
    X(Channel, setMute, (bool mute), mute) \
    X(Channel, getMute, (bool* mute), mute) \
    X(Channel, setPriority, (int priority), priority) \
    X(Channel, getPriority, (int* priority), priority) \
    X(Channel, setMode, (unsigned mode), mode) \
    X(Channel, getMode, (unsigned* mode), mode) \
    X(Channel, setPosition, (unsigned position, unsigned positionType), position, positionType) \
    X(Channel, getPosition, (unsigned* position, unsigned positionType), position, positionType) \
    X(Channel, setDelay, (int delayType, unsigned delayHi, unsigned delayLo), delayType, delayHi, delayLo) \
    X(Channel, getDelay, (int delayType, unsigned* delayHi, unsigned* delayLo), delayType, delayHi, delayLo) \
    X(Channel, set3DAttributes, (const Vector* position, const Vector* velocity), position, velocity) \
    X(Channel, get3DAttributes, (Vector* position, Vector* velocity), position, velocity) \
    X(Channel, set3DMinMaxDistance, (float minDistance, float maxDistance), minDistance, maxDistance) \
    X(Channel, get3DMinMaxDistance, (float* minDistance, float* maxDistance), minDistance, maxDistance) \
    X(Channel, set3DConeSettings, (float insideAngle, float outsideAngle, float outsideVolume), insideAngle, outsideAngle, outsideVolume) \
    X(Channel, get3DConeSettings, (float* insideAngle, float* outsideAngle, float* outsideVolume), insideAngle, outsideAngle, outsideVolume) \
    X(Channel, set3DConeOrientation, (const Vector* orientation), orientation) \
    X(Channel, get3DConeOrientation, (Vector* orientation), orientation) \
    X(Channel, set3DDopplerLevel, (float level), level) \
    X(Channel, get3DDopplerLevel, (float* level), level) \
    X(Channel, set3DPanLevel, (float level), level) \
    X(Channel, get3DPanLevel, (float* level), level) \
    X(Channel, set3DSpread, (float angle), angle) \
    X(Channel, get3DSpread, (float* angle), angle) \
    X(Channel, setChannelGroup, (ChannelGroup group), group) \
    X(Channel, getChannelGroup, (ChannelGroup* group), group) \
    X(Channel, setReverbProperties, (const ReverbChannelProperties* properties), properties) \
    X(Channel, getReverbProperties, (ReverbChannelProperties* properties), properties) \
    X(Channel, setUserData, (void* userData), userData) \
    X(Channel, getUserData, (void** userData), userData) \
    X(Channel, getCurrentSound, (Sound* sound), sound) \
    X(ChannelGroup, release, ()) \
    X(ChannelGroup, addGroup, (ChannelGroup group), group) \
    X(ChannelGroup, addDSP, (DSP dsp), dsp) \
    X(ChannelGroup, setVolume, (float volume), volume) \
    X(ChannelGroup, getVolume, (float* volume), volume) \
    X(ChannelGroup, getName, (char* name, int nameLength), name, nameLength) \
    X(ChannelGroup, getNumChannels, (int* channels), channels) \
    X(ChannelGroup, getParentGroup, (ChannelGroup* group), group) \
    X(DSP, release, ()) \
    X(DSP, remove, ()) \
    X(DSP, setBypass, (bool bypass), bypass) \
    X(DSP, getBypass, (bool* bypass), bypass) \
    X(DSP, setActive, (bool active), active) \
    X(DSP, getActive, (bool* active), active) \
    X(DSP, setParameter, (int index, float value), index, value) \
    X(DSP, getParameter, (int index, float* value), index, value) \
    X(DSP, setUserData, (void* userData), userData) \
    X(DSP, getUserData, (void** userData), userData) \
    X(Reverb, release, ()) \
    X(Reverb, set3DAttributes, (const Vector* position, float minDistance, float maxDistance), position, minDistance, maxDistance) \
    X(Reverb, get3DAttributes, (Vector* position, float* minDistance, float* maxDistance), position, minDistance, maxDistance) \
    X(Reverb, setProperties, (const ReverbProperties* properties), properties) \
    X(Reverb, getProperties, (ReverbProperties* properties), properties) \
    X(Reverb, setActive, (bool active), active) \
    X(Reverb, getActive, (bool* active), active) \
    X(System, release, ()) \
    X(System, init, (int maxChannels, unsigned flags, void* extraDriverData), maxChannels, flags, extraDriverData) \
    X(System, close, ()) \
    X(System, update, ()) \
    X(System, getNumDrivers, (int* numDrivers), numDrivers) \
    X(System, getDriverInfo, (int id, char* name, int nameLength), id, name, nameLength) \
    X(System, getDriver, (int* driver), driver) \
    X(System, setDriver, (int driver), driver) \
    X(System, getDriverCaps, (int id, unsigned* caps, int* controlPanelOutputRate, int* controlPanelSpeakerMode), id, caps, controlPanelOutputRate, controlPanelSpeakerMode) \
    X(System, setOutput, (int output), output) \
    X(System, getOutput, (int* output), output) \
    X(System, setSpeakerMode, (int speakerMode), speakerMode) \
    X(System, getSpeakerMode, (int* speakerMode), speakerMode) \
    X(System, setDSPBufferSize, (unsigned bufferLength, int numBuffers), bufferLength, numBuffers) \
    X(System, getDSPBufferSize, (unsigned* bufferLength, int* numBuffers), bufferLength, numBuffers) \
    X(System, setStreamBufferSize, (unsigned fileBufferSize, unsigned fileBufferSizeType), fileBufferSize, fileBufferSizeType) \
    X(System, getStreamBufferSize, (unsigned* fileBufferSize, unsigned* fileBufferSizeType), fileBufferSize, fileBufferSizeType) \
    X(System, setCallback, (SystemCallback callback), callback) \
    X(System, set3DRolloffCallback, (RolloffCallback callback), callback) \
    X(System, set3DSettings, (float dopplerScale, float distanceFactor, float rolloffScale), dopplerScale, distanceFactor, rolloffScale) \
    X(System, get3DSettings, (float* dopplerScale, float* distanceFactor, float* rolloffScale), dopplerScale, distanceFactor, rolloffScale) \
    X(System, set3DListenerAttributes, (int listener, const Vector* position, const Vector* velocity, const Vector* forward, const Vector* up), listener, position, velocity, forward, up) \
    X(System, get3DListenerAttributes, (int listener, Vector* position, Vector* velocity, Vector* forward, Vector* up), listener, position, velocity, forward, up) \
    X(System, getMasterChannelGroup, (ChannelGroup* group), group) \
    X(System, createChannelGroup, (const char* name, ChannelGroup* group), name, group) \
    X(System, createDSP, (const DSPDescription* description, DSP* dsp), description, dsp) \
    X(System, createDSPByType, (int type, DSP* dsp), type, dsp) \
    X(System, createReverb, (Reverb* reverb), reverb) \
    X(System, playSound, (int channelIndex, Sound sound, bool paused, Channel* channel), channelIndex, sound, paused, channel) \
    X(System, playDSP, (int channelIndex, DSP dsp, bool paused, Channel* channel), channelIndex, dsp, paused, channel) \
    X(System, getDSPClock, (unsigned* hi, unsigned* lo), hi, lo) \
    X(System, getOutputClock, (unsigned* hi, unsigned* lo), hi, lo) \
    X(System, getSoftwareFormat, (int* sampleRate, int* format, int* numOutputChannels, int* maxInputChannels, int* resampleMethod, int* bits), sampleRate, format, numOutputChannels, maxInputChannels, resampleMethod, bits) \
    X(System, getChannelsPlaying, (int* channels), channels) \
    X(System, setThreadHooks, (ThreadHook started, ThreadHook ending, void* userData), started, ending, userData) \
    X(System, setOfflineFile, (const char* utf8Path), utf8Path) \
    X(System, renderOffline, (float* output, unsigned frames), output, frames) \
    X(System, setSteppedOutput, (bool stepped), stepped) \
    X(System, stepOutput, (unsigned frames), frames)

// Strips one pair of parentheses: written in front of a list, AUDIOKIT_UNWRAP (bool paused) is
// itself a macro call that leaves bool paused, and AUDIOKIT_UNWRAP () leaves nothing.
#define AUDIOKIT_UNWRAP(...) __VA_ARGS__
// Puts a comma in front of the arguments only when there are some. __VA_OPT__ judges them after
// their own expansion, so an unwrapped () counts as none. Sound release therefore gives (Sound
// self), while Channel setPaused gives (Channel self, bool paused); a plain comma would leave
// (Sound self, ), which does not compile.
#define AUDIOKIT_LEADING_COMMA(...) __VA_OPT__(, ) __VA_ARGS__
// (Class self, parameters...) for a parenthesised parameter list that may be empty.
#define AUDIOKIT_SELF_PARAMETERS(Class, params) (Class self AUDIOKIT_LEADING_COMMA(AUDIOKIT_UNWRAP params))

namespace AudioKit
{
// The handles' forwarders check only that a handle has a kit. Whether the handle still names a
// live object is left to the implementation, which gets the handle by value as self. Success is
// RESULT_OK, and the other codes go to the caller as they are.
class Kit
{
public:
    // Virtual so that deleting through a Kit pointer runs the derived destructor and uses the
    // derived class's operator delete, if it has one.
    virtual ~Kit() = default;
    // Reached from the free function of the same name only while a kit is installed. Without one,
    // KitEntry.cpp goes straight to KitMemoryInitialize and no Kit object is involved.
    virtual int Memory_Initialize(void* pool, int poolLength, MemoryAllocCallback alloc,
                                  MemoryReallocCallback realloc, MemoryFreeCallback free, unsigned typeMask) = 0;
    // Called in two ways: by the free function when a kit is installed, and by the free
    // System_Create, which hands a new mixer the level stored earlier and ignores the result.
    virtual int Debug_SetLevel(unsigned level) = 0;
    // An installed kit gets the caller's pointer untested, so an override has to expect null. For
    // a new mixer the free function has already refused null.
    virtual int System_Create(System* system) = 0;

// Declares one virtual from one row. The pasted name joins class and operation, so the release of
// a Sound and that of a DSP become Sound_release and DSP_release. The argument names in the
// ellipsis are not used, as a declaration needs only the parameters. Channel setPan becomes
// virtual int Channel_setPan(Channel self, float pan) = 0.
#define AUDIOKIT_DECLARE_PURE(Class, name, params, ...) virtual int Class##_##name AUDIOKIT_SELF_PARAMETERS(Class, params) = 0;
    // A derived class that leaves out one of these stays abstract, so creating it fails to
    // compile. That is what holds the implementations to the table.
    AUDIOKIT_OPERATIONS(AUDIOKIT_DECLARE_PURE)
#undef AUDIOKIT_DECLARE_PURE
};
} // namespace AudioKit
