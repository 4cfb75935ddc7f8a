// Writes the Trovel session tests' ROM folder: the TMS34010 session test program
// (Tms34010MachineTestRom.h) on board type 0 under the names arcade-run lists ("cmos.bin",
// "image.bin", "program.bin"). Its schedule, over each 128-frame period of the frame count:
//   - the game byte at 0x17B6 goes 0 -> 1 at phase 32, 1 -> 2 at phase 64 (still a game), 2 -> 0 at
//     phase 96 (the game's end);
//   - the score at 0x16DA is 0 from phase 0 and 12345678 (bytes 0x78 0x56 0x34 0x12) from phase 40;
//   - sound commands, one a frame and each clip of the spoken numbers over before the next: 0xFF05 at
//     phase 4 (sound 5), the second bank at 60, 0xFF07 at 61 (group sound 263), 0xFF09 at 100 (stops
//     263: a kind-10 entry for 264, then group sound 265), the first bank at 120 and 0xFF00 at 121
//     (everything stops);
//   - at phase 96, the game's end, its record (12345678, "TRV") goes first into the machine's
//     20-entry CMOS table, the others one down (AddTms34010HighScoreInsert).

#include "Assets/Editor/EmulationCode/Code/TMS34010/Tests/Tms34010MachineTestRom.h"

#include "Assets/Arcade/Sessions/Tests/Programs/SessionRomFiles.h"

#include <cstdio>
#include <string>

namespace
{
constexpr const char* kTool = "write-trovel-session-roms";
constexpr uint32_t kGameByte = 0x17B6, kScore = 0x16DA;
constexpr int kEntries = 20;
constexpr uint32_t kRecordScore = 12345678;
const char kRecordInitials[4] = "TRV";
constexpr size_t kImageRomBytes = 0x800000;

Tms34010SessionSchedule Schedule()
{
    Tms34010SessionSchedule s;
    s.writes = {
        {0, false, kGameByte, 0},      {0, false, kScore, 0},          {0, false, kScore + 2, 0},
        {4, true, 0, 0xFF05},          {32, false, kGameByte, 1},      {40, false, kScore, 0x5678},
        {40, false, kScore + 2, 0x1234}, {60, true, 0, 0xFD00},        {61, true, 0, 0xFF07},
        {64, false, kGameByte, 2},     {96, false, kGameByte, 0},
    };
    AddTms34010HighScoreInsert(s, 96, kEntries, kRecordScore, kRecordInitials);
    s.writes.insert(s.writes.end(), {
        {100, true, 0, 0xFF09},         {120, true, 0, 0xFE00},        {121, true, 0, 0xFF00},
    });
    return s;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: write-trovel-session-roms FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    Tms34010MachineTestRom rom = BuildTms34010SessionTestRom(0, Schedule());
    // The board's image ROM is 8 MB (arcade-run takes no other length); the sprite is at its start.
    rom.imageRom.resize(kImageRomBytes, 0);
    return SessionRomFiles::WriteImage(kTool, folder + "/cmos.bin", rom.cmos) &&
                   SessionRomFiles::WriteImage(kTool, folder + "/image.bin", rom.imageRom) &&
                   SessionRomFiles::WriteImage(kTool, folder + "/program.bin", rom.program)
               ? 0
               : 1;
}
