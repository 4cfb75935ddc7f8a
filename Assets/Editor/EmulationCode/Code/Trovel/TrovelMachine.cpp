/*
 * Supplies what sets this machine apart from the shared board: its traits, edits to the program
 * image and an extra copy of the high scores. PatchProgramImage blanks text, writes a replacement
 * block and empties the default score table. WriteHighScoreExtras later fills that table from the
 * game's records and blanks ten further CMOS entries. Both write to the image through clipping
 * helpers, so a short image gets just the part of a patch that fits.
 */
#include "Assets/Editor/EmulationCode/Code/Trovel/TrovelMachine.h"

#include <cstring>
#include <initializer_list>

#include "Assets/Editor/EmulationCode/Code/Framework/HighScoreRecord.h"

namespace
{
const Tms34010Machine::Traits kTrovel = {
    "Trovel", 0, 0, 512, 400, kTrovelHighScoreRecords, 50, {0x10000, 0x20000}, {0x1000000, 0x2000000},
    0x800000,   // the 8 MB image ROM window
};

// Patches reach only as far as the image actually given.
void Fill(uint8_t* image, uint32_t length, uint32_t offset, uint32_t count, uint8_t value)
{
    if (offset >= length)
        return;
    // Compared by subtraction because offset + count could wrap in 32 bits; the test above keeps
    // length - offset positive. With length 0x1780, offset 0x177E and count 51, two bytes are
    // written.
    if (count > length - offset)
        count = length - offset;
    std::memset(image + offset, value, count);
}

void Copy(uint8_t* image, uint32_t length, uint32_t offset, const uint8_t* data, uint32_t count)
{
    if (offset >= length)
        return;
    if (count > length - offset)
        count = length - offset;
    std::memcpy(image + offset, data, count);
}

// The replacement block written over the program's attract text.
struct AttractBlock
{
    // Put does no bounds check, so this size must match the constructor's total: 1 + 150 + 59 + 58
    // + 1 + 88 + 16 = 373.
    uint8_t bytes[373];
    uint32_t size = 0;
    void Put(uint8_t b, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            bytes[size++] = b;
    }
    AttractBlock()
    {
        static const uint8_t group[10] = {0xFC, 0x10, 0xFD, 0xDD, 0x15, 0x15, 0xE1, 0x15, 0x81, 0x91};
        Put(0xBD);
        for (int i = 0; i < 15; ++i)
            for (uint8_t b : group)
                Put(b);
        Put(0xFC), Put(0x10), Put(0x15, 57);
        Put(0xFC), Put(0x10), Put(0x15, 56);
        Put(0xA0);
        Put(0x40, 88);
        Put(0x80, 16);
    }
};
}

TrovelMachine::TrovelMachine() : Tms34010Machine(kTrovel) {}

void TrovelMachine::PatchProgramImage(uint8_t* image, uint32_t length)
{
    static const struct
    {
        uint32_t offset, count;
    } spaces[] = {{0x177E, 51}, {0x9C52, 53}, {0x18756, 55}, {0x352E4, 53}, {0x35A1D, 74}, {0x508D3, 98}};
    for (const auto& s : spaces)
        Fill(image, length, s.offset, s.count, 0x20);
    // These zeros fall inside the last run of spaces, 0x508D3 to 0x50934, so they have to be
    // written after it.
    for (uint32_t offset : {0x508D8u, 0x508E5u, 0x50906u})
        Fill(image, length, offset, 1, 0);
    static const AttractBlock block;
    Copy(image, length, 0x7E2A9, block.bytes, block.size);
    static const uint8_t blankRecord[8] = {0, 0, 0, 0, 0x20, 0x20, 0x20, 0};
    for (int i = 0; i < kScoreTableRecords; ++i)
        Copy(image, length, kScoreTableOffset + 8 * i, blankRecord, 8);
}

void TrovelMachine::WriteHighScoreExtras(const uint8_t* in)
{
    // The program's default table (in the machine's copy of the program image): the game's
    // records with big-endian binary scores, the second half blanked.
    uint8_t* image = MutableImage(kProgramImage);
    const uint32_t length = ImageLength(kProgramImage);
    for (int i = 0; i < kScoreTableRecords; ++i)
    {
        uint8_t record[8];
        uint32_t count = 8;
        if (i < kTrovelHighScoreRecords)
        {
            HighScoreRecord r;
            std::memcpy(&r, in + 7 * i, 7);
            uint32_t score = r.Score();
            // Shifting fixes the byte order whatever the host's: 123456 is 0x0001E240 and is
            // stored as 00 01 E2 40.
            record[0] = (uint8_t)(score >> 24), record[1] = (uint8_t)(score >> 16);
            record[2] = (uint8_t)(score >> 8), record[3] = (uint8_t)score;
            std::memcpy(record + 4, r.initials, 3);
            record[7] = 0;
        }
        else
        {
            static const uint8_t blank[7] = {0, 0, 0, 0, 0x20, 0x20, 0x20};
            std::memcpy(record, blank, 7);
            count = 7;   // the eighth byte is kept
        }
        Copy(image, length, kScoreTableOffset + 8 * i, record, count);
    }
    static const uint8_t spaces[3] = {0x20, 0x20, 0x20};
    for (int i = 20; i < 30; ++i)
        WriteCmosEntry(i, 0, spaces);
}
