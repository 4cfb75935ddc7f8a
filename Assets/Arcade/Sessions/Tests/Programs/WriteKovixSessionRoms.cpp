// Writes the Kovix session tests' ROM folder: the machine's own test ROM set (KovixTestRom.h) under the
// five names arcade-run lists ("fixed.bin", "paged.bin", "alpha.bin", "playfield.bin", "mob.bin").

#include "Assets/Editor/EmulationCode/Code/Kovix/Tests/KovixTestRom.h"

#include "Assets/Arcade/Sessions/Tests/Programs/SessionRomFiles.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr const char* kTool = "write-kovix-session-roms";

bool WriteImage(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return SessionRomFiles::WriteImage(kTool, path, bytes);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: write-kovix-session-roms FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const KovixTestRom::Roms roms = KovixTestRom::Build();
    return WriteImage(folder + "/fixed.bin", roms.fixed) && WriteImage(folder + "/paged.bin", roms.paged) &&
                   WriteImage(folder + "/alpha.bin", roms.alpha) &&
                   WriteImage(folder + "/playfield.bin", roms.playfield) && WriteImage(folder + "/mob.bin", roms.mob)
               ? 0
               : 1;
}
