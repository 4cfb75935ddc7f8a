// The system's operations: set-up before init, init and close, outputs and the mixer thread,
// listener and 3D settings, clocks and offline rendering.
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <thread>

#include "Platform/Audio/MixerKit.h"
#include "Platform/Audio/Spatial.h"

namespace AudioKit
{
namespace
{
// Each thread has its own copy, so raising the flag on the mixer thread leaves IsInsideCallback
// false on the others.
thread_local bool t_InsideCallback = false;

bool OutOfRange(int value, int low, int high)
{
    return value < low || value > high;
}
} // namespace

void SetInsideCallback(bool inside)
{
    t_InsideCallback = inside;
}

bool MixerKit::IsInsideCallback() const
{
    return t_InsideCallback;
}

MixerKit::MixerKit()
{
    // The kit's own handle has index 0 and generation 1. SYSTEM_PROLOGUE compares the handle given
    // to each call with this one.
    uint32_t generation = 1;
    m_Self = System(this, 0, generation);
    if (DeviceOutputFactory factory = GetDeviceOutputFactory())
        m_Device = factory();
}

MixerKit::~MixerKit()
{
    {
        // After System_release the output is already stopped and m_Initialised is false, so only
        // FreeEverythingLocked runs a second time; it must cope with a kit that is already empty.
        Lock lock(m_Mutex);
        if (m_Initialised)
            StopOutput(lock);
        FreeEverythingLocked();
    }
    // Deleted last, once StopOutput has closed the device and joined the mixer thread that feeds
    // its ring.
    delete m_Device;
}

int MixerKit::Memory_Initialize(void* pool, int poolLength, MemoryAllocCallback alloc, MemoryReallocCallback realloc,
                                MemoryFreeCallback free, unsigned typeMask)
{
    return KitMemoryInitialize(pool, poolLength, alloc, realloc, free, typeMask);
}

int MixerKit::Debug_SetLevel(unsigned level)
{
    Lock lock(m_Mutex);
    m_DebugLevel = level;
    return RESULT_OK;
}

// Hands out the handle made in the constructor, so repeated calls give the same system, not a new
// one.
int MixerKit::System_Create(System* system)
{
    if (!system)
        return RESULT_INVALID_PARAM;
    *system = m_Self;
    return RESULT_OK;
}

// Declares `lock` in the scope that uses the macro, so the mutex stays held to the end of that
// scope and the body can unlock it or pass it to StopOutput. The return leaves the calling method
// itself.
#define SYSTEM_PROLOGUE()                                                                                              \
    Lock lock(m_Mutex);                                                                                                \
    if (self != m_Self)                                                                                                \
        return RESULT_INVALID_HANDLE;

int MixerKit::System_release(System self)
{
    {
        // The inner scope lets go of the mutex before `delete this`: the mutex is a member, and
        // the destructor locks it again.
        SYSTEM_PROLOGUE();
        if (m_Initialised)
            StopOutput(lock);
        FreeEverythingLocked();
        m_Initialised = false;
    }
    delete this;
    return RESULT_OK;
}

int MixerKit::System_init(System self, int maxChannels, unsigned flags, void* extraDriverData)
{
    SYSTEM_PROLOGUE();
    if (m_Initialised)
        return RESULT_INITIALIZED;
    // Both ends are allowed: 1 and 4095 pass, 0 and 4096 do not.
    if (OutOfRange(maxChannels, 1, 4095))
        return RESULT_INVALID_PARAM;
    // Clearing before resizing rebuilds each slot with its default values; resize alone would keep
    // the old contents of slots that already exist.
    m_Slots.clear();
    m_Slots.resize(size_t(maxChannels));
    m_Plan.channels.reserve(size_t(maxChannels));
    // Each buffer holds one block of interleaved samples: 1024 frames of two channels need 2048
    // floats. The chain stops at the first failure, so the branch resets all four, whichever were
    // reached.
    if (!m_Silence.Allocate(size_t(m_BlockFrames) * kChannels, MEMORY_DSP_BUFFER) ||
        !m_ReverbSend.Allocate(size_t(m_BlockFrames) * kChannels, MEMORY_DSP_BUFFER) ||
        !m_ChannelBlock.Allocate(size_t(m_BlockFrames) * kChannels, MEMORY_DSP_BUFFER) ||
        !m_ZoneReverb.Allocate())
    {
        m_Silence.Reset();
        m_ReverbSend.Reset();
        m_ChannelBlock.Reset();
        m_ZoneReverb.Free();
        return RESULT_MEMORY;
    }
    m_ZoneWasActive = false;
    GroupObject* master = nullptr;
    // Stays null until the creation has succeeded, so a failure cannot leave it pointing at a
    // group from an earlier session.
    m_Master = nullptr;
    int result = CreateGroupLocked("master", master);
    if (result != RESULT_OK)
    {
        FreeEverythingLocked();
        return result;
    }
    m_Master = master;
    m_Clock = 0;
    // Set before the output starts and taken back if that fails. A mixer thread started here
    // blocks on m_Mutex at the top of RunThread until init returns, so it never sees a half-built
    // system.
    m_Initialised = true;
    result = StartOutputLocked();
    if (result != RESULT_OK)
    {
        m_Initialised = false;
        FreeEverythingLocked();
    }
    return result;
}

int MixerKit::System_close(System self)
{
    SYSTEM_PROLOGUE();
    // Closing a system that is not initialised counts as success. Unlike release, close keeps the
    // kit, so init may be called again.
    if (!m_Initialised)
        return RESULT_OK;
    // The order matters: the mixer thread works on the kit's objects until StopOutput has joined
    // it, so nothing may be freed before that.
    StopOutput(lock);
    FreeEverythingLocked();
    m_Initialised = false;
    return RESULT_OK;
}

int MixerKit::System_update(System self)
{
    SYSTEM_PROLOGUE();
    bool changed = m_Device && m_Device->TakeDeviceListChange();
    // The mixer works on objects outside the lock during a block. Retired ones may still be in use
    // then, so they are left for a later update.
    if (!m_MixerInBlock)
        FreeRetiredLocked();
    // Copied while locked because another thread may replace it. The lock must be dropped before
    // the call, or a callback that calls back into the system would block on it.
    SystemCallback callback = m_SystemCallback;
    lock.unlock();
    // The device callback runs here, on the main thread, so it may reconfigure the system.
    if (changed && callback)
        callback(self, SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED, nullptr, nullptr);
    return RESULT_OK;
}

int MixerKit::System_getNumDrivers(System self, int* numDrivers)
{
    SYSTEM_PROLOGUE();
    if (!numDrivers)
        return RESULT_INVALID_PARAM;
    // The two outputs without hardware count as one driver with id 0. Autodetect still counts real
    // devices, so it can report 0 here even though init would then fall back to no sound.
    if (m_OutputType == OUTPUTTYPE_NOSOUND || m_OutputType == OUTPUTTYPE_OFFLINE)
        *numDrivers = 1;
    else
        *numDrivers = m_Device ? m_Device->NumDrivers() : 0;
    return RESULT_OK;
}

int MixerKit::System_getDriverInfo(System self, int id, char* name, int nameLength)
{
    SYSTEM_PROLOGUE();
    if (!name || nameLength <= 0)
        return RESULT_INVALID_PARAM;
    if (m_OutputType == OUTPUTTYPE_NOSOUND || m_OutputType == OUTPUTTYPE_OFFLINE)
    {
        if (id != 0)
            return RESULT_INVALID_PARAM;
        // Cuts a long name and always ends it with a zero: a nameLength of 4 gives "No " for "No
        // sound".
        std::snprintf(name, size_t(nameLength), "%s", m_OutputType == OUTPUTTYPE_NOSOUND ? "No sound" : "Offline");
        return RESULT_OK;
    }
    if (!m_Device || !m_Device->DriverName(id, name, nameLength))
        return RESULT_INVALID_PARAM;
    return RESULT_OK;
}

int MixerKit::System_getDriver(System self, int* driver)
{
    SYSTEM_PROLOGUE();
    if (!driver)
        return RESULT_INVALID_PARAM;
    *driver = m_Driver;
    return RESULT_OK;
}

int MixerKit::System_setDriver(System self, int driver)
{
    SYSTEM_PROLOGUE();
    int drivers = 1;
    if (m_OutputType == OUTPUTTYPE_AUTODETECT || m_OutputType == OUTPUTTYPE_DEVICE)
        drivers = m_Device ? m_Device->NumDrivers() : 0;
    // With no device the count is 0, so each id is refused, 0 included.
    if (driver < 0 || driver >= drivers)
        return RESULT_INVALID_PARAM;
    m_Driver = driver;
    // Before init the number is only remembered; StartOutputLocked uses it when it opens the
    // device.
    if (!m_Initialised)
        return RESULT_OK;
    // Reopening keeps every object and the clock; only the output starts again.
    StopOutput(lock);
    // If the new driver does not open, the error is returned while the system stays initialised
    // with m_Driver at the new number, and no mixer thread runs.
    return StartOutputLocked();
}

int MixerKit::System_getDriverCaps(System self, int id, unsigned* caps, int* controlPanelOutputRate,
                                   int* controlPanelSpeakerMode)
{
    SYSTEM_PROLOGUE();
    int drivers = 1;
    if (m_OutputType == OUTPUTTYPE_AUTODETECT || m_OutputType == OUTPUTTYPE_DEVICE)
        drivers = m_Device ? m_Device->NumDrivers() : 0;
    if (id < 0 || id >= drivers)
        return RESULT_INVALID_PARAM;
    if (caps)
        *caps = 0;
    if (controlPanelOutputRate)
        *controlPanelOutputRate = kRate;
    if (controlPanelSpeakerMode)
        *controlPanelSpeakerMode = SPEAKERMODE_STEREO;
    return RESULT_OK;
}

int MixerKit::System_setOutput(System self, int output)
{
    SYSTEM_PROLOGUE();
    if (OutOfRange(output, OUTPUTTYPE_AUTODETECT, OUTPUTTYPE_OFFLINE))
        return RESULT_INVALID_PARAM;
    if (m_Initialised)
        return RESULT_INITIALIZED;
    m_OutputType = output;
    // A driver number means something only within its output type, so a new type starts again at
    // driver 0.
    m_Driver = 0;
    return RESULT_OK;
}

int MixerKit::System_getOutput(System self, int* output)
{
    SYSTEM_PROLOGUE();
    if (!output)
        return RESULT_INVALID_PARAM;
    *output = m_OutputType;
    return RESULT_OK;
}

int MixerKit::System_setSpeakerMode(System self, int speakerMode)
{
    SYSTEM_PROLOGUE();
    if (OutOfRange(speakerMode, 0, SPEAKERMODE_MAX))
        return RESULT_INVALID_PARAM;
    if (m_Initialised)
        return RESULT_INITIALIZED;
    m_SpeakerMode = speakerMode;
    return RESULT_OK;
}

int MixerKit::System_getSpeakerMode(System self, int* speakerMode)
{
    SYSTEM_PROLOGUE();
    if (!speakerMode)
        return RESULT_INVALID_PARAM;
    *speakerMode = m_SpeakerMode;
    return RESULT_OK;
}

int MixerKit::System_setDSPBufferSize(System self, unsigned bufferLength, int numBuffers)
{
    SYSTEM_PROLOGUE();
    // Lengths run from 64 to 16384 in steps of 64: 1024 passes, 1000 leaves a remainder of 40 and
    // fails. Two buffers are the least because the ring gets numBuffers - 1 blocks, and one buffer
    // would leave it no room at all.
    if (bufferLength == 0 || bufferLength > 16384 || bufferLength % 64 != 0 || OutOfRange(numBuffers, 2, 16))
        return RESULT_INVALID_PARAM;
    // Init sizes the mix buffers and the ring from these values, so they must not change while the
    // system is initialised.
    if (m_Initialised)
        return RESULT_INITIALIZED;
    m_BlockFrames = bufferLength;
    m_NumBuffers = numBuffers;
    return RESULT_OK;
}

int MixerKit::System_getDSPBufferSize(System self, unsigned* bufferLength, int* numBuffers)
{
    SYSTEM_PROLOGUE();
    if (bufferLength)
        *bufferLength = m_BlockFrames;
    if (numBuffers)
        *numBuffers = m_NumBuffers;
    return RESULT_OK;
}

int MixerKit::System_setStreamBufferSize(System self, unsigned fileBufferSize, unsigned fileBufferSizeType)
{
    SYSTEM_PROLOGUE();
    // The upper limit is 16777216, which is itself accepted.
    if (fileBufferSize == 0 || fileBufferSize > (16u << 20))
        return RESULT_INVALID_PARAM;
    if (fileBufferSizeType != TIMEUNIT_RAWBYTES && fileBufferSizeType != TIMEUNIT_PCMBYTES)
        return RESULT_INVALID_PARAM;
    m_StreamBufferSize = fileBufferSize;
    m_StreamBufferUnit = fileBufferSizeType;
    return RESULT_OK;
}

int MixerKit::System_getStreamBufferSize(System self, unsigned* fileBufferSize, unsigned* fileBufferSizeType)
{
    SYSTEM_PROLOGUE();
    if (fileBufferSize)
        *fileBufferSize = m_StreamBufferSize;
    if (fileBufferSizeType)
        *fileBufferSizeType = m_StreamBufferUnit;
    return RESULT_OK;
}

int MixerKit::System_setCallback(System self, SystemCallback callback)
{
    SYSTEM_PROLOGUE();
    m_SystemCallback = callback;
    return RESULT_OK;
}

int MixerKit::System_set3DRolloffCallback(System self, RolloffCallback callback)
{
    SYSTEM_PROLOGUE();
    m_Rolloff = callback;
    return RESULT_OK;
}

int MixerKit::System_set3DSettings(System self, float dopplerScale, float distanceFactor, float rolloffScale)
{
    SYSTEM_PROLOGUE();
    m_DopplerScale = NonNegative(dopplerScale);
    m_DistanceFactor = NonNegative(distanceFactor);
    m_RolloffScale = NonNegative(rolloffScale);
    return RESULT_OK;
}

int MixerKit::System_get3DSettings(System self, float* dopplerScale, float* distanceFactor, float* rolloffScale)
{
    SYSTEM_PROLOGUE();
    if (dopplerScale)
        *dopplerScale = m_DopplerScale;
    if (distanceFactor)
        *distanceFactor = m_DistanceFactor;
    if (rolloffScale)
        *rolloffScale = m_RolloffScale;
    return RESULT_OK;
}

int MixerKit::System_set3DListenerAttributes(System self, int listener, const Vector* position,
                                             const Vector* velocity, const Vector* forward, const Vector* up)
{
    SYSTEM_PROLOGUE();
    // There is a single listener, with index 0.
    if (listener != 0)
        return RESULT_INVALID_PARAM;
    // A null pointer keeps the stored value, so a caller can move the listener without repeating
    // its orientation.
    if (position)
        m_ListenerPosition = Finite(*position);
    if (velocity)
        m_ListenerVelocity = Finite(*velocity);
    if (forward)
        m_ListenerForward = Finite(*forward);
    if (up)
        m_ListenerUp = Finite(*up);
    return RESULT_OK;
}

int MixerKit::System_get3DListenerAttributes(System self, int listener, Vector* position, Vector* velocity,
                                             Vector* forward, Vector* up)
{
    SYSTEM_PROLOGUE();
    if (listener != 0)
        return RESULT_INVALID_PARAM;
    if (position)
        *position = m_ListenerPosition;
    if (velocity)
        *velocity = m_ListenerVelocity;
    if (forward)
        *forward = m_ListenerForward;
    if (up)
        *up = m_ListenerUp;
    return RESULT_OK;
}

int MixerKit::System_getDSPClock(System self, unsigned* hi, unsigned* lo)
{
    SYSTEM_PROLOGUE();
    // The 64-bit clock is split into two halves, so both pointers are required. A clock of
    // 4294967301 gives hi 1 and lo 5.
    if (!hi || !lo)
        return RESULT_INVALID_PARAM;
    *hi = unsigned(m_Clock >> 32);
    *lo = unsigned(m_Clock & 0xFFFFFFFFu);
    return RESULT_OK;
}

int MixerKit::System_getOutputClock(System self, unsigned* hi, unsigned* lo)
{
    SYSTEM_PROLOGUE();
    if (!hi || !lo)
        return RESULT_INVALID_PARAM;
    // Counts frames the output has consumed, not frames mixed. With a device it trails the mixed
    // frames by what the ring still holds; offline it is the total that renderOffline has handed
    // out.
    uint64_t taken = m_OfflineHandedOut;
    if (m_ActiveOutput == OUTPUTTYPE_DEVICE)
        taken = m_Ring.FramesTaken();
    else if (m_ActiveOutput == OUTPUTTYPE_NOSOUND)
        taken = m_Discarded.load();
    *hi = unsigned(taken >> 32);
    *lo = unsigned(taken & 0xFFFFFFFFu);
    return RESULT_OK;
}

int MixerKit::System_getSoftwareFormat(System self, int* sampleRate, int* format, int* numOutputChannels,
                                       int* maxInputChannels, int* resampleMethod, int* bits)
{
    SYSTEM_PROLOGUE();
    if (sampleRate)
        *sampleRate = kRate;
    if (format)
        *format = SOUND_FORMAT_PCMFLOAT;
    if (numOutputChannels)
        *numOutputChannels = kChannels;
    if (maxInputChannels)
        *maxInputChannels = kChannels;
    if (resampleMethod)
        *resampleMethod = 1; // linear
    if (bits)
        *bits = 32;
    return RESULT_OK;
}

int MixerKit::System_getChannelsPlaying(System self, int* channels)
{
    SYSTEM_PROLOGUE();
    if (!channels)
        return RESULT_INVALID_PARAM;
    int playing = 0;
    // Counts slots in use, so paused channels are included.
    for (const ChannelSlot& slot : m_Slots)
        playing += slot.inUse ? 1 : 0;
    *channels = playing;
    return RESULT_OK;
}

int MixerKit::System_setThreadHooks(System self, ThreadHook started, ThreadHook ending, void* userData)
{
    SYSTEM_PROLOGUE();
    // RunThread reads the hooks once as it starts, so a change made while the mixer thread runs
    // takes effect the next time the output starts.
    m_ThreadStarted = started;
    m_ThreadEnding = ending;
    m_ThreadHookData = userData;
    return RESULT_OK;
}

int MixerKit::System_setOfflineFile(System self, const char* utf8Path)
{
    SYSTEM_PROLOGUE();
    // An empty vector means no file, which is what a null path leaves. Otherwise the terminating
    // zero is stored too, so that data() can be passed on as a C string.
    m_OfflinePath.clear();
    if (utf8Path)
        m_OfflinePath.assign(utf8Path, utf8Path + std::strlen(utf8Path) + 1);
    // With offline output running, the file is switched at once; in other cases StartOutputLocked
    // opens it later.
    if (m_Initialised && m_ActiveOutput == OUTPUTTYPE_OFFLINE)
    {
        m_OfflineFile.Close();
        if (!m_OfflinePath.empty() && !m_OfflineFile.Open(m_OfflinePath.data(), kChannels, kRate))
            return RESULT_FILE_NOTFOUND;
    }
    return RESULT_OK;
}

int MixerKit::System_renderOffline(System self, float* output, unsigned frames)
{
    {
        // The lock covers only the checks and is released at the end of this scope, before mixing
        // begins.
        SYSTEM_PROLOGUE();
        if (!m_Initialised)
            return RESULT_UNINITIALIZED;
        if (m_ActiveOutput != OUTPUTTYPE_OFFLINE || (!output && frames > 0))
            return RESULT_INVALID_PARAM;
    }
    // The caller's thread is the mixer here: no lock is held across the blocks. Only the frames
    // asked for are mixed (the last block of a render may be short), so that a sound played
    // between two renders starts at the first frame of the next one, not at a later block's.
    unsigned done = 0;
    // With blocks of 1024, a request for 2500 frames is mixed as 1024, 1024 and 452. Zero frames
    // skip the loop.
    while (done < frames)
    {
        const unsigned run = std::min(m_BlockFrames, frames - done);
        MixBlock(output + size_t(done) * kChannels, run);
        done += run;
    }
    Lock lock(m_Mutex);
    // Counted before the file is written: if Append fails, the caller's buffer is already filled
    // and the clock has moved on.
    m_OfflineHandedOut += frames;
    if (m_OfflineFile.IsOpen() && !m_OfflineFile.Append(output, frames))
        return RESULT_FILE_NOTFOUND;
    return RESULT_OK;
}

int MixerKit::System_setSteppedOutput(System self, bool stepped)
{
    SYSTEM_PROLOGUE();
    if (m_Initialised)
        return RESULT_INITIALIZED;
    // Only a request: StartOutputLocked turns it into m_StepActive if the output is a device that
    // reports IsCapture.
    m_Stepped = stepped;
    return RESULT_OK;
}

int MixerKit::System_stepOutput(System self, unsigned frames)
{
    SYSTEM_PROLOGUE();
    if (!m_Initialised)
        return RESULT_UNINITIALIZED;
    if (!m_Stepped)
        return RESULT_INVALID_PARAM;
    // With any other output the mixer paces itself, so a step succeeds at once without waiting.
    if (!m_StepActive || !m_ThreadRunning)
        return RESULT_OK;
    // Grants add up, and the mixer thread works them off in blocks: 1500 frames with blocks of
    // 1024 become 1024 and 476. The wait below releases the mutex, which the mixer needs to take
    // the grant.
    m_StepBudget += frames;
    m_ThreadWake.notify_all();
    // Mixed before the caller goes on, so that what it plays next lands after these frames. A device
    // that stopped taking frames is not waited for beyond a few seconds.
    const bool done = m_StepDone.wait_for(lock, std::chrono::seconds(5), [&] { return m_StepBudget == 0 || m_StopThread.load(); });
    return done ? RESULT_OK : RESULT_OUTPUT_INIT;
}

// Needs the lock held and no mixer thread running. It settles the output type, prepares the
// buffers and ring, opens the device and starts the thread last, when all it reads is ready.
int MixerKit::StartOutputLocked()
{
    m_StepActive = false;
    int type = m_OutputType;
    // The choice goes to m_ActiveOutput, and m_OutputType keeps the request, so the next start
    // looks for devices afresh.
    if (type == OUTPUTTYPE_AUTODETECT)
        type = (m_Device && m_Device->NumDrivers() > 0) ? OUTPUTTYPE_DEVICE : OUTPUTTYPE_NOSOUND;
    m_ActiveOutput = type;
    if (type == OUTPUTTYPE_OFFLINE)
    {
        m_OfflineHandedOut = 0;
        if (!m_OfflinePath.empty() && !m_OfflineFile.Open(m_OfflinePath.data(), kChannels, kRate))
            return RESULT_FILE_NOTFOUND;
        // Offline output has no mixer thread; whoever calls renderOffline does the mixing.
        return RESULT_OK;
    }
    if (!m_ThreadBlock.Allocate(size_t(m_BlockFrames) * kChannels, MEMORY_DSP_BUFFER))
        return RESULT_MEMORY;
    if (type == OUTPUTTYPE_DEVICE)
    {
        if (!m_Device || m_Device->NumDrivers() <= 0)
            return RESULT_OUTPUT_INIT;
        // Patient from the device's first pull: a stepped capture's first frames come with the
        // caller's first step, however late.
        m_StepActive = m_Stepped && m_Device->IsCapture();
        // With 4 buffers of 1024 frames the ring holds 3 blocks, 3072 frames. It must be
        // configured before Open, since the device may start pulling from it straight away.
        int result = m_Ring.Configure(m_BlockFrames, unsigned(m_NumBuffers - 1), m_StepActive);
        if (result != RESULT_OK)
            return result;
        if (m_Device->Open(m_Driver, m_BlockFrames, m_Ring) != RESULT_OK)
            return RESULT_OUTPUT_INIT;
    }
    // An earlier StopOutput left this true; without the reset a new thread would end at once.
    m_StopThread.store(false);
    if (pthread_create(&m_Thread, nullptr, &MixerKit::ThreadMain, this) != 0)
    {
        // The device is already open here and would go on pulling from a ring that nobody fills.
        if (type == OUTPUTTYPE_DEVICE)
            m_Device->Close();
        return RESULT_OUTPUT_INIT;
    }
    m_ThreadRunning = true;
    return RESULT_OK;
}

// Expects the lock held and returns with it held, but drops it on the way, so other calls can get
// in between and the caller must not rely on state read earlier.
void MixerKit::StopOutput(Lock& lock)
{
    // The device goes first, while the mixer still feeds it: what it writes last is mixed sound,
    // never the silence of a stopped ring. Closing waits for the device's callback, which never
    // waits for the kit's lock.
    if (m_ActiveOutput == OUTPUTTYPE_DEVICE && m_Device)
    {
        // The mixer needs this lock to finish its blocks and to book stepped frames, so holding it
        // here would stop the feed that the device is still using.
        lock.unlock();
        if (m_StepActive)
        {
            // A stepped device waits for frames: it takes what was mixed (a few seconds at most),
            // then stops waiting.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (m_Ring.FramesHeld() > 0 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // Wakes a device callback that is waiting in Pop, which for a patient ring could
            // otherwise hold up Close for seconds.
            m_Ring.Stop();
        }
        m_Device->Close();
        lock.lock();
    }
    if (m_ThreadRunning)
    {
        // The flag is set before the wake-ups because the waiting sides test it when they wake.
        // The mutex is held throughout, so a thread cannot miss the notice between testing the
        // flag and going to sleep.
        m_StopThread.store(true);
        m_Ring.Stop();
        m_ThreadWake.notify_all();
        m_StepDone.notify_all();
        lock.unlock();
        // Joined without the lock, since the mixer thread may need it once more before it can end;
        // holding it would deadlock.
        pthread_join(m_Thread, nullptr);
        lock.lock();
        // Keeps a second StopOutput from joining the same thread again.
        m_ThreadRunning = false;
    }
    m_OfflineFile.Close();
}

void* MixerKit::ThreadMain(void* self)
{
    pthread_setname_np(pthread_self(), "AudioKitMixer");
    static_cast<MixerKit*>(self)->RunThread();
    return nullptr;
}

void MixerKit::RunThread()
{
    ThreadHook started, ending;
    void* hookData;
    int output;
    unsigned frames;
    {
        // Copied under the lock so that the hooks can be called without it.
        Lock lock(m_Mutex);
        started = m_ThreadStarted;
        ending = m_ThreadEnding;
        hookData = m_ThreadHookData;
        output = m_ActiveOutput;
        frames = m_BlockFrames;
    }
    if (started)
        started(hookData);
    bool stepped;
    {
        Lock lock(m_Mutex);
        stepped = m_StepActive;
    }
    // Stepped: no more than the frames granted, up to a block at a time; the grant's caller waits
    // until they are mixed.
    auto granted = [&](unsigned& count) {
        Lock lock(m_Mutex);
        m_ThreadWake.wait(lock, [&] { return m_StepBudget > 0 || m_StopThread.load(); });
        if (m_StopThread.load())
            return false;
        // The minimum is taken in 64 bits and only then narrowed, so a very large budget is not
        // cut off first.
        count = unsigned(std::min<uint64_t>(frames, m_StepBudget));
        return true;
    };
    auto mixed = [&](unsigned count) {
        Lock lock(m_Mutex);
        // Called after Push, so the budget reaches zero, and stepOutput returns, only when the
        // frames have been offered to the ring.
        m_StepBudget -= count;
        if (m_StepBudget == 0)
            m_StepDone.notify_all();
    };
    if (output == OUTPUTTYPE_DEVICE)
    {
        // Space for a whole block is awaited before mixing, so the Push below has room. Stopping
        // the ring ends the wait with false.
        while (m_Ring.WaitForSpace() && !m_StopThread.load())
        {
            unsigned count = frames;
            if (stepped && !granted(count))
                break;
            MixBlock(m_ThreadBlock.data(), count);
            m_Ring.Push(m_ThreadBlock.data(), count);
            if (stepped)
                mixed(count);
        }
    }

    else
    {
        // No sound: mix and discard at the pace of the clock.
        using Clock = std::chrono::steady_clock;
        // Multiplied in 64 bits: 16384 frames times a billion would overflow 32. At a rate of
        // 48000, 1024 frames take 21333333 ns.
        const auto blockTime = std::chrono::nanoseconds(uint64_t(frames) * 1000000000ull / kRate);
        auto next = Clock::now();
        while (!m_StopThread.load())
        {
            MixBlock(m_ThreadBlock.data(), m_BlockFrames);
            m_Discarded.fetch_add(frames);
            // Counted from the last deadline, not from now, so mixing time does not add up as
            // drift. After a late block the wait returns at once until the pace is regained.
            next += blockTime;
            Lock lock(m_Mutex);
            m_ThreadWake.wait_until(lock, next, [&] { return m_StopThread.load(); });
        }
    }
    // Runs on the mixer thread before the join in StopOutput returns, so the hook's data must live
    // until the output has stopped.
    if (ending)
        ending(hookData);
}
} // namespace AudioKit
