// Writes the Quendal session test program's ROM folder: "program.bin", the assembled program
// (Programs/QuendalSessionProgram.asm) laid out as the board's ROM file the way the machine's own test
// ROM is, under the name and size arcade-run lists.

#include "Assets/Arcade/Sessions/Tests/Programs/SessionRomFiles.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"
#include "Assets/Editor/EmulationCode/Code/Quendal/Tests/QuendalTestRoms.h"

#include <cstdio>
#include <string>

CORVA_EMBEDDED_FILE(QuendalSessionProgram);

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: write-quendal-session-roms FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    return SessionRomFiles::WriteImage("write-quendal-session-roms", folder + "/program.bin",
                                       BuildQuendalTestRom(QuendalSessionProgram, QuendalSessionProgram_size))
               ? 0
               : 1;
}
