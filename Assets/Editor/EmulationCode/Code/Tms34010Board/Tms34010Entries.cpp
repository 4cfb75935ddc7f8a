/*
 * Turns flat calls into guarded calls on the machine, passing along the entry's name for the
 * checks to report under. Initialize prepares the machine and the staging buffer, the three
 * loaders hand over their images, and InitializeCpu sets up the processor. Running, input, sound,
 * score and render entries first ask CheckCpu and do nothing if it refuses. Render joins the two
 * halves: the machine converts its frame into the staging buffer, which is then uploaded to the
 * texture.
 */
#include "Assets/Editor/EmulationCode/Code/Tms34010Board/Tms34010Entries.h"

#include "Assets/Editor/EmulationCode/Code/Framework/EntryPoint.h"
#include "Assets/Editor/EmulationCode/Code/Framework/TextureUpload.h"
#include "Assets/Editor/EmulationCode/Code/TMS34010/TMS34010Core.h"
#include "Assets/Editor/EmulationCode/Code/Tms34010Board/Tms34010Machine.h"

// Reads the machine's traits at once, so the machine must be constructed before this object.
Tms34010Entries::Tms34010Entries(Tms34010Machine& m) : machine(m)
{
    // Indexed by Operation, so the strings must follow the enum's order; an enum value added
    // without a string would leave a null pointer for the loop to append.
    static const char* const kOperations[kOperationCount] = {
        "Initialize", "InitializeRom", "InitializeImageRom", "InitializeEerom", "InitializeCPU", "SkipStartup",
        "RunForOneFrame", "UpdateControls", "AddCoin", "PressStart", "Render", "GetPlayedSounds",
        "GetHighScoreTable", "SetHighScoreTable", "ReadMemBlock"};
    for (int i = 0; i < kOperationCount; ++i)
        names[i] = std::string(machine.GetTraits().word) + "_" + kOperations[i];
}

int Tms34010Entries::Initialize(int width, int height)
{
    const char* entry = Name(kInitialize);
    // The size is checked before the machine is touched, so a bad size leaves it uninitialized;
    // the buffer is allocated last, once the machine has succeeded.
    if (!CheckStagingSize(entry, width, height, 3) || !machine.Initialize())
        return 0;
    return staging.Allocate(entry, width, height, 3) ? 1 : 0;
}

int Tms34010Entries::Dispose()
{
    machine.Shutdown();
    staging.Release();
    return 0;
}

int Tms34010Entries::LoadProgramRom(const uint8_t* bytes, int length)
{
    return machine.LoadImage(Name(kInitializeRom), Tms34010Machine::kProgramImage, bytes, length);
}

int Tms34010Entries::LoadImageRom(const uint8_t* bytes, int length)
{
    return machine.LoadImage(Name(kInitializeImageRom), Tms34010Machine::kImageRomImage, bytes, length);
}

int Tms34010Entries::LoadCmos(const uint8_t* bytes, int length)
{
    return machine.LoadImage(Name(kInitializeEerom), Tms34010Machine::kCmosImage, bytes, length);
}

int Tms34010Entries::InitializeCpu()
{
    return machine.InitializeCpu(Name(kInitializeCPU));
}

void Tms34010Entries::SkipStartup()
{
    if (machine.CheckCpu(Name(kSkipStartup)))
        machine.SkipStartup();
}

void Tms34010Entries::RunForOneFrame()
{
    if (machine.CheckCpu(Name(kRunForOneFrame)))
        machine.RunFrame();
}

void Tms34010Entries::UpdateControls(int player, unsigned bits)
{
    if (machine.CheckCpu(Name(kUpdateControls)))
        machine.UpdateControls(player, bits);
}

void Tms34010Entries::AddCoin(int player)
{
    if (machine.CheckCpu(Name(kAddCoin)))
        machine.AddCoin(player);
}

void Tms34010Entries::PressStart(int player)
{
    if (machine.CheckCpu(Name(kPressStart)))
        machine.PressStart(player);
}

void Tms34010Entries::Render(int texture, int width, int height)
{
    const char* entry = Name(kRender);
    RenderTarget target{};
    // BeginRender runs after the processor check and fills target, which ConvertFrame writes
    // through, so neither drawing nor upload may happen when it fails.
    if (!machine.CheckCpu(entry) ||
        !staging.BeginRender(entry, width, height, machine.RenderColumns(), machine.RenderRows(), target))
        return;
    machine.RenderSurface();
    machine.ConvertFrame(target);
    UploadStagingBuffer(entry, staging, texture, width, height);
}

void Tms34010Entries::GetPlayedSounds(int32_t* out, int max)
{
    const char* entry = Name(kGetPlayedSounds);
    // The order of the tests matters: the array is checked once the processor has passed, and
    // Cpu() is dereferenced after both.
    if (machine.CheckCpu(entry) && CheckArray(entry, out, "output"))
        machine.Cpu()->playedSounds.CopyTo(out, max);
}

void Tms34010Entries::GetHighScoreTable(uint8_t* out)
{
    const char* entry = Name(kGetHighScoreTable);
    if (machine.CheckCpu(entry) && CheckArray(entry, out, "output"))
        machine.ReadHighScores(out);
}

void Tms34010Entries::SetHighScoreTable(const uint8_t* in)
{
    const char* entry = Name(kSetHighScoreTable);
    if (machine.CheckCpu(entry) && CheckArray(entry, in, "input"))
        machine.WriteHighScores(in);
}

void Tms34010Entries::ReadMemBlock(uint8_t* out, int address, int length)
{
    machine.ReadMemBlock(Name(kReadMemBlock), out, address, length);
}
