/*
 * Emulates the Quendal board around the Z80 core: the program's port and memory accesses change
 * the machine's registers and video RAM, and a picture is worked out from them once a frame.
 * RunFrame first draws what the previous run left behind, then executes one frame of the program.
 * Writes below 0x4000 and block transfers both end in MagicWrite, which alters the byte and stores
 * it in video RAM. Colours stay 8-bit table indices in the pixel buffer until ConvertFrame turns
 * them into RGB.
 */
#include "Assets/Editor/EmulationCode/Code/Quendal/QuendalMachine.h"

#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Quendal/QuendalData.h"

#include <cstring>
#include <initializer_list>

namespace
{
// Must not be 0: xorshift maps 0 to itself and would give 0 for ever.
constexpr uint32_t kRandomSeed = 0x51ED270Bu;

// Input byte and bit of each input kind (-1: no input).
struct InputBit
{
    int8_t byte;
    int8_t bit;
};
// Inputs are active low, so a press clears the bit. Kinds 0-4 are player 0's controls and 5-9
// player 1's. Several kinds share a bit: 11, 12 and 16 are all bit 5 of byte 0, and 13 and 17 are
// both bit 6.
constexpr InputBit kInputBits[18] = {
    {2, 2}, {2, 3}, {2, 0}, {2, 1}, {2, 5}, {1, 2}, {1, 3}, {1, 0}, {1, 1},
    {1, 5}, {0, 0}, {0, 5}, {0, 5}, {0, 6}, {0, 3}, {-1, 0}, {0, 5}, {0, 6},
};

// The kinds pressed by the coin and start entry points, which the machine releases itself.
constexpr int kHeldKinds[4] = {10, 11, 16, 17};

bool SameBit(int a, int b)
{
    return kInputBits[a].byte == kInputBits[b].byte && kInputBits[a].bit == kInputBits[b].bit;
}

int HeldSlot(int kind)
{
    for (int i = 0; i < 4; ++i)
        if (kHeldKinds[i] == kind)
            return i;
    return -1;
}
} // namespace

QuendalMachine::QuendalMachine()
{
    memcpy(colourTable, kQuendalColourTable, sizeof(colourTable));
}

QuendalMachine::~QuendalMachine()
{
    Shutdown();
}

bool QuendalMachine::Initialize()
{
    if (!Z80Cpu::Initialize(kWriteProtectBelow))
        return false;
    delete[] pixelBuffer;
    delete[] rowTable;
    for (Band& band : bands)
        band.on = 1;
    // Cleared, so that the parts of the picture the game never draws are black on every run.
    pixelBuffer = new uint8_t[size_t(kPixelRows) * kPixelRowBytes];
    memset(pixelBuffer, 0, size_t(kPixelRows) * kPixelRowBytes);
    rowTable = new uint8_t*[kPixelRows];
    for (int r = 0; r < kPixelRows; ++r)
        rowTable[r] = pixelBuffer + size_t(r) * kPixelRowBytes;
    memcpy(colourTable, kQuendalColourTable, sizeof(colourTable));
    randomState = kRandomSeed;
    memset(heldFrames, 0, sizeof(heldFrames));
    return true;
}

void QuendalMachine::Shutdown()
{
    delete[] pixelBuffer;
    pixelBuffer = nullptr;
    delete[] rowTable;
    rowTable = nullptr;
    Z80Cpu::Release();
}

void QuendalMachine::LoadProgram(const uint8_t* rom)
{
    // Both 8-byte headers are skipped: the second block's data starts at 8 + 0x4000 + 8 = 0x4010
    // and ends at 0x7010, the size of the image.
    memcpy(memory, rom + 8, 0x4000);
    memcpy(memory + 0x8000, rom + 0x4010, 0x3000);
}

void QuendalMachine::InitializeCpu()
{
    const uint8_t inputs[4] = {0xFF, 0xEF, 0xEF, 0xEF};
    memcpy(inputBytes, inputs, sizeof(inputBytes));
    memset(heldFrames, 0, sizeof(heldFrames));
    registerIndex = 7;
    Reset();
    // Runs one frame of the program before the 20 bytes are cleared, so whatever that run stored
    // there is lost.
    Execute(frameSchedule);
    memset(memory + 0xD304, 0, 20);
}

void QuendalMachine::PatchStartupTexts()
{
    memset(memory + 0x32DA, 0x40, 0x32ED - 0x32DA + 1);
    memset(memory + 0x3323, 0x40, 0x3335 - 0x3323 + 1);
}

