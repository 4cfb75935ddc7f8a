/*
 * Runs a 6809 for 256 scanlines a frame and turns the board's packed bitmap into colour bytes,
 * which ConvertFrame later maps to RGB. Control passes from InitializeBoard to InitializeCpu, then
 * RunFrame once per frame; Initialize has to supply the pixel buffer before RunFrame does
 * anything. The board keeps a pointer to the processor owned here, so both are set and cleared
 * together.
 */
#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/M6809BitmapMachine.h"

#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/M6809/M6809Cpu.h"
#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/M6809BitmapBoard.h"

#include <cstring>

M6809BitmapMachine::M6809BitmapMachine(M6809BitmapBoard& machineBoard, int columns, const uint8_t (*colourTable)[3])
    : board(machineBoard), renderColumns(columns), colours(colourTable)
{
}

bool M6809BitmapMachine::Initialize()
{
    delete[] pixels;
    pixels = new uint8_t[kBitmapRows * kBitmapColumns]();
    return true;
}

void M6809BitmapMachine::ReleaseCpu()
{
    if (cpu != nullptr)
    {
        cpu->Release();
        delete cpu;
        cpu = nullptr;
    }
    // The board drops its pointer as well, so it never keeps the address of a deleted processor.
    board.SetProcessor(nullptr);
}

void M6809BitmapMachine::Shutdown()
{
    delete[] pixels;
    pixels = nullptr;
    ReleaseCpu();
    board.Release();
}

bool M6809BitmapMachine::InitializeBoard(const uint8_t* defaultCmos, uint32_t cmosSize)
{
    ReleaseCpu();
    if (board.Initialize() == 0)
        return false;
    memcpy(board.cmos, defaultCmos, cmosSize);
    return true;
}

void M6809BitmapMachine::ConvertBitmapRow(int row)
{
    const uint8_t* ram = board.ram;
    uint8_t* out = pixels + row * kBitmapColumns;
    for (int pair = 0; pair < kBitmapColumns / 2; ++pair)
    {
        // RAM is laid out by column: one byte holds two neighbouring pixels, high nibble on the
        // left. For pair 2 in row 10 the offset is 2 * 256 + 10 = 522, giving pixels 4 and 5.
        const uint8_t b = ram[pair * 256 + row];
        out[2 * pair] = board.paletteRegisters[b >> 4];
        out[2 * pair + 1] = board.paletteRegisters[b & 15];
    }
}

void M6809BitmapMachine::InitializeCpu()
{
    ReleaseCpu();
    cpu = new M6809Cpu(&board);
    board.SetProcessor(cpu);
    cpu->Initialize();
}

void M6809BitmapMachine::UpdateControls(int player, unsigned bits)
{
    board.inputWord = bits;
}

void M6809BitmapMachine::RunFrame()
{
    // Nothing runs before the processor and the pixel buffer exist.
    if (cpu == nullptr || pixels == nullptr)
        return;
    board.playedSounds.BeginFrame();
    for (int line = 0; line < kLinesPerFrame; ++line)
    {
        board.SetScanline(line);
        cpu->Execute(kCyclesPerLine);
        if ((line & 7) == 7)
        {
            for (int row = line - 7; row <= line; ++row)
                ConvertVideoLine(row);
        }
    }
}

// Needs a processor. PC is tested before the first step, so a program already at `address`
// succeeds with 0 steps, and arriving on exactly the last permitted step still counts.
bool M6809BitmapMachine::RunToAddress(uint16_t address, uint32_t limit, uint32_t* steps)
{
    uint32_t n = 0;
    uint16_t pc = 0;
    cpu->GetRegister(M6809Cpu::kRegisterPC, &pc);
    while (pc != address && n < limit)
    {
        cpu->Execute(1);
        ++n;
        cpu->GetRegister(M6809Cpu::kRegisterPC, &pc);
    }
    if (steps)
        *steps = n;
    return pc == address;
}

void M6809BitmapMachine::ConvertFrame(const RenderTarget& target) const
{
    for (int y = 0; y < kRenderRows; ++y)
    {
        const uint8_t* in = pixels + (y + kFirstRenderedRow) * kBitmapColumns;
        uint8_t* out = target.pixels + y * target.rowBytes;
        for (int x = 0; x < renderColumns; ++x)
        {
            const uint8_t* rgb = colours[in[x]];
            out[3 * x] = rgb[0];
            out[3 * x + 1] = rgb[1];
            out[3 * x + 2] = rgb[2];
        }
    }
}
