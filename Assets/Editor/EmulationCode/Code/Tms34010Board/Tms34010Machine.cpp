/*
 * Turns loaded ROM and CMOS images into a running board and serves the calls made on it. Images
 * are copied in first, then InitializeCpu builds the processor, frame and surface from them, and
 * from then on frames, inputs, score transfers and memory reads work on that one processor. The
 * frame is filled as RGB565 while the processor runs and is expanded to RGB bytes only in
 * ConvertFrame. Images and board have separate lifetimes: dropping the board keeps the images, so
 * it can be built again without reloading.
 */
#include "Assets/Editor/EmulationCode/Code/Tms34010Board/Tms34010Machine.h"

#include <cstring>
#include <new>

#include "Assets/Editor/EmulationCode/Code/Chips/DmaBlitter/DmaBlitter.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EmulationLog.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EntryPoint.h"
#include "Assets/Editor/EmulationCode/Code/Framework/HighScoreRecord.h"
#include "Assets/Editor/EmulationCode/Code/Framework/PackedBcd.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Tms34010Board/FrameSurface.h"
#include "Assets/Editor/EmulationCode/Code/Tms34010Board/Tms34010VariantHooks.h"
#include "Assets/Editor/EmulationCode/Code/TMS34010/TMS34010Core.h"

namespace
{
const uint32_t kCmosStore = 0x01420000;
const uint32_t kCmosPageBytes = Tms34010Cpu::kCmosWindowBytes;

// RGB565 by 15-bit colour-RAM word, built on the first board set-up of either machine.
uint16_t* s_RgbTable = nullptr;

// Has an entry for every 16-bit value, although bit 15 does not affect the colour, so a raw colour
// word can be an index without masking. The table is shared by all machines and outlives each of
// them, so a board must not free it.
const uint16_t* ColourTable()
{
    if (!s_RgbTable)
    {
        s_RgbTable = new uint16_t[0x10000];
        for (uint32_t i = 0; i < 0x10000; ++i)
            s_RgbTable[i] = Tms34010Machine::ColourToRgb565(i);
    }
    return s_RgbTable;
}

// Indexed by the Image enum, so the order must match it.
const char* const kImageNames[] = {"program ROM", "image ROM", "CMOS"};
}

// Green has six bits in RGB565 but only five here, so its lowest bit stays 0: 0x7FFF gives 31, 62,
// 31, packed as 0xFFDF.
uint16_t Tms34010Machine::ColourToRgb565(uint32_t i)
{
    uint32_t red = ((i >> 10) & 31) << 3, green = ((i >> 5) & 31) << 3, blue = (i & 31) << 3;
    return (uint16_t)((red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3));
}

Tms34010Machine::Tms34010Machine(const Traits& t) : traits(t) {}

Tms34010Machine::~Tms34010Machine()
{
    ReleaseBoard();
    ReleaseImages();
}

void Tms34010Machine::ReleaseImages()
{
    for (int i = 0; i < kImageCount; ++i)
    {
        delete[] images[i];
        images[i] = nullptr;
        imageLengths[i] = 0;
    }
}

// Also serves half-built boards, since deleting null does nothing. The handle is detached so that
// it keeps no pointer to the deleted processor.
void Tms34010Machine::ReleaseBoard()
{
    delete cpu;
    cpu = nullptr;
    handle.Attach(nullptr);
    delete[] frame;
    frame = nullptr;
    delete surface;
    surface = nullptr;
}

bool Tms34010Machine::Initialize()
{
    for (int i = 0; i < kImageCount; ++i)
        if (!images[i])
        {
            EmulationError("%s_Initialize: refused, the %s image is not loaded", traits.word, kImageNames[i]);
            return false;
        }
    return true;
}

void Tms34010Machine::Shutdown()
{
    ReleaseBoard();
}

void Tms34010Machine::RunFrame()
{
    // The shared layer target (pitch in pixels, as the layers count it); the frame surface draws nothing.
    VideoLayer::SetRenderTarget(reinterpret_cast<uint8_t*>(frame), traits.frameWidth, 2);
    if (cpu)
        cpu->RunFrame();
}

// The player is ignored: one word carries everybody's inputs. The second argument is bit 31
// repeated 32 times, so 0x80000001 passes 0xFFFFFFFF with it and 0x00000005 passes 0.
void Tms34010Machine::UpdateControls(int, unsigned bits)
{
    handle.SetInputs(bits, (uint32_t)((int32_t)bits >> 31));
}

