// Writes the Brixom session tests' ROM folder: the TMS34010 session test program
// (Tms34010MachineTestRom.h) on board type 1 under the names arcade-run lists ("cmos.bin",
// "image.bin", "program.bin"). Its schedule, over each 128-frame period of the frame count:
//   - the game byte at 0xF76E goes 0 -> 0x18 at phase 32 (a game starts), through 0x20 at 48 and
//     0x2F at 64 (still the game), to 0x30 at 96 (the game is over) and back to 0 at 112;
//   - the score at 0xF6EA is 0 from phase 0 and 123456 (bytes 0x56 0x34 0x12) from phase 40;
//   - sound commands, one a frame and each clip of the spoken numbers over before the next: 0xFE05
//     at phase 4 (sound 5), 0xFF07 at 60 (group sound 7), 0xFF09 at 100 (stops 7: a kind-10 entry
//     for 8, then group sound 9), the stop prefix 0xFF7A at 120 and 0xFF0A at 121 (a kind-10 entry
//     for 10: sound 9 stops, before the next period's sound 5);
//   - at phase 96, the game's end, its record (123456, "BRX") goes first into the machine's
//     10-entry CMOS table, the others one down (AddTms34010HighScoreInsert).

#include "Assets/Editor/EmulationCode/Code/TMS34010/Tests/Tms34010MachineTestRom.h"

#include "Assets/Arcade/Sessions/Tests/Programs/SessionRomFiles.h"

#include <cstdio>
#include <string>

namespace
{
constexpr const char* kTool = "write-brixom-session-roms";
constexpr uint32_t kGameByte = 0xF76E, kScore = 0xF6EA;
constexpr int kEntries = 10;
constexpr uint32_t kRecordScore = 123456;
const char kRecordInitials[4] = "BRX";
constexpr size_t kImageRomBytes = 12 * 0x40000;

Tms34010SessionSchedule Schedule()
{
    Tms34010SessionSchedule s;
    s.writes = {
        {0, false, kGameByte, 0},       {0, false, kScore, 0},          {0, false, kScore + 2, 0},
        {4, true, 0, 0xFE05},           {32, false, kGameByte, 0x18},   {40, false, kScore, 0x3456},
        {40, false, kScore + 2, 0x0012}, {48, false, kGameByte, 0x20},  {60, true, 0, 0xFF07},
        {64, false, kGameByte, 0x2F},   {96, false, kGameByte, 0x30},
    };
    AddTms34010HighScoreInsert(s, 96, kEntries, kRecordScore, kRecordInitials);
    s.writes.insert(s.writes.end(), {
        {100, true, 0, 0xFF09},         {112, false, kGameByte, 0},     {120, true, 0, 0xFF7A},
        {121, true, 0, 0xFF0A},
    });
    return s;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: write-brixom-session-roms FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    Tms34010MachineTestRom rom = BuildTms34010SessionTestRom(1, Schedule());
    // The board's image ROM is twelve planes of 256 KB (arcade-run takes no other length).
    rom.imageRom.resize(kImageRomBytes, 0);
    return SessionRomFiles::WriteImage(kTool, folder + "/cmos.bin", rom.cmos) &&
                   SessionRomFiles::WriteImage(kTool, folder + "/image.bin", rom.imageRom) &&
                   SessionRomFiles::WriteImage(kTool, folder + "/program.bin", rom.program)
               ? 0
               : 1;
}
