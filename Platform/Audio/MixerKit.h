#pragma once
// The kit behind System_Create: the objects, the main-thread operations, and the mixer that
// renders blocks from them (MixBlock.cpp) on its own thread or on the offline caller's.
//
// Locking: one lock guards every object. Main-thread operations hold it throughout. The mixer
// holds it while it takes a plan of the block (which channels, groups and units, with their
// settings) and while it writes positions and ends back, and mixes between the two without it,
// so the caller's callbacks run with the lock released. Objects released meanwhile stay in memory
// until update finds the mixer between blocks (or close), so the plan never points at freed memory.

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "Platform/Audio/DeviceOutput.h"
#include "Platform/Audio/Effects/ReverbNetwork.h"
#include "Platform/Audio/FloatWavFile.h"
#include "Platform/Audio/Kit.h"
#include "Platform/Audio/MixPlan.h"
#include "Platform/Audio/MixerObjects.h"
#include "Platform/Audio/OutputRing.h"

namespace AudioKit
{
class MixerKit final : public Kit, public KitObject
{
public:
    MixerKit();
    ~MixerKit() override;

    int Memory_Initialize(void* pool, int poolLength, MemoryAllocCallback alloc, MemoryReallocCallback realloc,
                          MemoryFreeCallback free, unsigned typeMask) override;
    int Debug_SetLevel(unsigned level) override;
    int System_Create(System* system) override;

#define AUDIOKIT_DECLARE_OVERRIDE(Class, name, params, ...) int Class##_##name AUDIOKIT_SELF_PARAMETERS(Class, params) override;
    AUDIOKIT_OPERATIONS(AUDIOKIT_DECLARE_OVERRIDE)
#undef AUDIOKIT_DECLARE_OVERRIDE

    // The mix's constants.
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

private:
    friend class MixPass;
    using Lock = std::unique_lock<std::mutex>;

    // Which objects a callback in flight serves (-1: none of that kind).
    struct InFlight
    {
        int channel = -1;
        int sound = -1;
        int dsp = -1;
    };

    // Objects
    SoundObject* FindSound(const Sound& sound) const { return sound.kit() == this ? m_Sounds.Get(sound) : nullptr; }
    GroupObject* FindGroup(const ChannelGroup& group) const
    {
        return group.kit() == this ? m_Groups.Get(group) : nullptr;
    }
    DSPObject* FindDSP(const DSP& dsp) const { return dsp.kit() == this ? m_DSPs.Get(dsp) : nullptr; }
    ReverbObject* FindReverb(const Reverb& reverb) const
    {
        return reverb.kit() == this ? m_Reverbs.Get(reverb) : nullptr;
    }
    ChannelSlot* FindChannel(const Channel& channel);
    Channel HandleOf(uint32_t index) const { return Channel(const_cast<MixerKit*>(this), index, m_Slots[index].generation); }

    int CreateGroupLocked(const char* name, GroupObject*& created);
    void DetachGroupLocked(GroupObject* group);
    void DetachDSPLocked(DSPObject* dsp);
    void ReleaseSoundLocked(Lock& lock, SoundObject* sound);
    void ReleaseDSPLocked(Lock& lock, DSPObject* dsp);
    void ReleaseGroupLocked(GroupObject* group);
    int StartChannelLocked(int channelIndex, SoundObject* sound, DSPObject* dsp, bool paused, Channel* channel);
    int TakeSlotLocked(int channelIndex, int priority, uint32_t& slot);
    // Ends a channel: its handle turns invalid and what only it used is retired.
    void EndChannelLocked(uint32_t index);
    void StopChannelLocked(Lock& lock, uint32_t index);
    void WaitForCallbacksLocked(Lock& lock, int channel, int sound, int dsp);
    bool IsInsideCallback() const;

    // Retiring: deleted once the mixer is between blocks.
    template <class T>
    void Retire(T* object)
    {
        m_Retired.push_back({object, [](void* p) { delete static_cast<T*>(p); }});
    }
    void FreeRetiredLocked();
    void FreeEverythingLocked();

