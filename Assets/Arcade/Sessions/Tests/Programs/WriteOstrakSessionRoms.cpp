// Writes the Ostrak session test program's ROM folder: "program.bin" (the assembled program padded to
// the 64 KB image), "tiles.bin" and "sprites.bin" (the formula graphics of the machine's own test ROMs),
// under the names arcade-run lists. The bundle ships these images as the session's resource ROMs, and
// the tests hand the same folder to arcade-run.

#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"
#include "Assets/Editor/EmulationCode/Code/Ostrak/Tests/OstrakTestRoms.h"

#include <cstdio>
#include <string>
#include <vector>

CORVA_EMBEDDED_FILE(OstrakSessionProgram);

namespace
{
bool WriteImage(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        fprintf(stderr, "write-ostrak-session-roms: cannot write %s\n", path.c_str());
        return false;
    }
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = fclose(file) == 0;
    if (!written || !closed)
        fprintf(stderr, "write-ostrak-session-roms: writing %s failed\n", path.c_str());
    return written && closed;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: write-ostrak-session-roms FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const OstrakTestRoms roms = BuildOstrakTestRoms(OstrakSessionProgram, OstrakSessionProgram_size);
    return WriteImage(folder + "/program.bin", roms.program) && WriteImage(folder + "/tiles.bin", roms.tiles) &&
                   WriteImage(folder + "/sprites.bin", roms.sprites)
               ? 0
               : 1;
}
