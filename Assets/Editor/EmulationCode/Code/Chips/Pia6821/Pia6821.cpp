/*
 * Emulates a group of 6821 peripheral interface adapters, each with two ports, their control lines
 * and two interrupt outputs. Register accesses and input line changes update a chip's record, and
 * the owner is told of new output levels through callbacks. Interrupt causes are latched as flags,
 * which UpdateIrqOutputs combines with the enable bits. Create has to run first: without a record,
 * reads return 0 and other accesses do nothing.
 */
#include "Assets/Editor/EmulationCode/Code/Chips/Pia6821/Pia6821.h"

#include <cstring>

namespace
{
constexpr uint8_t kControlIrq1Enable = 0x01;
constexpr uint8_t kControlC1Rising = 0x02;
constexpr uint8_t kControlDataSelect = 0x04;
constexpr uint8_t kControlC2Bit3 = 0x08; // IRQ2 enable (input) / level or pulse (output)
constexpr uint8_t kControlC2Bit4 = 0x10; // rising edge (input) / follow bit 3 (output)
constexpr uint8_t kControlC2Output = 0x20;

// True for both automatic modes of C2: 0x20 (handshake) and 0x28 (pulse). With bit 4 set the line
// follows bit 3 instead.
bool C2IsStrobeOutput(uint8_t control)
{
    return (control & (kControlC2Output | kControlC2Bit4)) == kControlC2Output;
}
bool C2IsHandshakeOutput(uint8_t control)
{
    return (control & (kControlC2Output | kControlC2Bit4 | kControlC2Bit3)) == kControlC2Output;
}
// A level repeated by the caller is no transition, so one edge cannot set a flag twice.
bool IsActiveTransition(uint8_t oldLevel, uint8_t newLevel, bool rising)
{
    return oldLevel != newLevel && (rising ? newLevel == 1 : newLevel == 0);
}
} // namespace

Pia6821::~Pia6821()
{
    delete[] chips;
}

// A count of zero or less returns 0 and leaves existing chips as they are. Otherwise all earlier
// state is discarded, without any callback.
int Pia6821::Create(int count)
{
    if (count <= 0)
        return 0;
    delete[] chips;
    chipCount = count;
    chips = new PiaChipState[count];
    for (int i = 0; i < count; ++i)
    {
        // Zero direction registers make all pins inputs, and the clear select bit means that the
        // first port access reaches the direction register.
        memset(&chips[i], 0, sizeof(PiaChipState));
        chips[i].portAInput = 0xFF;
        chips[i].ca1 = 0xFF;
        chips[i].ca2 = 0xFF;
    }
    return 1;
}

void Pia6821::Release()
{
    delete[] chips;
    chips = nullptr;
    chipCount = 0;
}

// The shared guard for chip numbers: callers test for null instead of checking the range
// themselves.
PiaChipState* Pia6821::Chip(int chip)
{
    if (chips == nullptr || chip < 0 || chip >= chipCount)
        return nullptr;
    return &chips[chip];
}

const PiaChipState* Pia6821::GetChipState(int chip) const
{
    return const_cast<Pia6821*>(this)->Chip(chip);
}

// Reports changes of level only. The new level is stored after the callback, so GetCA2Output
// called from inside it still gives the old one.
void Pia6821::DriveCA2(int chip, PiaChipState& c, uint8_t level)
{
    if (c.ca2Output != level)
        SetCA2Output(chip, level);
    c.ca2Output = level;
}

void Pia6821::DriveCB2(int chip, PiaChipState& c, uint8_t level)
{
    if (c.cb2Output != level)
        SetCB2Output(chip, level);
    c.cb2Output = level;
}