    // Outputs and the thread
    int StartOutputLocked();
    void StopOutput(Lock& lock);
    static void* ThreadMain(void* self);
    void RunThread();

    // Mixing (MixBlock.cpp)
    // frames: at most m_BlockFrames (the device's thread mixes whole blocks; the offline output the
    // frames it is asked for).
    void MixBlock(float* output, unsigned frames);

    // Sounds (MixerKitSound.cpp)
    int CreateSoundLocked(const char* nameOrData, unsigned mode, const CreateSoundExInfo* info, Sound* sound,
                          System self);

    mutable std::mutex m_Mutex;
    std::condition_variable m_CallbackDone;
    std::condition_variable m_ThreadWake;
    InFlight m_InFlight;

    System m_Self;
    bool m_Initialised = false;
    unsigned m_DebugLevel = 0;

    // Settings before init
    int m_OutputType = OUTPUTTYPE_AUTODETECT;
    int m_ActiveOutput = OUTPUTTYPE_NOSOUND;
    int m_Driver = 0;
    int m_SpeakerMode = SPEAKERMODE_STEREO;
    unsigned m_BlockFrames = 1024;
    int m_NumBuffers = 4;
    unsigned m_StreamBufferSize = 16384;
    unsigned m_StreamBufferUnit = TIMEUNIT_RAWBYTES;
    SystemCallback m_SystemCallback = nullptr;
    RolloffCallback m_Rolloff = nullptr;
    ThreadHook m_ThreadStarted = nullptr, m_ThreadEnding = nullptr;
    void* m_ThreadHookData = nullptr;

    // 3D
    float m_DopplerScale = 1.0f, m_DistanceFactor = 1.0f, m_RolloffScale = 1.0f;
    Vector m_ListenerPosition{0, 0, 0}, m_ListenerVelocity{0, 0, 0};
    Vector m_ListenerForward{0, 0, 1}, m_ListenerUp{0, 1, 0};

    // Objects
    SlotTable<SoundObject> m_Sounds;
    SlotTable<GroupObject> m_Groups;
    SlotTable<DSPObject> m_DSPs;
    SlotTable<ReverbObject> m_Reverbs;
    GroupObject* m_Master = nullptr;
    KitVector<ChannelSlot> m_Slots;
    uint64_t m_PlayCounter = 0;
    struct Retired
    {
        void* object;
        void (*destroy)(void*);
    };
    KitVector<Retired> m_Retired;

    // Clock and mixing state
    uint64_t m_Clock = 0;
    bool m_MixerInBlock = false;
    KitFloats m_Silence; // a block of zeros: a played unit's input
    MixPlan m_Plan;      // mixer only
    // The zone reverb (mixer only): its send of one block, a channel's own block while a zone
    // weighs, and the network.
    KitFloats m_ReverbSend;
    KitFloats m_ChannelBlock;
    ReverbNetwork m_ZoneReverb;
    ReverbProperties m_ZoneApplied;
    bool m_ZoneWasActive = false;

    // Outputs
    DeviceOutput* m_Device = nullptr;
    OutputRing m_Ring;
    pthread_t m_Thread{};
    bool m_ThreadRunning = false;
    std::atomic<bool> m_StopThread{false};
    std::atomic<uint64_t> m_Discarded{0};
    KitFloats m_ThreadBlock;
    // Stepped output (under the lock): the frames granted and not mixed yet; m_StepDone wakes the
    // granting caller.
    bool m_Stepped = false;
    // Stepped and on a capture device: the mixer waits for steps (else it keeps the device's pace
    // and steps do nothing).
    bool m_StepActive = false;
    uint64_t m_StepBudget = 0;
    std::condition_variable m_StepDone;
    // Offline
    uint64_t m_OfflineHandedOut = 0;
    FloatWavFile m_OfflineFile;
    KitVector<char> m_OfflinePath;
};
} // namespace AudioKit
