/*
 * Fills in the address map, timing and patch tables of one board and one game variant. The
 * constructor zeroes the record, SetBoard lays down the values shared by a board type, and
 * SetVariant then writes the program, input and image windows over them. That order matters:
 * SetVariant replaces the input window SetBoard chose for type 1, scales the clock SetBoard set,
 * and applies squareFrame over its screen size, so squareFrame must be set before SetVariant runs.
 */
#include "Assets/Editor/EmulationCode/Code/TMS34010/Tms34010Config.h"

#include <cstring>

namespace
{
const char* const kBasicDmaRegisterNames[] = {
    "CONTROL", "OFFSET", "SRC_LOW", "SRC_HIGH", "DST_X", "DST_Y", "WIDTH", "HEIGHT", "PALETTE", "COLOUR", nullptr};

// OFFSET and CONTROL stand in the opposite order to the basic list, which is why SetBoard puts
// dmaControlAddress one 16-bit register (0x10 bits) higher for types 2 and 3.
const char* const kExtendedDmaRegisterNames[] = {
    "OFFSET", "CONTROL", "SRC_LOW", "SRC_HIGH", "DST_X", "DST_Y", "WIDTH", "HEIGHT", "PALETTE", "COLOUR",
    "XSCALE", "YSCALE", "TOPLEFT", "BOTRIGHT", "RESERVED_FOR_TEST", "CONFIG", nullptr};

// Program addresses whose wait loops read a countdown; their entries get the idle-count handler.
const uint32_t kIdlePatchesVariant0[] = {0xFFC15320, 0};
const uint32_t kIdlePatchesVariant1[] = {
    0xFFC070A0, 0xFFC07260, 0xFFC07370, 0xFFC874E0, 0xFFC875C0, 0xFFC9A870, 0xFFCA2020,
    0xFFCA2B70, 0xFFCA2C50, 0xFFD00D80, 0xFFD118F0, 0xFFD119D0, 0xFFD2D660, 0xFFD2DF20,
    0xFFD40C20, 0xFFD43890, 0xFFD53FC0, 0xFFD8A370, 0xFFD8C8D0, 0xFFDE3C00, 0};
const uint32_t kIdlePatchesVariant2[] = {0xFFC9AD00, 0};
const uint32_t kIdlePatchesVariant3[] = {0xFF80EA60, 0};
const uint32_t kIdlePatchesVariant4[] = {0xFF927700, 0};
const uint32_t kIdlePatchesVariant5[] = {0xFF8D86B0, 0};
}

Tms34010Config::Tms34010Config()
{
    // Clears the pointers and squareFrame too, which works while the members stay plain data; a
    // member with its own constructor would be overwritten here.
    std::memset(this, 0, sizeof(*this));
    // Values that select no board and no variant until the machine chooses them.
    boardType = 4;
    variant = 6;
}

void Tms34010Config::SetBoard(uint32_t type)
{
    boardType = type;
    decodeLimit = 0;
    dmaStart = 0x01A80000;
    // 0xA0 bits hold ten 16-bit registers, as many as the basic list names; type 3 widens the
    // window to 0x100 bits, sixteen registers.
    dmaEnd = 0x01A800A0;
    auxAddress2 = 0xFFFFFFFF;
    auxAddress3 = 0xFFFFFFFF;
    // Types above 3, including the constructor's 4, keep their previous RAM, screen and clock
    // values, and the tables of four below are not indexed out of range.
    if (type > 3)
        return;

    ramStart = 0x01000000;
    // Sizes are in bits: 0x100000 is 128 KB and 0x400000 is 512 KB.
    ramEnd = type < 2 ? 0x01100000 : 0x01400000;
    colourRamStart = type == 3 ? 0x01880000 : 0x01800000;
    colourRamEnd = type == 3 ? 0x01900000 : 0x01880000;
    if (type == 3)
        dmaEnd = 0x01A80100;
    dmaControlAddress = type < 2 ? 0x01A80000 : 0x01A80010;
    // The mask clears bit 19 and dmaMirrorBits is that bit alone: 0x01A80010 masked gives
    // 0x01A00010, and setting the bit leads back.
    dmaMirrorMask = type == 3 ? 0xFFF7FFFF : 0;
    dmaMirrorBits = type == 3 ? 0x80000 : 0;
    if (type == 1)
    {
        inputPortAddress = 0x01C00000;
        inputWindowEnd = 0x01C00F00;
    }
    static const uint32_t soundAddress[4] = {0x01E00000, 0x01E00000, 0x01D01030, 0x01680000};
    static const uint32_t controlAddress[4] = {0x01F00000, 0x01F00000, 0x01B00000, 0x01B00000};
    static const uint32_t auxFirst[4] = {0x01C00060, 0x01C00060, 0x01600060, 0xFFFFFFFF};
    soundCommandAddress = soundAddress[type];
    boardControlAddress = controlAddress[type];
    auxAddress = auxFirst[type];
    if (type == 2)
    {
        auxAddress2 = 0x01D01070;
        auxAddress3 = 0x01D01010;
    }
    screenWidth = type == 0 ? 512 : 400;
    screenHeight = type == 0 ? 400 : 256;
    clockHz = type == 0 ? 6000000 : 6250000;
    cyclesPerScanline = type == 0 ? 240 : 361;
    static const uint32_t masks[4] = {0x1FFF, 0xCF3F, 0x7FFF, 0x7FFF};
    colourMask = masks[type];
    dmaRegisterNames = type < 2 ? kBasicDmaRegisterNames : kExtendedDmaRegisterNames;
}

