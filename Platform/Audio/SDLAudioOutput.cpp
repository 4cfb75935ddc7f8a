/*
 * Feeds an SDL2 playback device from an OutputRing. SDL's subsystems start on the first query that
 * needs them; Open then stores the ring and the wait time before SDL's audio thread starts calling
 * Pull, which pops stereo float frames straight into SDL's buffer. The ring is borrowed and must
 * outlive the open device. Device changes reach the owner through an atomic flag, set by an event
 * watch and cleared when read.
 */
#include "Platform/Audio/SDLAudioOutput.h"

#include <SDL.h>

#include <cstring>

#include <atomic>
#include <cstdio>

#include "Platform/Audio/DeviceOutput.h"

namespace AudioKit
{
namespace
{
class SDLAudioOutput final : public DeviceOutput
{
public:
    // The device closes first because its callback uses this object and the ring. The watch and
    // subsystems are released only if Start got both running.
    ~SDLAudioOutput() override
    {
        Close();
        if (m_Running)
        {
            SDL_DelEventWatch(&SDLAudioOutput::Watch, this);
            SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS);
        }
    }

    int NumDrivers() override
    {
        if (!Start())
            return 0;
        int devices = SDL_GetNumAudioDevices(0);
        return devices > 0 ? devices : 0;
    }

    bool DriverName(int driver, char* name, int nameLength) override
    {
        if (driver < 0 || driver >= NumDrivers())
            return false;
        const char* device = SDL_GetAudioDeviceName(driver, 0);
        std::snprintf(name, size_t(nameLength), "%s", device ? device : "");
        return true;
    }

    int Open(int driver, unsigned blockFrames, OutputRing& ring) override
    {
        if (driver < 0 || driver >= NumDrivers())
            return RESULT_OUTPUT_INIT;
        // Once the old device is closed its callback no longer runs, so the ring and wait time can
        // be replaced without a lock.
        Close();
        m_Ring = &ring;
        // A block's time, doubled: the longest the device waits on the mixer before it hears silence.
        m_WaitMicroseconds = unsigned(uint64_t(blockFrames) * 2000000u / 44100u);
        SDL_AudioSpec wanted{};
        wanted.freq = 44100;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 2;
        // samples is a 16-bit field: without the bound, 65536 frames would wrap to 0.
        wanted.samples = Uint16(blockFrames > 65535 ? 65535 : blockFrames);
        wanted.callback = &SDLAudioOutput::Pull;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        // No allowed changes: SDL converts our format to the device's.
        m_Device = SDL_OpenAudioDevice(SDL_GetAudioDeviceName(driver, 0), 0, &wanted, &obtained, 0);
        if (!m_Device)
            return RESULT_OUTPUT_INIT;
        // SDL opens a device paused; this call starts the pulls.
        SDL_PauseAudioDevice(m_Device, 0);
        return RESULT_OK;
    }

    void Close() override
    {
        // 0 is SDL's "no device" id, so closing twice does nothing the second time.
        if (m_Device)
            SDL_CloseAudioDevice(m_Device);
        m_Device = 0;
    }

    // Reads and clears in one step, so an event landing in between is not lost. Several changes
    // before a call are reported as one.
    bool TakeDeviceListChange() override { return m_Changed.exchange(false); }

    // SDL's disk driver writes the device's sound to a file.
    bool IsCapture() override
    {
        const char* driver = Start() ? SDL_GetCurrentAudioDriver() : nullptr;
        return driver != nullptr && std::strcmp(driver, "disk") == 0;
    }

private:
    bool Start()
    {
        // One attempt per object: a failed start is remembered and gives 0 drivers from then on.
        if (m_Tried)
            return m_Running;
        m_Tried = true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        // The watch sees device events only while SDL's event queue runs.
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        {
            // Gives audio back here, because the destructor quits the subsystems only when
            // m_Running is set.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        m_Running = true;
        SDL_AddEventWatch(&SDLAudioOutput::Watch, this);
        return true;
    }

    static void SDLCALL Pull(void* self, Uint8* stream, int length)
    {
        SDLAudioOutput* output = static_cast<SDLAudioOutput*>(self);
        // length is in bytes and a stereo float frame takes 8, so 8192 bytes ask for 1024 frames.
        output->m_Ring->Pop(reinterpret_cast<float*>(stream), unsigned(length) / (2 * sizeof(float)),
                            output->m_WaitMicroseconds);
    }

    static int SDLCALL Watch(void* self, SDL_Event* event)
    {
        if ((event->type == SDL_AUDIODEVICEADDED || event->type == SDL_AUDIODEVICEREMOVED) && !event->adevice.iscapture)
            static_cast<SDLAudioOutput*>(self)->m_Changed.store(true);
        // SDL ignores the result of an event watch.
        return 1;
    }

    bool m_Tried = false;
    bool m_Running = false;
    SDL_AudioDeviceID m_Device = 0;
    OutputRing* m_Ring = nullptr;
    // For 1024-frame blocks this is 1024 * 2000000 / 44100 = 46439. The product is taken in 64
    // bits because 32 would overflow above 2147 frames.
    unsigned m_WaitMicroseconds = 0;
    std::atomic<bool> m_Changed{false};
};

DeviceOutput* MakeSDLOutput()
{
    return new SDLAudioOutput;
}
} // namespace

void RegisterSDLOutput()
{
    SetDeviceOutputFactory(&MakeSDLOutput);
}
} // namespace AudioKit
