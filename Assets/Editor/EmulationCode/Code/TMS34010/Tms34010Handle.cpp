/*
 * Forwards inputs and CMOS paging to the attached processor, inverting the input words so that 0,
 * nothing pressed, arrives as 0xFFFFFFFF.
 */
#include "Assets/Editor/EmulationCode/Code/TMS34010/Tms34010Handle.h"

#include "Assets/Editor/EmulationCode/Code/TMS34010/TMS34010Core.h"

void Tms34010Handle::SetInputs(uint32_t bits, uint32_t highWord)
{
    if (cpu)
        cpu->SetInputPorts(~bits, ~highWord);
}

uint8_t* Tms34010Handle::CmosWindow() const
{
    return cpu ? cpu->CmosWindow() : nullptr;
}

void Tms34010Handle::SelectCmosPage(int page)
{
    if (cpu)
        cpu->SelectCmosPage(page);
}