void Tms34010Config::SetVariant(uint32_t variantNumber)
{
    variant = variantNumber;
    switch (variantNumber)
    {
    case 0:
    case 1:
    case 2:
    case 6:
        programRomBase = variantNumber == 2 ? 0xFF800000 : 0xFFC00000;
        inputPortAddress = 0x01C00000;
        inputWindowEnd = 0x01C00F00;
        dipSwitchAddress = 0x01C00030;
        imageRomStart = 0x02000000;
        imageRomEnd = 0x06000000;
        imageRomBanks = 0;
        decodeLimit = 0;
        break;
    case 3:
        programRomBase = 0xFF800000;
        inputPortAddress = 0x01600000;
        inputWindowEnd = 0x01600F00;
        dipSwitchAddress = 0x01600030;
        imageRomStart = 0x02000000;
        imageRomEnd = 0x08000000;
        imageRomBanks = 2;
        decodeLimit = 0;
        break;
    case 4:
        programRomBase = 0xFF800000;
        inputPortAddress = 0x0187FF80;
        inputWindowEnd = 0x0187FFC0;
        dipSwitchAddress = 0x0187FFA0;
        imageRomStart = 0x02000000;
        imageRomEnd = 0x0B000000;
        imageRomBanks = 4;
        // Variants 4 and 5 stop decoding early: here 0xFF800000 up to 0xFFB0E000 is 0x30E000 bits,
        // or 200192 program words.
        decodeLimit = 0xFFB0E000;
        break;
    case 5:
        programRomBase = 0xFF800000;
        inputPortAddress = 0x01860000;
        inputWindowEnd = 0x01860100;
        dipSwitchAddress = 0x01860020;
        imageRomStart = 0x02000000;
        imageRomEnd = 0x0A000000;
        imageRomBanks = 4;
        decodeLimit = 0xFFC54000;
        break;
    default:
        break;
    }

    static const uint32_t idlePc[7] = {0xFFDE33E0, 0xFFC0C970, 0xFFCE21D0, 0xFF80DB70, 0xFF926810, 0, 0xFFDE33E0};
    static const uint32_t* const patches[7] = {kIdlePatchesVariant0, kIdlePatchesVariant1, kIdlePatchesVariant2,
                                               kIdlePatchesVariant3, kIdlePatchesVariant4, kIdlePatchesVariant5,
                                               nullptr};
    // Both tables have seven entries, so a larger number keeps the earlier idle settings. Variant
    // 6 shares variant 0's loop address but has a null patch list.
    if (variantNumber <= 6)
    {
        programRomEnd = 0;
        idleLoopPc = idlePc[variantNumber];
        idlePatchList = patches[variantNumber];
    }
    // Multiplies in place, so SetBoard has to restore the base clock before SetVariant(1) is
    // repeated: 6250000 becomes 18750000 once, and would triple again.
    if (variantNumber == 1)
        clockHz *= 3;
    if (squareFrame)
    {
        screenWidth = 512;
        screenHeight = 512;
    }
}

int Tms34010Config::IdlePatchCount() const
{
    int count = 0;
    if (idlePatchList)
        while (idlePatchList[count] != 0)
            ++count;
    return count;
}
