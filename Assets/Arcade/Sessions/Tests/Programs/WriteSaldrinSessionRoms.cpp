// Writes the Saldrin session test program's ROM folder: "program.bin" (the assembled program padded to
// the 56 KB image), "tiles.bin" and "sprites.bin" (the formula graphics of the machine's own test ROMs),
// under the names arcade-run lists. The bundle ships these images as the session's resource ROMs, and
// the tests hand the same folder to arcade-run.

#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"
#include "Assets/Editor/EmulationCode/Code/Saldrin/Tests/SaldrinTestRoms.h"

#include "Assets/Arcade/Sessions/Tests/Programs/SessionRomFiles.h"

#include <cstdio>
#include <string>
#include <vector>

CORVA_EMBEDDED_FILE(SaldrinSessionProgram);

namespace
{
constexpr const char* kTool = "write-saldrin-session-roms";

bool WriteImage(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return SessionRomFiles::WriteImage(kTool, path, bytes);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: write-saldrin-session-roms FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const SaldrinTestRoms roms = BuildSaldrinTestRoms(SaldrinSessionProgram, SaldrinSessionProgram_size);
    return WriteImage(folder + "/program.bin", roms.program) && WriteImage(folder + "/tiles.bin", roms.tiles) &&
                   WriteImage(folder + "/sprites.bin", roms.sprites)
               ? 0
               : 1;
}
