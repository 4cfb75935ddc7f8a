#pragma once

#include <cstdint>

// Register state of one 6821 peripheral interface adapter: two 8-bit ports with output,
// data-direction and control registers, the C1/C2 control lines and the interrupt flags.
struct PiaChipState
{
    uint8_t portAInput; // last value read from port A
    uint8_t ca1;        // input levels; 0xFF after creation, so the first level counts as a change
    uint8_t ca2;
    uint8_t outputA;
    uint8_t ca2Output;
    uint8_t ddrA; // 1 = output bit
    uint8_t controlA; // bits 0-5
    uint8_t irqA1;
    uint8_t irqA2;
    uint8_t irqAOutput; // IRQA level last reported
    uint8_t portBInput;
    uint8_t cb1;
    uint8_t cb2;
    uint8_t outputB;
    uint8_t cb2Output;
    uint8_t ddrB;
    uint8_t controlB;
    uint8_t irqB1;
    uint8_t irqB2;
    uint8_t irqBOutput;
};
static_assert(sizeof(PiaChipState) == 20, "PiaChipState is one byte per field");

// A group of 6821 PIAs with one owner. The model keeps only the chips' registers; the port
// pins, the C2 outputs and the interrupt outputs reach the owner through the pure callbacks.
// Chip numbers outside 0 .. count - 1 are refused: reads give 0, everything else is ignored.
class Pia6821
{
public:
    Pia6821() = default;
    virtual ~Pia6821();

    Pia6821(const Pia6821&) = delete;
    Pia6821& operator=(const Pia6821&) = delete;

    // Allocates `chips` zeroed chips; 0 (and nothing allocated) when chips < 1.
    virtual int Create(int chips);
    virtual void Release();
    // Registers 0 port A data or DDR, 1 control A, 2 port B data or DDR, 3 control B.
    virtual uint8_t ReadRegister(int chip, int reg);
    virtual void WriteRegister(int chip, int reg, uint8_t value);
    virtual uint8_t GetCA2Output(int chip);
    virtual uint8_t GetCB2Output(int chip);
    // Input line levels; any non-zero level is 1.
    virtual void SetCA1(int chip, int level);
    virtual void SetCA2(int chip, int level);
    virtual void SetCB1(int chip, int level);
    virtual void SetCB2(int chip, int level);

    int GetChipCount() const { return chipCount; }
    // The chip's registers, or null for a chip number that does not exist.
    const PiaChipState* GetChipState(int chip) const;

protected:
    // The pins of a port.
    virtual uint8_t ReadPortA(int chip) = 0;
    virtual uint8_t ReadPortB(int chip) = 0;
    // outputValue = output register AND data-direction register; written = the byte the
    // program wrote (new output register or new data-direction register).
    virtual void WritePortA(int chip, uint8_t outputValue, uint8_t written) = 0;
    virtual void WritePortB(int chip, uint8_t outputValue, uint8_t written) = 0;
    virtual void SetCA2Output(int chip, uint8_t level) = 0;
    virtual void SetCB2Output(int chip, uint8_t level) = 0;
    // Called only when the level changes.
    virtual void SetIrqA(int chip, uint8_t level) = 0;
    virtual void SetIrqB(int chip, uint8_t level) = 0;

    virtual void UpdateIrqOutputs(int chip);

private:
    PiaChipState* Chip(int chip);
    void DriveCA2(int chip, PiaChipState& c, uint8_t level);
    void DriveCB2(int chip, PiaChipState& c, uint8_t level);

    int chipCount = 0;
    PiaChipState* chips = nullptr; // owned
};
