#pragma once
// A script as an audio filter: the kit unit behind a script component whose class has
// "OnAudioFilterRead". The unit's read callback, on the mixer thread, hands the block to the
// script in the second scratch array with the channel count and takes back what the script
// wrote. Made bypassed; the owning script lifts the bypass while it is enabled.

#include <atomic>
#include <cstdint>

#include "Platform/Audio/AudioKit.h"
#include "Runtime/Mono/ScriptingTypes.h"

class MonoBehaviour;
class AudioSource;

class AudioCustomFilter
{
public:
    explicit AudioCustomFilter(MonoBehaviour* owner);
    virtual ~AudioCustomFilter();
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    // The unit (made again after a release); the module hands its address out. Null handle when
    // the kit could not make one.
    AudioKit::DSP* GetOrCreateDSP();
    AudioKit::DSP* GetDSPIfExists() { return m_DSP ? &m_DSP : nullptr; }
    // Stops a source that plays the unit, then releases it (the kit waits for a callback running).
    void ReleaseDSP();

    MonoBehaviour* GetOwner() const { return m_Owner; }
    AudioSource* GetPlayingSource() const { return m_PlayingSource; }
    void SetPlayingSource(AudioSource* source) { m_PlayingSource = source; }
    bool IsInCallback() const { return m_InCallback.load(); }
    // The owner's enabled state as the mixer thread sees it: its script un-bypasses the unit while
    // enabled (SetFilterDSPBypass), so the callback never reads the behaviour's own flag.
    void SetOwnerEnabled(bool enabled) { m_OwnerEnabled.store(enabled); }

    // The script filter a unit belongs to (its user data), or null for any other unit.
    static AudioCustomFilter* FromDSP(AudioKit::DSP dsp);

private:
    static int ReadCallback(AudioKit::DSPState* state, float* in, float* out, unsigned length, int inChannels,
                            int outChannels);
    void Read(const float* in, float* out, unsigned length, int inChannels, int outChannels);

    // Tells a script filter's user data from anything else a unit may carry.
    static constexpr uint32_t kMagic = 0x41554346; // "AUCF"
    uint32_t m_Magic = kMagic;
    MonoDomain* m_Domain = nullptr;
    AudioKit::DSP m_DSP;
    MonoBehaviour* m_Owner;
    std::atomic<bool> m_InCallback{false};
    std::atomic<bool> m_OwnerEnabled{false};
    AudioSource* m_PlayingSource = nullptr;
};
