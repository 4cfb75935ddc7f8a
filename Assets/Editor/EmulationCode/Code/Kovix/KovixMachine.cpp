/*
 * Sets up a T-11 board, runs it frame by frame and turns its video memory into picture planes.
 * Initialize comes first, as it allocates the CPU, the sound board and the pixel buffers;
 * StartGame then builds the layers over them and clears the RAM. From there UpdateControls feeds
 * in the controls, RunFrame advances the game and Compose renders one plane into the shared frame
 * together with its palette. The layers hold pointers into these buffers and CPU memory, so they
 * must not outlive them.
 */
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixMachine.h"

#include <cmath>
#include <cstring>

#include "Assets/Editor/EmulationCode/Code/Framework/HighScoreRecord.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixAlphaLayer.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixFrame.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixGraphics.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixPaletteMapper.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixPlayfieldLayer.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixPriorityLayer.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixSpriteLayer.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixSoundBoard.h"
#include "Assets/Editor/EmulationCode/Code/T11/T11Cpu.h"

namespace
{
// A colour word takes two bytes: sprites use 4 * 16 words at 0x1000-0x107F, characters 8 * 4 at
// 0x1080-0x10BF, the playfield 8 * 16 at 0x1100-0x11FF.
constexpr uint32_t kAlphaPaletteRam = 0x1080;
constexpr uint32_t kPlayfieldPaletteRam = 0x1100;
constexpr uint32_t kSpritePaletteRam = 0x1000;
constexpr uint32_t kInputWord = 0x1800;
constexpr unsigned kInputMask = 0xCF;
constexpr int kPedalChannel = 1;

// High-score table in game RAM: score low words, score high bytes, three initials.
constexpr uint32_t kScoreLowWords = 0x0F5C;
constexpr uint32_t kScoreHighBytes = 0x0F42;
constexpr uint32_t kInitials[3] = {0x0F90, 0x0FAA, 0x0FC4};

// Converts like the original's processor: truncate, clamp to the int range, NaN gives 0.
int SaturatingFloatToInt(double value)
{
    // NaN fails both comparisons below and would reach the cast, whose result is then undefined.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(value);
}
} // namespace

KovixMachine::~KovixMachine()
{
    Shutdown();
}

bool KovixMachine::Initialize()
{
    Shutdown();  // a second session sets the machine up afresh

    cpu = new T11Cpu();
    cpu->BuildOpcodeTable();
    cpu->Reset();

    soundBoard = new KovixSoundBoard();
    soundBoard->ConfigureTables(2, 15);

    frame = new uint8_t[KovixFrame::kWidth * KovixFrame::kHeight]();
    KovixGraphics::BuildColorTable();
    // Graphics buffers exist from the start so that layers can hold them; loaders decode into them.
    alphaPixels = new uint8_t[KovixGraphics::kAlphaPixelsSize]();
    playfieldPixels = new uint8_t[KovixGraphics::kPlayfieldPixelsSize]();
    spritePixels = new uint8_t[KovixGraphics::kSpritePixelsSize]();

    cpu->bands = 6;
    cpu->windowBufferA = new uint8_t[T11Cpu::kWindowBufferSize]();
    cpu->windowBufferB = new uint8_t[T11Cpu::kWindowBufferSize]();
    cpu->triggers[0] = 0x80;
    cpu->triggers[1] = 0xC0;
    cpu->triggers[2] = 0xE0;
    cpu->startPc = 0x8018;
    cpu->instructionsPerSlice = 2000;
    // Points into window buffer A, so it is never deleted by itself and is cleared with that
    // buffer in StartGame.
    cpu->moRam = cpu->windowBufferA + 0x1800;
    cpu->entriesPerBand = 256;
    cpu->bankShift = 10;
    cpu->pagedRomKb = kPagedRomKb;
    cpu->AttachSoundPort(soundBoard);
    lastBankA = -1;
    lastBankB = -1;
    return true;
}