void QuendalMachine::RunFrame()
{
    playedSounds.Clear();
    // Drawn before the CPU runs, so the picture shows video RAM, registers and bands as the
    // previous Execute left them.
    DrawFrame();
    Execute(frameSchedule);
    // Counted down after Execute, so a press with a count of 6 is seen by six whole runs of the
    // program before its bit is set again.
    for (int i = 0; i < 4; ++i)
        if (heldFrames[i] > 0 && --heldFrames[i] == 0)
            SetInput(kHeldKinds[i], false);
}

void QuendalMachine::UpdateControls(int player, unsigned bits)
{
    // For player 1 the start kinds below become 21 and 22, which SetInput ignores; only player 0's
    // bits 0 and 1 start a game.
    const int k = player == 1 ? 5 : 0;
    SetInput(k + 0, bits & 0x20);
    SetInput(k + 1, bits & 0x40);
    SetInput(k + 2, bits & 0x08);
    SetInput(k + 3, bits & 0x10);
    SetInput(k + 4, bits & 0x04);
    // The start kinds: a coin or start the entry points hold on the same bit is not cut short.
    for (int kind : {k + 16, k + 17})
        if (!BitHeld(kind))
            SetInput(kind, bits & (kind == k + 16 ? 0x01 : 0x02));
}

void QuendalMachine::PressHeld(int kind)
{
    SetInput(kind, true);
    const int slot = HeldSlot(kind);
    if (slot >= 0)
        heldFrames[slot] = kHeldInputFrames;
}

void QuendalMachine::SetInput(int kind, bool pressed)
{
    if (kind < 0 || kind > 17 || kInputBits[kind].byte < 0)
        return;
    const InputBit b = kInputBits[kind];
    if (pressed)
        inputBytes[b.byte] = uint8_t(inputBytes[b.byte] & ~(1 << b.bit));
    else
        inputBytes[b.byte] = uint8_t(inputBytes[b.byte] | 1 << b.bit);
    if (pressed && (kind == 16 || kind == 17) && memory != nullptr)
        memory[kPlayersAddress] = kind == 16 ? 1 : 2;
}

bool QuendalMachine::BitHeld(int kind) const
{
    if (kind < 0 || kind > 17)
        return false;
    // Compares bits, not kinds: a held coin of kind 11 also keeps start kind 16 pressed.
    for (int i = 0; i < 4; ++i)
        if (heldFrames[i] > 0 && SameBit(kHeldKinds[i], kind))
            return true;
    return false;
}

int QuendalMachine::NextRandom()
{
    // xorshift32: small, fast and the same everywhere.
    randomState ^= randomState << 13;
    randomState ^= randomState >> 17;
    randomState ^= randomState << 5;
    // Dropping the low 8 bits leaves a 24-bit number, so the int is never negative.
    return int(randomState >> 8);
}

void QuendalMachine::DrawFrame()
{
    if (pixelBuffer == nullptr)
        return;
    int lines = visibleLines;
    if (lines > kPixelRows)
        lines = kPixelRows;
    for (int i = 0; i < lines; ++i)
    {
        uint8_t* out = rowTable[i] + kPictureColumn;
        // Lines past the video RAM read on into the memory image; the image is 64 KB, so stay inside it.
        const int lineAddress = (kVideoRam + i * kBytesPerLine) & 0xFFFF;
        for (int j = 0; j < kBytesPerLine; ++j)
        {
            const int byte = memory[(lineAddress + j) & 0xFFFF];
            // Bytes left of the boundary use registers 4-7, the others 0-3. With a boundary of 20,
            // pixels 0-79 take the upper set.
            const int g = j < horizontalBoundary ? 4 : 0;
            for (int k = 0; k < 4; ++k)
            {
                const int b = (byte >> (6 - 2 * k)) & 3;
                int colour;
                // Background without a star is colour 0 while band 0 is on, else its register. A
                // star pixel takes the other branch with b = 0, so it shows the register's colour
                // and flickers with band 0.
                if (b == 0 && !QuendalStarAt(i, 4 * j + k))
                    colour = bands[0].on ? 0 : colourRegisters[g];
                else
                {
                    const Band& band = bands[b];
                    if (band.startLine < i && i < band.endLine)
                        colour = (colourRegisters[b | g] & 0xF8) | (NextRandom() & 7);
                    else
                        colour = colourRegisters[b | g];
                }
                out[4 * j + k] = uint8_t(colour);
            }
        }
    }
    // Prepares the next frame. A band still on covers the whole height unless the program switches
    // it off, which moves its end up; a band that is off starts at the last line and so covers
    // nothing until it is switched on.
    for (Band& band : bands)
    {
        if (band.on == 1)
        {
            band.startLine = 0;
            band.endLine = visibleLines;
        }
        else
            band.startLine = visibleLines;
    }
}