uint8_t Pia6821::ReadRegister(int chip, int reg)
{
    PiaChipState* c = Chip(chip);
    if (c == nullptr)
        return 0;
    switch (reg)
    {
    case 0:
    {
        if (!(c->controlA & kControlDataSelect))
            return c->ddrA;
        const uint8_t input = ReadPortA(chip);
        c->portAInput = input;
        // Output pins read back the latch and input pins the outside level. Direction 0xF0, latch
        // 0xAB and input 0x5C give 0xA0 | 0x0C = 0xAC.
        const uint8_t result = uint8_t((input & ~c->ddrA) | (c->outputA & c->ddrA));
        // Reading the data acknowledges both side A interrupts; reading the direction register
        // above does not.
        c->irqA1 = c->irqA2 = 0;
        UpdateIrqOutputs(chip);
        if (C2IsStrobeOutput(c->controlA))
        {
            // Pulse mode raises the line again at once. Handshake mode leaves it low until SetCA1
            // sees the active edge.
            DriveCA2(chip, *c, 0);
            if (c->controlA & kControlC2Bit3)
                DriveCA2(chip, *c, 1);
        }
        return result;
    }
    case 1:
        // Bits 7 and 6 are built from the flags on each read: control 0x05 with irqA1 set reads
        // 0x85. Bit 6 stays 0 while CA2 is an output.
        return uint8_t(c->controlA | (c->irqA1 ? 0x80 : 0) |
                       ((c->irqA2 && !(c->controlA & kControlC2Output)) ? 0x40 : 0));
    case 2:
    {
        if (!(c->controlB & kControlDataSelect))
            return c->ddrB;
        const uint8_t input = ReadPortB(chip);
        c->portBInput = input;
        // This must come before irqB1 is cleared below, since the flag shows that CB1 has answered
        // the handshake.
        if (c->irqB1 && C2IsHandshakeOutput(c->controlB))
            DriveCB2(chip, *c, 1);
        const uint8_t result = uint8_t((c->outputB & c->ddrB) | (input & ~c->ddrB));
        c->irqB1 = c->irqB2 = 0;
        UpdateIrqOutputs(chip);
        return result;
    }
    case 3:
        return uint8_t(c->controlB | (c->irqB1 ? 0x80 : 0) |
                       ((c->irqB2 && !(c->controlB & kControlC2Output)) ? 0x40 : 0));
    default:
        return 0;
    }
}

void Pia6821::WriteRegister(int chip, int reg, uint8_t value)
{
    PiaChipState* c = Chip(chip);
    if (c == nullptr)
        return;
    switch (reg)
    {
    case 0:
        if (c->controlA & kControlDataSelect)
        {
            c->outputA = value;
            WritePortA(chip, uint8_t(value & c->ddrA), value);
        }
        else if (value != c->ddrA)
        {
            // A new direction changes which latch bits reach the pins, so the port is sent again:
            // latch 0xAB with direction 0x0F gives 0x0B.
            c->ddrA = value;
            WritePortA(chip, uint8_t(c->outputA & value), value);
        }
        break;
    case 2:
        if (c->controlB & kControlDataSelect)
        {
            c->outputB = value;
            WritePortB(chip, uint8_t(value & c->ddrB), value);
            // Side B strobes on a data write, whereas side A strobes on a data read.
            if (C2IsStrobeOutput(c->controlB))
            {
                DriveCB2(chip, *c, 0);
                if (c->controlB & kControlC2Bit3)
                    DriveCB2(chip, *c, 1);
            }
        }
        else if (value != c->ddrB)
        {
            c->ddrB = value;
            WritePortB(chip, uint8_t(c->outputB & value), value);
        }
        break;
    case 1:
    case 3:
    {
        const bool sideA = reg == 1;
        const uint8_t oldControl = sideA ? c->controlA : c->controlB;
        if (value & kControlC2Output)
        {
            // With bit 4 set the line takes bit 3: 0x38 drives 1 and 0x30 drives 0. Both strobe
            // modes start from the idle level 1.
            const uint8_t level = (value & kControlC2Bit4) ? uint8_t((value >> 3) & 1) : uint8_t(1);
            uint8_t& output = sideA ? c->ca2Output : c->cb2Output;
            // A line that was an input until now is reported even if the stored level matches,
            // because it has just begun to be driven.
            if (!((oldControl & kControlC2Output) && output == level))
            {
                if (sideA)
                    SetCA2Output(chip, level);
                else
                    SetCB2Output(chip, level);
            }
            output = level;
        }
        (sideA ? c->controlA : c->controlB) = uint8_t(value & 0x3F);
        // New enable bits can raise or drop an interrupt whose flag is already set, so the outputs
        // are worked out again.
        UpdateIrqOutputs(chip);
        break;
    }
    default:
        break;
    }
}

