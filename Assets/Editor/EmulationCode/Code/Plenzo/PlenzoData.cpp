#include "Assets/Editor/EmulationCode/Code/Plenzo/PlenzoData.h"

namespace
{
constexpr int HighScoreCell(int index)
{
    if (index < 3)
        return 0x166 + 2 * index;
    if (index < 6)
        return 0x16E + 2 * (index - 3); // cells 0x16C-0x16D are not transferred
    if (index < 240)
    {
        // 39 entries of 6 bytes in 14 cells each; cells +6 and +7 are not transferred.
        const int entry = (index - 6) / 6, byte = (index - 6) % 6;
        return 0x174 + 14 * entry + (byte < 3 ? 2 * byte : 8 + 2 * (byte - 3));
    }
    return 0x13E + 2 * (index - 240);
}

constexpr void PutByte(PlenzoCmosImage& image, int cell, uint8_t value)
{
    image.cells[cell] = uint8_t(0xF0 | (value >> 4));
    image.cells[cell + 1] = uint8_t(0xF0 | (value & 0x0F));
}

constexpr uint8_t Bcd(int v)
{
    return uint8_t(((v / 10) % 10) << 4 | (v % 10));
}

// Factory image: all cells zero but the high-score table, whose 40 entries hold three
// initials and a 6-digit BCD score in descending order, and a 20-character title text.
constexpr PlenzoCmosImage BuildDefaultCmos()
{
    PlenzoCmosImage image{};
    for (uint8_t& cell : image.cells)
        cell = 0xF0;
    for (int entry = 0; entry < 40; ++entry)
    {
        const int score = 50000 - entry * 1000;
        const uint8_t bytes[6] = {uint8_t('A' + entry % 26), uint8_t('A' + (entry + 1) % 26),
                                  uint8_t('A' + (entry + 2) % 26), Bcd(score / 10000), Bcd(score / 100),
                                  Bcd(score)};
        for (int i = 0; i < 6; ++i)
            PutByte(image, HighScoreCell(entry * 6 + i), bytes[i]);
    }
    const char text[21] = "  GREATEST PLAYERS  ";
    for (int i = 0; i < 20; ++i)
        PutByte(image, HighScoreCell(240 + i), uint8_t(text[i]));
    return image;
}
} // namespace

constinit const PlenzoColourTable plenzoColourTable = BuildM6809BitmapColourTable();
constinit const PlenzoCmosImage plenzoDefaultCmos = BuildDefaultCmos();

int PlenzoHighScoreCell(int index)
{
    return HighScoreCell(index);
}
