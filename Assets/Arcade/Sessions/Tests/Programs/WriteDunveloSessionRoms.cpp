// Writes the Dunvelo session test program's ROM folder: "program.bin" (DunveloSessionProgram.s padded
// to the 0x60000 bytes of the program area) and "graphics.bin" (DunveloSessionGraphics.s padded to the
// 0x140000 bytes of the graphics area), under the names and sizes arcade-run lists. The bundle ships
// these images as the session's resource ROMs, and the tests hand the same folder to arcade-run.

#include "Assets/Arcade/Sessions/Tests/Programs/SessionRomFiles.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"

#include <cstdio>
#include <string>
#include <vector>

CORVA_EMBEDDED_FILE(DunveloSessionProgram);
CORVA_EMBEDDED_FILE(DunveloSessionGraphics);

namespace
{
constexpr const char* kTool = "write-dunvelo-session-roms";

std::vector<uint8_t> Padded(const unsigned char* bytes, size_t size, size_t area)
{
    std::vector<uint8_t> image(bytes, bytes + size);
    image.resize(area, 0);
    return image;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: %s FOLDER\n", kTool);
        return 2;
    }
    if (DunveloSessionProgram_size > 0x60000 || DunveloSessionGraphics_size > 0x140000)
    {
        fprintf(stderr, "%s: the program or the graphics outgrew the machine's area\n", kTool);
        return 1;
    }
    const std::string folder = argv[1];
    return SessionRomFiles::WriteImage(kTool, folder + "/program.bin",
                                       Padded(DunveloSessionProgram, DunveloSessionProgram_size, 0x60000)) &&
                   SessionRomFiles::WriteImage(kTool, folder + "/graphics.bin",
                                               Padded(DunveloSessionGraphics, DunveloSessionGraphics_size, 0x140000))
               ? 0
               : 1;
}