uint8_t Pia6821::GetCA2Output(int chip)
{
    const PiaChipState* c = Chip(chip);
    return c ? c->ca2Output : 0;
}

uint8_t Pia6821::GetCB2Output(int chip)
{
    const PiaChipState* c = Chip(chip);
    return c ? c->cb2Output : 0;
}

void Pia6821::SetCA1(int chip, int level)
{
    PiaChipState* c = Chip(chip);
    if (c == nullptr)
        return;
    const uint8_t l = level ? 1 : 0;
    if (IsActiveTransition(c->ca1, l, c->controlA & kControlC1Rising))
    {
        // The flag is latched even with the interrupt disabled; enabling it later raises the
        // output.
        c->irqA1 = 1;
        UpdateIrqOutputs(chip);
        if (C2IsHandshakeOutput(c->controlA))
            DriveCA2(chip, *c, 1);
    }
    c->ca1 = l;
}

void Pia6821::SetCB1(int chip, int level)
{
    PiaChipState* c = Chip(chip);
    if (c == nullptr)
        return;
    const uint8_t l = level ? 1 : 0;
    if (IsActiveTransition(c->cb1, l, c->controlB & kControlC1Rising))
    {
        // Unlike SetCA1, this leaves a handshake on CB2 low. The line rises when port B is next
        // read.
        c->irqB1 = 1;
        UpdateIrqOutputs(chip);
    }
    c->cb1 = l;
}

void Pia6821::SetCA2(int chip, int level)
{
    PiaChipState* c = Chip(chip);
    if (c == nullptr)
        return;
    const uint8_t l = level ? 1 : 0;
    if (!(c->controlA & kControlC2Output) && IsActiveTransition(c->ca2, l, c->controlA & kControlC2Bit4))
    {
        c->irqA2 = 1;
        UpdateIrqOutputs(chip);
    }
    // The level is recorded even while CA2 is an output, so edge detection has a current level
    // once it becomes an input.
    c->ca2 = l;
}

void Pia6821::SetCB2(int chip, int level)
{
    PiaChipState* c = Chip(chip);
    if (c == nullptr)
        return;
    const uint8_t l = level ? 1 : 0;
    if (!(c->controlB & kControlC2Output) && IsActiveTransition(c->cb2, l, c->controlB & kControlC2Bit4))
    {
        c->irqB2 = 1;
        UpdateIrqOutputs(chip);
    }
    c->cb2 = l;
}

void Pia6821::UpdateIrqOutputs(int chip)
{
    PiaChipState* c = Chip(chip);
    if (c == nullptr)
        return;
    const uint8_t irqA = uint8_t((c->irqA1 && (c->controlA & kControlIrq1Enable)) ||
                                 (c->irqA2 && (c->controlA & kControlC2Bit3)));
    if (irqA != c->irqAOutput)
    {
        // Storing the level before the callback stops a nested update from reporting the same
        // change again.
        c->irqAOutput = irqA;
        SetIrqA(chip, irqA);
    }
    // The owner's callback may have touched the chips; look the record up again.
    c = Chip(chip);
    if (c == nullptr)
        return;
    const uint8_t irqB = uint8_t((c->irqB1 && (c->controlB & kControlIrq1Enable)) ||
                                 (c->irqB2 && (c->controlB & kControlC2Bit3)));
    if (irqB != c->irqBOutput)
    {
        c->irqBOutput = irqB;
        SetIrqB(chip, irqB);
    }
}
