/*
 * Flat entry points that drive one static machine, which lives as long as the process. s_Entries
 * holds the checks and the calls shared with it, and s_Staging holds the converted pixels. A
 * session initialises first, then loads the three ROM images, since a loader refuses to work on a
 * machine that is not initialised. After that it runs frames and renders. Rendering converts the
 * machine's current state into the staging buffer and uploads it from there.
 */
#include "Assets/Editor/EmulationCode/Code/Saldrin/SaldrinEntryPoints.h"

#include "Assets/Editor/EmulationCode/Code/Framework/EmulationLog.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EntryPoint.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/TextureUpload.h"
#include "Assets/Editor/EmulationCode/Code/Saldrin/SaldrinMachine.h"
#include "Assets/Editor/EmulationCode/Code/Z80/Z80BoardEntries.h"

namespace
{
SaldrinMachine s_Machine;
StagingBuffer s_Staging;
// Takes the machine, its sound list and the staging buffer, so it must stay below them: statics in
// one file are constructed in the order they are declared.
Z80BoardEntries s_Entries("Saldrin", s_Machine, s_Machine, s_Machine.playedSounds, s_Staging);

// The board has one coin and one start: player 0 (and, as the sessions pass it, any negative number).
bool CheckPlayer(const char* entry, int player)
{
    if (player <= 0)
        return true;
    EmulationError("%s: refused, player %d (the machine has only player 0)", entry, player);
    return false;
}
} // namespace

const StagingBuffer& SaldrinStagingBuffer()
{
    return s_Staging;
}

SaldrinMachine& SaldrinStaticMachine()
{
    return s_Machine;
}

EMULATION_ENTRY int Saldrin_Initialize(int width, int height)
{
    return s_Entries.Initialize("Saldrin_Initialize", width, height, true);
}

EMULATION_ENTRY int Saldrin_Dispose()
{
    return s_Entries.Dispose();
}

EMULATION_ENTRY int Saldrin_InitProgram(const uint8_t* data, int length)
{
    // LoadProgram copies a fixed 0xE000 bytes and is never told the length, so a wrong size has to
    // stop here.
    if (!s_Entries.CheckRom("Saldrin_InitProgram", data, length, SaldrinMachine::kProgramSize))
        return 0;
    s_Machine.LoadProgram(data);
    return 1;
}

EMULATION_ENTRY int Saldrin_InitTiles(const uint8_t* data, int length)
{
    if (!s_Entries.CheckRom("Saldrin_InitTiles", data, length, SaldrinMachine::kTileRomSize))
        return 0;
    s_Machine.LoadTiles(data);
    return 1;
}

EMULATION_ENTRY int Saldrin_InitSprites(const uint8_t* data, int length)
{
    if (!s_Entries.CheckRom("Saldrin_InitSprites", data, length, SaldrinMachine::kSpriteRomSize))
        return 0;
    s_Machine.LoadSprites(data);
    return 1;
}

EMULATION_ENTRY void Saldrin_SkipStartup()
{
    if (!s_Entries.CheckMachine("Saldrin_SkipStartup"))
        return;
    // 14 frames, the patch, then 126 frames: 140 in all. The patch changes the loaded program in
    // memory, so loading the program again undoes it.
    for (int frame = 0; frame < SaldrinMachine::kBootFramesBeforePatch; ++frame)
        s_Machine.RunFrame();
    s_Machine.PatchStartupTexts();
    for (int frame = 0; frame < SaldrinMachine::kBootFramesAfterPatch; ++frame)
        s_Machine.RunFrame();
}

EMULATION_ENTRY void Saldrin_RunForOneFrame()
{
    s_Entries.RunForOneFrame("Saldrin_RunForOneFrame");
}

EMULATION_ENTRY void Saldrin_Render(int texture, int width, int height)
{
    RenderTarget target{};
    // The machine is checked first, and target may be used only once BeginRender has accepted the
    // size. 512x479 is refused, one row short of 480.
    if (!s_Entries.CheckMachine("Saldrin_Render") ||
        !s_Staging.BeginRender("Saldrin_Render", width, height, SaldrinMachine::kRenderColumns,
                               SaldrinMachine::kRenderRows, target))
        return;
    s_Machine.ConvertFrame(target);
    UploadStagingBuffer("Saldrin_Render", s_Staging, texture, width, height);
}

EMULATION_ENTRY void Saldrin_UpdateControls(int player, unsigned bits)
{
    // Works without an initialised machine: it only stores bits, which Initialize clears. The
    // machine ignores the player number.
    s_Machine.UpdateControls(player, bits);
}

EMULATION_ENTRY void Saldrin_AddCoin(int player)
{
    if (CheckPlayer("Saldrin_AddCoin", player) && s_Entries.CheckMachine("Saldrin_AddCoin"))
        s_Machine.AddCoin();
}

EMULATION_ENTRY void Saldrin_PressStart(int player)
{
    if (CheckPlayer("Saldrin_PressStart", player) && s_Entries.CheckMachine("Saldrin_PressStart"))
        s_Machine.PressStart();
}

EMULATION_ENTRY void Saldrin_GetPlayedSounds(int32_t* out, int max)
{
    s_Entries.GetPlayedSounds("Saldrin_GetPlayedSounds", out, max);
}

EMULATION_ENTRY void Saldrin_GetHighScoreTable(uint8_t* out)
{
    // The caller must provide 70 bytes, ten records of 7; the call carries no length.
    if (CheckArray("Saldrin_GetHighScoreTable", out, "output") && s_Entries.CheckMachine("Saldrin_GetHighScoreTable"))
        s_Machine.ReadHighScores(out);
}

EMULATION_ENTRY void Saldrin_SetHighScoreTable(const uint8_t* in)
{
    if (CheckArray("Saldrin_SetHighScoreTable", in, "input") && s_Entries.CheckMachine("Saldrin_SetHighScoreTable"))
        s_Machine.WriteHighScores(in);
}

EMULATION_ENTRY void Saldrin_ReadMemBlock(uint8_t* out, int address, int length)
{
    s_Entries.ReadMemBlock("Saldrin_ReadMemBlock", out, address, length);
}
