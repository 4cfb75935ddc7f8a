#include "Assets/Editor/EmulationCode/Code/TMS34010/Tests/Tms34010TestRig.h"

Tms34010Rig::Tms34010Rig(uint32_t boardType, uint32_t variant, bool fullWindow)
{
    config.SetBoard(boardType);
    config.SetVariant(variant);
    if (!fullWindow)
    {
        config.programRomBase = kSmallBase;
        config.imageRomEnd = config.imageRomStart + 0x80000;
    }
    programImage.assign((0u - config.programRomBase) / 8, 0);
    config.programRomLength = (uint32_t)programImage.size();
    imageRom.assign(0x10000, 0);
    config.imageRomLength = (uint32_t)imageRom.size();
    cmos.assign(0x4000, 0);
    for (size_t i = 0; i < cmos.size(); ++i)
        cmos[i] = (uint8_t)(i / 0x1000 + 1);   // CMOS page n holds n + 1
    config.cmosLength = (uint32_t)cmos.size();
}

void Tms34010Rig::Place(uint32_t bitAddress, std::initializer_list<uint16_t> words)
{
    size_t offset = (bitAddress - config.programRomBase) / 8;
    for (uint16_t w : words)
    {
        programImage[offset++] = (uint8_t)w;
        programImage[offset++] = (uint8_t)(w >> 8);
    }
}

void Tms34010Rig::PlaceLong(uint32_t bitAddress, uint32_t value)
{
    Place(bitAddress, {(uint16_t)value, (uint16_t)(value >> 16)});
}

Tms34010Cpu& Tms34010Rig::Start(uint32_t start)
{
    PlaceLong(0xFFFFFFE0, start);
    cpu = std::make_unique<Tms34010Cpu>();
    cpu->Initialize(config, programImage.data(), imageRom.data(), cmos.data());
    return *cpu;
}

int Tms34010Rig::Step()
{
    int before = cpu->scanlineBudget;
    cpu->StepInstruction();
    return 1 + before - cpu->scanlineBudget;
}