int Tms34010Machine::LoadImage(const char* entry, Image which, const uint8_t* bytes, int length)
{
    // In Image enum order, like the names.
    const uint32_t limits[] = {kProgramRomLimit, traits.imageRomLimit, kCmosLimit};
    if (!CheckArray(entry, bytes, kImageNames[which]) || !CheckLength(entry, length, 1, limits[which], kImageNames[which]))
        return 0;
    uint8_t* copy = new uint8_t[(size_t)length];
    std::memcpy(copy, bytes, (size_t)length);
    // The old image goes only after the checks and the copy, so a refused load leaves it in place
    // and the source may even be the old image itself.
    delete[] images[which];
    images[which] = copy;
    imageLengths[which] = (uint32_t)length;
    return 1;
}

bool Tms34010Machine::CheckCpu(const char* entry) const
{
    if (cpu)
        return true;
    EmulationError("%s: refused, there is no processor (call %s_InitializeCPU first)", entry, traits.word);
    return false;
}

int Tms34010Machine::InitializeCpu(const char* entry)
{
    for (int i = 0; i < kImageCount; ++i)
        if (!images[i])
        {
            EmulationError("%s: refused, the %s image is not loaded", entry, kImageNames[i]);
            return 0;
        }
    ReleaseBoard();
    cpu = new Tms34010Cpu;
    // Zero-filled, so lines that are never rendered stay black.
    frame = new uint16_t[(size_t)traits.frameWidth * traits.frameHeight]();

    // Starts from defaults so that nothing of an earlier board's configuration carries over.
    config = Tms34010Config();
    config.SetBoard(traits.boardType);
    config.SetVariant(traits.variant);
    config.programRomLength = imageLengths[kProgramImage];
    config.imageRomLength = imageLengths[kImageRomImage];
    config.cmosLength = imageLengths[kCmosImage];
    cpu->rgbTable = ColourTable();
    cpu->hooks = &Tms34010VariantHooks(traits.variant);

    // Changes the stored image in place and before the processor is given it. A rebuild without a
    // reload patches the same bytes again, so a patch must tolerate its own earlier result.
    PatchProgramImage(images[kProgramImage], imageLengths[kProgramImage]);
    if (!cpu->Initialize(config, images[kProgramImage], images[kImageRomImage], images[kCmosImage]))
    {
        EmulationError("%s: the board's memory could not be built", entry);
        ReleaseBoard();
        return 0;
    }
    cpu->LoadCmos();
    surface = new FrameSurface(cpu->videoRam);

    std::memset(cpu->videoRam, 0, 0x40000);
    // Processor addresses count bits, hence the division by 8 to get bytes.
    std::memset(cpu->HostByte(config.ramStart), 0, (config.ramEnd - config.ramStart) / 8);
    std::memset(cpu->HostByte(config.colourRamStart), 0, (config.colourRamEnd - config.colourRamStart) / 8);
    std::memset(cpu->ioRegisters, 0, 64);
    std::memset(cpu->HostByte(config.dmaStart), 0, (config.dmaEnd - config.dmaStart) / 8);

    cpu->frameBuffer = frame;
    cpu->framePitch = traits.frameWidth;
    DmaBlitter::Attach(*cpu);
    handle.Attach(cpu);
    // Comes after the clears above, which could otherwise wipe what it writes.
    PatchBoardMemory();
    return 1;
}

void Tms34010Machine::SkipStartup()
{
    for (int i = 0; i < traits.bootFrames; ++i)
        RunFrame();
}

void Tms34010Machine::AddCoin(int player)
{
    if (player < 0 || player > 1)
        return;
    // Replaces the whole control word, so other held inputs are dropped, and the coin bit stays
    // set until the next UpdateControls.
    UpdateControls(player, traits.coinBits[player]);
    if (cpu)
    {
        // Must live until the end of the block, so that it spans the frame run below.
        const FramePlayedSoundList::Keep keep(cpu->playedSounds);
        RunFrame();
    }
}

void Tms34010Machine::PressStart(int player)
{
    if (player < 0 || player > 1)
        return;
    UpdateControls(player, traits.startBits[player]);
    if (cpu)
    {
        const FramePlayedSoundList::Keep keep(cpu->playedSounds);
        RunFrame();
    }
}

void Tms34010Machine::RenderSurface()
{
    if (!surface)
        return;
    surface->originX = surface->originY = 0;
    surface->Render(0, 0);
}

