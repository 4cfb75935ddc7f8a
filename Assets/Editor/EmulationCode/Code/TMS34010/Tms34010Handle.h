#pragma once

#include <cstdint>

class Tms34010Cpu;

// The small holder through which a machine reaches its processor; does nothing until attached.
class Tms34010Handle
{
public:
    void Attach(Tms34010Cpu* processor) { cpu = processor; }
    // Bits are active-high here; the input ports receive them active-low.
    void SetInputs(uint32_t bits, uint32_t highWord);
    // The 4096-byte CMOS window in host memory, or null when not attached.
    uint8_t* CmosWindow() const;
    void SelectCmosPage(int page);

private:
    Tms34010Cpu* cpu = nullptr;
};
