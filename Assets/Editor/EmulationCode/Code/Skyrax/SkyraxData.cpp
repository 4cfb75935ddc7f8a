#include "Assets/Editor/EmulationCode/Code/Skyrax/SkyraxData.h"

namespace
{
constexpr SkyraxCmosImage BuildDefaultCmos()
{
    SkyraxCmosImage c{};
    uint8_t nibbles[256] = {};
    nibbles[28] = 7;
    // Eight high-score entries from nibble 29: six BCD score digits, then three initials of
    // two nibbles each.
    const uint32_t scores[8] = {21270, 18315, 15920, 14285, 12520, 11035, 8265, 6010};
    const uint8_t initials[8][3] = {{0x0A, 0x0A, 0x0A}, {0x0B, 0x0B, 0x0B}, {0x0C, 0x0C, 0x0C},
                                    {0x0D, 0x0D, 0x0D}, {0x0E, 0x0E, 0x0E}, {0x0F, 0x0F, 0x0F},
                                    {0x10, 0x10, 0x10}, {0x11, 0x11, 0x11}};
    for (int e = 0; e < 8; ++e)
    {
        const int at = 29 + 12 * e;
        uint32_t score = scores[e];
        for (int digit = 5; digit >= 0; --digit)
        {
            nibbles[at + digit] = uint8_t(score % 10);
            score /= 10;
        }
        for (int i = 0; i < 3; ++i)
        {
            nibbles[at + 6 + 2 * i] = uint8_t(initials[e][i] >> 4);
            nibbles[at + 7 + 2 * i] = uint8_t(initials[e][i] & 0x0F);
        }
    }
    // Settings.
    const int settings[][2] = {{127, 5}, {128, 10}, {130, 1}, {134, 3}, {136, 3}, {138, 1}, {140, 4}, {142, 1},
                               {144, 1}, {150, 1}, {152, 5}, {153, 1}, {154, 5}, {156, 1}, {158, 5}};
    for (const auto& s : settings)
        nibbles[s[0]] = uint8_t(s[1]);
    for (int i = 0; i < 256; ++i)
        c.cells[i] = uint8_t(0xF0 | nibbles[i]);
    return c;
}

} // namespace

constinit const SkyraxColourTable skyraxColourTable = BuildM6809BitmapColourTable();
constinit const SkyraxCmosImage skyraxDefaultCmos = BuildDefaultCmos();