void KovixMachine::DestroyLayers()
{
    delete playfieldLayer;
    delete alphaLayer;
    // Holds a pointer to the priority layer, so it goes first.
    delete spriteLayer;
    delete priorityLayer;
    playfieldLayer = nullptr;
    alphaLayer = nullptr;
    spriteLayer = nullptr;
    priorityLayer = nullptr;
}

// Takes the layers down before the memory they point into. Every pointer is null afterwards, so
// calling it again, or before Initialize, does nothing.
void KovixMachine::Shutdown()
{
    DestroyLayers();
    if (cpu)
    {
        // Reached through the CPU object, so they are freed while it still exists.
        delete[] cpu->windowBufferA;
        delete[] cpu->windowBufferB;
        cpu->Release();
        delete cpu;
        cpu = nullptr;
    }
    delete soundBoard;
    soundBoard = nullptr;
    delete[] frame;
    frame = nullptr;
    delete[] alphaPixels;
    delete[] playfieldPixels;
    delete[] spritePixels;
    alphaPixels = nullptr;
    playfieldPixels = nullptr;
    spritePixels = nullptr;
}

void KovixMachine::CreateLayers()
{
    DestroyLayers();
    uint8_t* low = cpu->LowMemory();
    playfieldLayer = new KovixPlayfieldLayer(cpu, playfieldPixels);
    playfieldLayer->SetMapper(new KovixPaletteMapper(low + kPlayfieldPaletteRam, colorTable,
                                                     KovixGraphics::kPlayfieldColorBase, 8, 16, false));
    // Shares the playfield's decoded tiles but needs no mapper, since its plane holds class bits
    // instead of colours.
    priorityLayer = new KovixPriorityLayer(cpu, playfieldPixels);
    spriteLayer = new KovixSpriteLayer(cpu, spritePixels, priorityLayer);
    spriteLayer->SetMapper(
        new KovixPaletteMapper(low + kSpritePaletteRam, colorTable, KovixGraphics::kSpriteColorBase, 4, 16, true));
    alphaLayer = new KovixAlphaLayer(cpu, alphaPixels);
    alphaLayer->SetMapper(
        new KovixPaletteMapper(low + kAlphaPaletteRam, colorTable, KovixGraphics::kAlphaColorBase, 8, 4, false));
    lastBankA = -1;
    lastBankB = -1;
}

bool KovixMachine::StartGame()
{
    if (!cpu)
        return false;
    CreateLayers();
    cpu->ResetBoard();
    // Carried across the memset so that the current input state survives it.
    const uint16_t inputs = cpu->LowWord(kInputWord);
    memset(cpu->LowMemory(), 0, T11Cpu::kPageSize);
    cpu->SetLowWord(kInputWord, inputs);
    memset(cpu->windowBufferA, 0, T11Cpu::kWindowBufferSize);
    memset(cpu->windowBufferB, 0, T11Cpu::kWindowBufferSize);
    soundBoard->SetSettings(7);
    return true;
}

void KovixMachine::SkipStartup()
{
    if (!cpu)
        return;
    // Blank the power-on message in paged ROM bank 2 (bank offsets 0x100F-0x1021).
    uint8_t* text = cpu->image + T11Cpu::kPagedRomOffset + 2 * T11Cpu::kPageSize + 0x100F;
    // Spaces fill 0x100F-0x1020 and the zero lands on 0x1021. The ROM image itself is changed, so
    // the message stays blank on later runs.
    memset(text, 0x20, 18);
    text[18] = 0;
    for (int i = 0; i < 102; ++i)
        RunFrame();
}

void KovixMachine::RunFrame()
{
    if (!cpu)
        return;
    // Emptied before the frame, so the list holds one frame's sounds and must be read before the
    // next call.
    soundBoard->playedSounds.Clear();
    cpu->RunFrame();
}

void KovixMachine::UpdateControls(int player, unsigned bits)
{
    if (!cpu)
        return;
    cpu->SetInputBits(bits, kInputMask);
    cpu->SendSteering(static_cast<int16_t>(wheel));
    // The pedal is inverted: 0 sends 254 and 254 sends 0.
    cpu->SetAnalogInput(kPedalChannel, SaturatingFloatToInt(254.0 - static_cast<double>(pedal)));
}