int QuendalMachine::ReadPort(int port)
{
    switch (port & 0xFF)
    {
    case 0x08:
    {
        // Reading clears the flags, so each collision is reported once.
        const int flags = interceptFlags;
        interceptFlags = 0;
        return flags;
    }
    case 0x10: return inputBytes[0];
    case 0x11: return inputBytes[1];
    case 0x12: return inputBytes[2];
    case 0x13:
        if (HL == 0x9476)
            playedSounds.Add(kPlayedSoundStart, 50 + (E >> 1));
        return inputBytes[3];
    case 0x15:
    {
        // The value comes in register A, not in the port number. 4 and 5 switch band 0 on and off,
        // 6 and 7 band 1, up to 10 and 11 for band 3.
        const int v = A;
        if (v >= 4 && v <= 11)
        {
            Band& band = bands[(v >> 1) - 2];
            if ((v & 1) == 0)
            {
                band.on = 1;
                band.startLine = previousPort0F;
            }
            else
            {
                band.on = 0;
                band.endLine = previousPort0F;
            }
        }
        return 0;
    }
    default: return 0;
    }
}

void QuendalMachine::WritePort(int port, int value)
{
    port &= 0xFF;
    value &= 0xFF;
    if (port <= 0x07)
    {
        colourRegisters[port] = uint8_t(value);
        return;
    }
    if ((port >= 0x10 && port <= 0x17) || (port >= 0x50 && port <= 0x57))
    {
        soundGenerator[port >> 6][port & 7] = value;
        return;
    }
    switch (port)
    {
    case 0x09: horizontalBoundary = uint8_t((value & 0x3F) * 2); break;
    case 0x0A: visibleLines = value; break;
    case 0x0B:
        colourRegisters[registerIndex] = uint8_t(value);
        // Adding 7 modulo 8 steps down by one, from 0 back to 7. Ports 0x18 and 0x58 move the same
        // index.
        registerIndex = uint8_t((registerIndex + 7) & 7);
        break;
    case 0x0C:
        magicMode = value;
        expandToggle = 0;
        shiftCarry = 0;
        break;
    case 0x0D: frameSchedule[1] = frameSchedule[3] = I << 8 | value; break;
    case 0x0E: port0E = value; break;
    case 0x0F:
        previousPort0F = port0F;
        port0F = value;
        break;
    case 0x18:
    case 0x58:
        soundGenerator[port >> 6][registerIndex] = value;
        registerIndex = uint8_t((registerIndex + 7) & 7);
        break;
    case 0x19: expandColours = value; break;
    // Replaces the whole source, so the low byte has to be written before port 0x79 adds the high
    // byte.
    case 0x78: transferSource = value; break;
    case 0x79: transferSource += value * 256; break;
    case 0x7A: transferMode = value; break;
    case 0x7B: rowSkip = value; break;
    // Takes its low byte from rowSkip, so port 0x7B is written first with that byte and afterwards
    // again with the real skip.
    case 0x7C: transferDestination = rowSkip + value * 256; break;
    case 0x7D: transferWidth = value; break;
    case 0x7E:
        transferHeight = value;
        // Starts at once with the current registers, so the height has to be written last.
        BlockTransfer();
        break;
    default: break;
    }
}

void QuendalMachine::OnMemoryWrite(int address, int value)
{
    if (address < kVideoRam)
    {
        MagicWrite(address, value);
        return;
    }
    memory[address] = uint8_t(value);
    if (address >= kSoundFlags && address < kSoundFlags + 4)
        ReportSoundFlags();
}

void QuendalMachine::ReportSoundFlags()
{
    // A write to one flag byte reports the set flags of all four. Stop comes before start, so a
    // sound already playing begins again. Flag 31 is bit 7 of 0xD243.
    for (int n = 0; n < 32; ++n)
        if (memory[kSoundFlags + n / 8] & (1 << (n & 7)))
        {
            playedSounds.Add(kPlayedSoundStop, n);
            playedSounds.Add(kPlayedSoundStart, n);
        }
}

