#include "Assets/Editor/EmulationCode/Code/Skyrax/SkyraxMachine.h"

#include "Assets/Editor/EmulationCode/Code/Skyrax/SkyraxData.h"

#include <cstring>

namespace
{
struct Fill
{
    uint16_t first, last; // inclusive offsets into the bank ROM
    uint8_t value;
};

// Bank-ROM patches that take the attract-mode texts and the start-up tests out of the way.
constexpr Fill kBankRomPatches[] = {
    {0x1502, 0x1509, 0x20}, {0x15D1, 0x15D8, 0x20}, {0x13D9, 0x13E8, 0x20}, {0x2F46, 0x2F6A, 0x20},
    {0x0942, 0x099B, 0x00}, {0x099D, 0x0A76, 0x00}, {0x0A78, 0x0A7D, 0x00}, {0x0A7F, 0x0A84, 0x00},
    {0x0A86, 0x0A95, 0x00}, {0x0C11, 0x0C60, 0x00},
};

// Video-RAM bytes that the conversion wipes when they hold one of their listed values.
struct Wipe
{
    uint16_t address;
    uint8_t values[3];
    int count;
};
constexpr Wipe kWipes[] = {
    {0x6141, {0x0F}, 1}, {0x6142, {0x0F}, 1}, {0x6143, {0x0F}, 1}, {0x6144, {0x0F}, 1},
    {0x6145, {0x0F}, 1}, {0x6242, {0x0F}, 1}, {0x6245, {0x0F}, 1}, {0x6241, {0xF0, 0xFF, 0x0F}, 3},
    {0x6243, {0xF0, 0xFF, 0x0F}, 3}, {0x6244, {0xF0}, 1},
};

constexpr uint16_t kHighScoreRamTable = 0xB260;
} // namespace

SkyraxMachine::SkyraxMachine() : M6809BitmapMachine(board, kRenderColumns, skyraxColourTable.rgb)
{
}

SkyraxMachine::~SkyraxMachine()
{
    Shutdown();
}

bool SkyraxMachine::InitializeMemory()
{
    return InitializeBoard(skyraxDefaultCmos.cells, SkyraxBoard::kCmosSize);
}

void SkyraxMachine::ConvertVideoLine(int row)
{
    ConvertBitmapRow(row);
    uint8_t* video = board.ram;
    for (const Wipe& w : kWipes)
    {
        for (int i = 0; i < w.count; ++i)
        {
            if (video[w.address] == w.values[i])
            {
                video[w.address] = 0;
                break;
            }
        }
    }
}

void SkyraxMachine::PatchBankRom()
{
    for (const Fill& f : kBankRomPatches)
        memset(board.bankRom + f.first, f.value, f.last - f.first + 1u);
}

void SkyraxMachine::AddCoin()
{
    const FramePlayedSoundList::Keep keep(board.playedSounds);
    UpdateControls(0, 0x1000);
    RunFrame();
}

void SkyraxMachine::PressStart()
{
    const FramePlayedSoundList::Keep keep(board.playedSounds);
    UpdateControls(0, 0x20);
    RunFrame();
}

void SkyraxMachine::ReadHighScores(uint8_t* out) const
{
    memcpy(out, board.cmos + kHighScoreCmosStart, kHighScoreBytes);
}

void SkyraxMachine::WriteHighScores(const uint8_t* in)
{
    memcpy(board.cmos + kHighScoreCmosStart, in, kHighScoreBytes);
    // The game keeps a working copy of the table in RAM; clear it so that the game rebuilds it
    // from the CMOS.
    static const uint8_t kEmptyEntry[12] = {0, 0, 0, 0, 0, 0, 2, 0x20, 2, 0x20, 2, 0x20};
    for (int entry = 0; entry < 8; ++entry)
        for (int i = 0; i < 12; ++i)
            board.Write8(kHighScoreRamTable + entry * 12 + i, kEmptyEntry[i]);
}
