#pragma once
// The work behind the flat entry points of the TMS34010 machines (Trovel_..., Brixom_...): each
// game's entry-point file holds its machine, its staging buffer and one of these, and every entry
// is one call. Refusals log "<Game>_<Operation>: ...".

#include <cstdint>
#include <string>

#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"

class Tms34010Machine;

class Tms34010Entries
{
public:
    explicit Tms34010Entries(Tms34010Machine& machine);

    int Initialize(int width, int height);
    int Dispose();
    int LoadProgramRom(const uint8_t* bytes, int length);
    int LoadImageRom(const uint8_t* bytes, int length);
    int LoadCmos(const uint8_t* bytes, int length);
    int InitializeCpu();
    void SkipStartup();
    void RunForOneFrame();
    void UpdateControls(int player, unsigned bits);
    void AddCoin(int player);
    void PressStart(int player);
    void Render(int texture, int width, int height);
    void GetPlayedSounds(int32_t* out, int max);
    void GetHighScoreTable(uint8_t* out);
    void SetHighScoreTable(const uint8_t* in);
    void ReadMemBlock(uint8_t* out, int address, int length);

    const StagingBuffer& Staging() const { return staging; }

private:
    enum Operation
    {
        kInitialize, kInitializeRom, kInitializeImageRom, kInitializeEerom, kInitializeCPU, kSkipStartup,
        kRunForOneFrame, kUpdateControls, kAddCoin, kPressStart, kRender, kGetPlayedSounds, kGetHighScoreTable,
        kSetHighScoreTable, kReadMemBlock, kOperationCount
    };
    // "<Game>_<Operation>", built once so that entries log without allocating.
    const char* Name(Operation operation) const { return names[operation].c_str(); }

    Tms34010Machine& machine;
    StagingBuffer staging;
    std::string names[kOperationCount];
};