void QuendalMachine::MagicWrite(int address, int data)
{
    // Only the 16 KB below 0x4000 map onto video RAM; anything else (a transfer run off its range) is
    // dropped.
    if (address < 0 || address >= kVideoRam)
        return;
    uint8_t& target = memory[address + kVideoRam];
    const int old = target;
    int value = data & 0xFF;
    if (magicMode & 0x08)
    {
        // Expansion spreads one byte over two writes, high nibble first, each bit becoming a
        // pixel. With expandColours 0x0C, nibble 1010 gives 0xCC.
        const int nibble = expandToggle == 0 ? value >> 4 : value & 0x0F;
        expandToggle ^= 1;
        value = 0;
        for (int bit = 3; bit >= 0; --bit)
            value = value << 2 | ((nibble >> bit) & 1 ? (expandColours >> 2) & 3 : expandColours & 3);
    }
    if (const int n = magicMode & 3)
    {
        // Pixels pushed out on the right enter the next byte on the left. With n = 1, 0xFF then
        // 0x00 from an empty carry store 0x3F and 0xC0.
        const int shifted = (value >> (2 * n)) | shiftCarry;
        shiftCarry = (value << (8 - 2 * n)) & 0xFF;
        value = shifted & 0xFF;
    }
    // Reverses the order of the four pixels: 0x1B becomes 0xE4.
    if (magicMode & 0x40)
        value = (value & 0x03) << 6 | (value & 0x0C) << 2 | (value & 0x30) >> 2 | (value & 0xC0) >> 6;
    if (magicMode & 0x30)
        for (int p = 0; p < 4; ++p)
        {
            // Tested against the old byte before merging. The high nibble of the flags describes
            // the latest write only, while the low nibble collects overlaps until port 0x08 is
            // read.
            const bool overlap = ((value >> (2 * p)) & 3) != 0 && ((old >> (2 * p)) & 3) != 0;
            if (overlap)
                interceptFlags = uint8_t(interceptFlags | 1 << (7 - p) | 1 << (3 - p));
            else
                interceptFlags = uint8_t(interceptFlags & ~(1 << (7 - p)));
        }
    if (magicMode & 0x10)
        value |= old;
    if (magicMode & 0x20)
        value ^= old;
    target = uint8_t(value);
}

void QuendalMachine::BlockTransfer()
{
    const int mode = transferMode;
    // Read addresses wrap at 64 KB; writes outside the video window are dropped by MagicWrite.
    auto transfer = [this](int from, int to) { MagicWrite(to, memory[from & 0xFFFF]); };
    // The height counts from 0: a value of 2 transfers three rows.
    for (int row = 0; row <= transferHeight; ++row)
    {
        for (int j = 0; j < transferWidth; ++j)
        {
            if (mode & 1)
                transfer(transferDestination, transferSource);
            else
                transfer(transferSource, transferDestination);
            transferDestination += (mode & 0x20) ? 1 : -1;
            // With bit 1 the source advances only after every second write, so that both nibbles
            // of a byte can be expanded.
            if ((mode & 0x04) && !((mode & 0x02) && j % 2 == 0))
                transferSource += 1;
        }
        if (transferWidth & 1)
        {
            // An odd width leaves the last source byte half used; this write takes its second
            // half.
            if (mode & 0x02)
            {
                transfer(transferSource, transferDestination);
                if (mode & 0x04)
                    transferSource += 1;
            }
            // Writing 0 brings out the pixels still waiting in shiftCarry when shifting is on. An
            // even width always does this.
            if (mode & 0x08)
                MagicWrite(transferDestination, 0);
        }
        else
            MagicWrite(transferDestination, 0);
        if (!(mode & 0x0A))
            transferSource += 1;
        // The skip is signed and is added to where the row ended: after 8 bytes upwards, 72 leads
        // to the same column one 80-byte line below.
        transferDestination += int8_t(uint8_t(rowSkip));
        // Keep the registers within 16 bits so that a long run cannot overflow them.
        transferSource &= 0xFFFF;
        transferDestination &= 0xFFFF;
    }
}

void QuendalMachine::ConvertFrame(const RenderTarget& target) const
{
    // The picture starts at column 80 of each pixel-buffer row and lands at the staging buffer's first
    // byte, rows kRenderRowBytes apart.
    for (int row = 0; row < kRenderRows; ++row)
    {
        // The drawn lines are only 320 pixels wide; the remaining columns up to 512 keep the 0
        // that Initialize put there.
        const uint8_t* source = rowTable[row] + kPictureColumn;
        uint8_t* out = target.pixels + size_t(row) * target.rowBytes;
        for (int x = 0; x < kRenderColumns; ++x, out += 3)
            memcpy(out, colourTable[source[x]], 3);
    }
}
