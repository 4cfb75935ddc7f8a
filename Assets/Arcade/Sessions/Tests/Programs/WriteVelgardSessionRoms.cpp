// Writes the Velgard session test program's ROM folder: "program.bin" (the assembled program padded to
// the 56 KB image), "alpha.bin", "tiles.bin" and "sprites.bin" (the formula graphics of the machine's
// own test ROMs), under the names arcade-run lists.

#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"
#include "Assets/Editor/EmulationCode/Code/Velgard/Tests/VelgardTestRoms.h"

#include "Assets/Arcade/Sessions/Tests/Programs/SessionRomFiles.h"

#include <cstdio>
#include <string>
#include <vector>

CORVA_EMBEDDED_FILE(VelgardSessionProgram);

namespace
{
constexpr const char* kTool = "write-velgard-session-roms";

bool WriteImage(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return SessionRomFiles::WriteImage(kTool, path, bytes);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: write-velgard-session-roms FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const VelgardTestRoms roms = BuildVelgardTestRoms(VelgardSessionProgram, VelgardSessionProgram_size);
    return WriteImage(folder + "/program.bin", roms.program) && WriteImage(folder + "/alpha.bin", roms.alpha) &&
                   WriteImage(folder + "/tiles.bin", roms.tiles) && WriteImage(folder + "/sprites.bin", roms.sprites)
               ? 0
               : 1;
}
