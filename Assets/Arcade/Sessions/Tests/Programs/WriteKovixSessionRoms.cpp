// Writes the Kovix session tests' ROM folder: the machine's own test ROM set (KovixTestRom.h) under the
// five names arcade-run lists ("fixed.bin", "paged.bin", "alpha.bin", "playfield.bin", "mob.bin").

#include "Assets/Editor/EmulationCode/Code/Kovix/Tests/KovixTestRom.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
bool WriteImage(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        fprintf(stderr, "write-kovix-session-roms: cannot write %s\n", path.c_str());
        return false;
    }
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = fclose(file) == 0;
    if (!written || !closed)
        fprintf(stderr, "write-kovix-session-roms: writing %s failed\n", path.c_str());
    return written && closed;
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
