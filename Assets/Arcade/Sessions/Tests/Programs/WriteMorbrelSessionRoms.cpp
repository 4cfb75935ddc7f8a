// Writes the Morbrel session tests' ROM folders: the session test program (MorbrelSessionProgram.s)
// with blank tiles, the hex-digit characters (MorbrelSessionFont.h) and an erased EEPROM, under the
// names arcade-run lists ("program.bin", "tiles.bin", "alpha.bin", "eeprom.bin"). The standard game's
// folder also holds the program as its other choice, "program-alt.bin"; the later program's folder
// holds the image with its flag byte at 0x300 set.

#include <cstdio>
#include <string>
#include <vector>

#include "Assets/Arcade/Sessions/Tests/Programs/MorbrelSessionFont.h"
#include "Assets/Arcade/Sessions/Tests/Programs/SessionRomFiles.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"

CORVA_EMBEDDED_FILE(MorbrelSessionProgram);

namespace
{
constexpr size_t kVariantFlag = 0x300;

bool WriteImage(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return SessionRomFiles::WriteImage("write-morbrel-session-roms", path, bytes);
}

bool WriteFolder(const std::string& folder, const std::vector<uint8_t>& program, bool alternative)
{
    return WriteImage(folder + "/program.bin", program) &&
           (!alternative || WriteImage(folder + "/program-alt.bin", program)) &&
           WriteImage(folder + "/tiles.bin", std::vector<uint8_t>(0xC0000, 0)) &&
           WriteImage(folder + "/alpha.bin", MorbrelSessionFont::AlphaGraphics()) &&
           WriteImage(folder + "/eeprom.bin", std::vector<uint8_t>(0x1000, 0xFF));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: write-morbrel-session-roms STANDARD-FOLDER VARIANT-FOLDER\n");
        return 2;
    }
    std::vector<uint8_t> program = EMBEDDED_BYTES(MorbrelSessionProgram);
    if (program.size() != 0x60000)
    {
        fprintf(stderr, "write-morbrel-session-roms: the program is %zu bytes, not 0x60000\n", program.size());
        return 1;
    }
    if (!WriteFolder(argv[1], program, true))
        return 1;
    program[kVariantFlag] = 1;
    return WriteFolder(argv[2], program, false) ? 0 : 1;
}
