// Writes the home-made Skyrax test ROM images (base ROM, bank ROM) for arcade-run.

#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/Tests/M6809BitmapTestProgram.h"
#include "Assets/Editor/EmulationCode/Code/Skyrax/Tests/SkyraxTestRom.h"

int main(int argc, char** argv)
{
    const SkyraxTestRom rom = BuildSkyraxTestRom();
    return WriteTestRomImages("skyrax-test-rom", argc, argv, rom.baseRom, rom.bankRom);
}