// Widens each channel to 8 bits by repeating its top bits at the bottom, so full red or blue
// becomes 255 and not 248. For example 0xFFDF becomes 255, 251, 255. Rows advance by the target's
// rowBytes, so any padding after the pixels is left untouched.
void Tms34010Machine::ConvertFrame(const RenderTarget& target) const
{
    auto convertRow = [&](int row, bool black) {
        uint8_t* out = target.pixels + (size_t)row * target.rowBytes;
        const uint16_t* in = frame + (size_t)row * traits.frameWidth;
        for (int x = 0; x < traits.frameWidth; ++x, out += 3)
        {
            uint32_t e = black ? 0 : in[x];
            out[0] = (uint8_t)(((e >> 8) & 0xF8) | (e >> 13));
            out[1] = (uint8_t)(((e >> 3) & 0xFC) | ((e >> 9) & 3));
            out[2] = (uint8_t)(((e << 3) & 0xF8) | ((e >> 2) & 7));
        }
    };
    // Brixom's board shows neither its first two lines nor its last one.
    const bool edges = traits.boardType == 1;
    for (int row = 0; row < traits.frameHeight; ++row)
        convertRow(row, edges && (row < 2 || row == traits.frameHeight - 1));
}

void Tms34010Machine::SelectCmosPage(int page)
{
    handle.SelectCmosPage(page);
}

// Needs a built board, because cpu is read without a check. A selected page of -1 means the window
// shows no page, so its contents exist nowhere else and are saved here before page 2 replaces
// them.
template <class Work> void Tms34010Machine::WithScorePage(Work work)
{
    // The program's own page selection (made through the board control register) must survive:
    // the game reads and writes that page between frames.
    uint8_t* window = handle.CmosWindow();
    const int selected = cpu->cmosPage;
    uint8_t unpaged[kCmosPageBytes];
    if (selected == -1)
        std::memcpy(unpaged, window, kCmosPageBytes);
    SelectCmosPage(kCmosScorePage);
    work();
    if (selected == -1)
    {
        // There is no earlier page to switch back to, so the window is copied to the store by
        // hand. Without this, scores written by work would be lost when the saved bytes return.
        std::memcpy(cpu->HostByte(kCmosStore) + (size_t)cpu->cmosPage * kCmosPageBytes, window, kCmosPageBytes);
        std::memcpy(window, unpaged, kCmosPageBytes);
        cpu->cmosPage = -1;
    }
    else
        SelectCmosPage(selected);
}

// Writes 7 bytes per entry to out: a 4-byte score, then three initials. In the window, entries are
// 16 bytes apart after a 16-byte lead, so entry 2 starts at byte 48.
void Tms34010Machine::ReadHighScores(uint8_t* out)
{
    WithScorePage([&] {
        const uint8_t* window = handle.CmosWindow();
        for (int i = 0; i < traits.highScoreEntries; ++i)
        {
            const uint8_t* e = window + 16 + 16 * i;
            HighScoreRecord record;
            record.SetScore(ReadPackedBcd(e, 4, 2));   // digits in every other byte
            record.initials[0] = e[8];
            record.initials[1] = e[10];
            record.initials[2] = e[12];
            std::memcpy(out + 7 * i, &record, 7);
        }
    });
}

// Only even bytes are used. The check byte is the inverted low byte of the sum of the seven data
// bytes: score 1234567 with initials 0x41, 0x42, 0x43 sums to 0x196, so 0x69 is stored. Four BCD
// bytes hold eight digits, so 123456789 is kept as 23456789.
void Tms34010Machine::WriteCmosEntry(int i, uint32_t score, const uint8_t* initials)
{
    uint8_t* e = handle.CmosWindow() + 16 + 16 * i;
    WritePackedBcd(e, 4, score, 2);
    e[8] = initials[0];
    e[10] = initials[1];
    e[12] = initials[2];
    uint32_t sum = 0;
    for (int k = 0; k <= 12; k += 2)
        sum += e[k];
    e[14] = (uint8_t)~sum;
}

void Tms34010Machine::WriteHighScores(const uint8_t* in)
{
    WithScorePage([&] {
        WriteHighScoreExtras(in);
        // The extras may leave another page shown, and WriteCmosEntry writes to whichever page is
        // in the window.
        SelectCmosPage(kCmosScorePage);
        for (int i = 0; i < traits.highScoreEntries; ++i)
        {
            HighScoreRecord record;
            std::memcpy(&record, in + 7 * i, 7);
            WriteCmosEntry(i, record.Score(), record.initials);
        }
    });
}

// The address is a byte offset from the start of RAM, not a processor address; offset 0x1FFFC with
// length 4 reads the last four bytes. The first failing check ends the call with out untouched.
bool Tms34010Machine::ReadMemBlock(const char* entry, uint8_t* out, int address, int length) const
{
    if (!CheckCpu(entry) || !CheckArray(entry, out, "output") || !CheckMemoryRange(entry, address, length, kRamBytes))
        return false;
    std::memcpy(out, cpu->HostByte(config.ramStart) + address, (size_t)length);
    return true;
}
