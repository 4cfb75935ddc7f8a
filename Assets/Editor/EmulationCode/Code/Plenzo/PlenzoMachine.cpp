/*
 * Adapts the shared 6809 bitmap machine to the Plenzo board it owns. Coins and starts set the
 * input word and then run whole frames so that the program can see them, while high scores and the
 * boot patch work on the CMOS cells directly. InitializeMemory has to come first, since it creates
 * the buffers.
 */
#include "Assets/Editor/EmulationCode/Code/Plenzo/PlenzoMachine.h"

#include "Assets/Editor/EmulationCode/Code/Plenzo/PlenzoData.h"

#include <cstring>

PlenzoMachine::PlenzoMachine() : M6809BitmapMachine(board, kRenderColumns, plenzoColourTable.rgb)
{
}

PlenzoMachine::~PlenzoMachine()
{
    Shutdown();
}

bool PlenzoMachine::InitializeMemory()
{
    return InitializeBoard(plenzoDefaultCmos.cells, PlenzoBoard::kCmosSize);
}

void PlenzoMachine::ConvertVideoLine(int row)
{
    ConvertBitmapRow(row);
    // While the game's state bytes at 0xA011-0xA013 hold 7, 0x3F, 5, rows 189-195 of column
    // pairs 28-123 are blanked.
    if (board.Read8(0xA011) == 7 && board.Read8(0xA012) == 0x3F && board.Read8(0xA013) == 5)
    {
        // 0x1CBD is pair 0x1C (28), row 0xBD (189), and pairs lie 0x100 apart, so the last run is
        // 0x7BBD-0x7BC3. The clearing follows the conversion, so the row just converted keeps its
        // pixels.
        for (int k = 0; k < 96; ++k)
            memset(board.ram + 0x1CBD + k * 0x100, 0, 7);
    }
}

void PlenzoMachine::PatchCmos()
{
    for (int k = 0; k < 80; ++k)
    {
        // The two cells spell the byte 0x0A, high nibble first; 80 pairs fill cells 0x30-0xCF.
        board.cmos[0x30 + 2 * k] = 0xF0;
        board.cmos[0x31 + 2 * k] = 0xFA;
    }
}

void PlenzoMachine::AddCoin(int player)
{
    if (player != 0 && player != 1)
        return;
    const FramePlayedSoundList::Keep keep(board.playedSounds);
    // The bit stays set after the ten frames, until the input word next changes.
    UpdateControls(player, 0x100000);
    for (int frame = 0; frame < 10; ++frame)
        RunFrame();
}

void PlenzoMachine::PressStart(int player)
{
    if (player != 0 && player != 1)
        return;
    const FramePlayedSoundList::Keep keep(board.playedSounds);
    // The button bit is in both low bytes, so port A shows it whichever control byte inputSelect
    // picks.
    board.inputWord = player == 0 ? 0x2020 : 0x1010;
    RunFrame();
}

void PlenzoMachine::ReadHighScores(uint8_t* out) const
{
    for (int i = 0; i < kPlenzoHighScoreBytes; ++i)
    {
        const int cell = PlenzoHighScoreCell(i);
        // Cells 0xF2 and 0xF1 give 0x21.
        out[i] = uint8_t(((board.cmos[cell] & 0x0F) << 4) | (board.cmos[cell + 1] & 0x0F));
    }
}

void PlenzoMachine::WriteHighScores(const uint8_t* in)
{
    for (int i = 0; i < kPlenzoHighScoreBytes; ++i)
    {
        const int cell = PlenzoHighScoreCell(i);
        board.cmos[cell] = uint8_t(0xF0 | (in[i] >> 4));
        board.cmos[cell + 1] = uint8_t(0xF0 | (in[i] & 0x0F));
    }
}
