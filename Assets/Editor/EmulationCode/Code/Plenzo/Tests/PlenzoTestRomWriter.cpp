// Writes the home-made Plenzo test ROM images (base ROM, bank ROM) for arcade-run.

#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/Tests/M6809BitmapTestProgram.h"
#include "Assets/Editor/EmulationCode/Code/Plenzo/Tests/PlenzoTestRom.h"

int main(int argc, char** argv)
{
    const PlenzoTestRom rom = BuildPlenzoTestRom();
    return WriteTestRomImages("plenzo-test-rom", argc, argv, rom.baseRom, rom.bankRom);
}
