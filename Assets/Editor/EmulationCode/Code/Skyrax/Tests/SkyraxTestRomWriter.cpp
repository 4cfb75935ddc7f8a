// Writes the home-made Skyrax test ROM images (base ROM, bank ROM) for arcade-run.

#include "Assets/Editor/EmulationCode/Code/Skyrax/Tests/SkyraxTestRom.h"

#include <cstdio>

namespace
{
bool Write(const char* path, const std::vector<uint8_t>& bytes)
{
    FILE* f = fopen(path, "wb");
    if (f == nullptr)
    {
        fprintf(stderr, "skyrax-test-rom: cannot write %s\n", path);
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
        fprintf(stderr, "usage: skyrax-test-rom BASE.bin BANK.bin\n");
        return 2;
    }
    const SkyraxTestRom rom = BuildSkyraxTestRom();
    return Write(argv[1], rom.baseRom) && Write(argv[2], rom.bankRom) ? 0 : 1;
}
