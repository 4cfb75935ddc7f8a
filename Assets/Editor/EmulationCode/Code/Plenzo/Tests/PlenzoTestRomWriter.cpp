// Writes the home-made Plenzo test ROM images (base ROM, bank ROM) for arcade-run.

#include "Assets/Editor/EmulationCode/Code/Plenzo/Tests/PlenzoTestRom.h"

#include <cstdio>

namespace
{
bool Write(const char* path, const std::vector<uint8_t>& bytes)
{
    FILE* f = fopen(path, "wb");
    if (f == nullptr)
    {
        fprintf(stderr, "plenzo-test-rom: cannot write %s\n", path);
        return false;
    }
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: plenzo-test-rom BASE.bin BANK.bin\n");
        return 2;
    }
    const PlenzoTestRom rom = BuildPlenzoTestRom();
    return Write(argv[1], rom.baseRom) && Write(argv[2], rom.bankRom) ? 0 : 1;
}