void KovixMachine::Compose(int mode)
{
    if (!cpu)
        return;
    // One pair of remembered banks serves both tile planes, so both are invalidated here although
    // a mode draws at most one of them.
    if (cpu->bankA != lastBankA || cpu->bankB != lastBankB)
    {
        if (playfieldLayer)
            playfieldLayer->Invalidate();
        if (priorityLayer)
            priorityLayer->Invalidate();
        lastBankA = cpu->bankA;
        lastBankB = cpu->bankB;
    }

    VideoLayer::SetRenderTarget(frame, KovixFrame::kWidth, 1);
    // The scroll is signed and its low six bits are dropped: 0x1240 gives 73, 0xFFC0 gives -1.
    const int sx = static_cast<int16_t>(cpu->scrollA) >> 6;
    const int sy = static_cast<int16_t>(cpu->scrollB) >> 6;
    VideoLayer* order[2] = {nullptr, nullptr};
    if (mode == 0)
        order[0] = playfieldLayer;
    else if (mode == 1)
    {
        // Rendered first to bring the priority plane up to date for the sprites, which hold this
        // layer.
        order[0] = priorityLayer;
        order[1] = spriteLayer;
    }
    else if (mode == 2)
        order[0] = alphaLayer;
    for (VideoLayer* layer : order)
    {
        if (!layer)
            continue;
        layer->originX = 0;
        layer->originY = 0;
        layer->Render(sx, sy);
    }

    // The palette is taken after the layers have converted the colour RAM, so that a
    // colour change shows in the frame that is being composed.
    memcpy(outputPalette, colorTable, sizeof(outputPalette));
    for (int i = 0; i < 256; ++i)
        outputPalette[i * 4 + 3] = 0xFF;
    // Makes index 0 transparent, so that these planes can lie over the playfield.
    if (mode == 1 || mode == 2)
        outputPalette[3] = 0;
}

// Needs an initialised machine and room for 25 records. Record 3, for example, takes its score
// from 0x0F62, 0x0F63 and 0x0F45 and its initials from 0x0F93, 0x0FAD and 0x0FC7.
void KovixMachine::GetHighScoreTable(uint8_t* out) const
{
    const uint8_t* low = cpu->LowMemory();
    HighScoreRecord* records = reinterpret_cast<HighScoreRecord*>(out);
    for (int i = 0; i < kHighScoreRecords; ++i)
    {
        // Score bits 0-15 from the word table, bits 16-23 from the byte table; byte 3 is 0.
        records[i].score[0] = low[kScoreLowWords + 2 * i];
        records[i].score[1] = low[kScoreLowWords + 2 * i + 1];
        records[i].score[2] = low[kScoreHighBytes + i];
        records[i].score[3] = 0;
        for (int k = 0; k < 3; ++k)
            records[i].initials[k] = low[kInitials[k] + i];
    }
}

void KovixMachine::SetHighScoreTable(const uint8_t* in)
{
    uint8_t* low = cpu->LowMemory();
    const HighScoreRecord* records = reinterpret_cast<const HighScoreRecord*>(in);
    for (int i = 0; i < kHighScoreRecords; ++i)
    {
        low[kScoreLowWords + 2 * i] = records[i].score[0];
        low[kScoreLowWords + 2 * i + 1] = records[i].score[1];
        low[kScoreHighBytes + i] = records[i].score[2];
        for (int k = 0; k < 3; ++k)
            low[kInitials[k] + i] = records[i].initials[k];
    }
    // The game reads the table back while the wheel sweeps through its range.
    for (int n = 90; n >= 1; --n)
    {
        // Runs from 30 down to -59 over 90 frames, and stays at -59 until the caller sets the
        // wheel again.
        wheel = n - 60;
        UpdateControls(0, 0);
        RunFrame();
    }
}
