// Register traffic, control lines and interrupt outputs of the 6821 model, through an owner
// that records every callback.

#include "Assets/Editor/EmulationCode/Code/Chips/Pia6821/Pia6821.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Logs each callback as its name, the chip and its values in decimal: "writeB 1 48 60" is chip 1,
// output value 0x30, written byte 0x3C. The pin arrays have two entries, so port reads must stay
// on chips 0 and 1.
class RecordingPia : public Pia6821
{
public:
    uint8_t pinsA[2] = {0, 0};
    uint8_t pinsB[2] = {0, 0};
    std::vector<std::string> calls;

protected:
    // The comma operator logs the call first and then yields the pins, so the log shows where a
    // port read falls among the other callbacks.
    uint8_t ReadPortA(int chip) override { return Note("readA", chip, -1, -1), pinsA[chip]; }
    uint8_t ReadPortB(int chip) override { return Note("readB", chip, -1, -1), pinsB[chip]; }
    void WritePortA(int chip, uint8_t out, uint8_t written) override { Note("writeA", chip, out, written); }
    void WritePortB(int chip, uint8_t out, uint8_t written) override { Note("writeB", chip, out, written); }
    void SetCA2Output(int chip, uint8_t level) override { Note("ca2", chip, level, -1); }
    void SetCB2Output(int chip, uint8_t level) override { Note("cb2", chip, level, -1); }
    void SetIrqA(int chip, uint8_t level) override { Note("irqA", chip, level, -1); }
    void SetIrqB(int chip, uint8_t level) override { Note("irqB", chip, level, -1); }

private:
    // A negative a or b means the callback has no such value; real values are bytes, so -1 cannot
    // be mistaken for one.
    void Note(const char* what, int chip, int a, int b)
    {
        std::string s = std::string(what) + " " + std::to_string(chip);
        if (a >= 0)
            s += " " + std::to_string(a);
        if (b >= 0)
            s += " " + std::to_string(b);
        calls.push_back(s);
    }
};

using Calls = std::vector<std::string>;

class Pia6821Test : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(pia.Create(2), 1); }
    // Returns the calls logged since the last Take and empties the log, so an expectation covers
    // just the steps before it. A bare Take() discards the calls made by set-up writes.
    Calls Take()
    {
        Calls c = pia.calls;
        pia.calls.clear();
        return c;
    }
    RecordingPia pia;
};

TEST(Pia6821Create, RefusesCountsBelowOneAndStartsLinesAtFF)
{
    RecordingPia pia;
    EXPECT_EQ(pia.Create(0), 0);
    EXPECT_EQ(pia.Create(-1), 0);
    EXPECT_EQ(pia.GetChipState(0), nullptr);
    EXPECT_EQ(pia.Create(2), 1);
    EXPECT_EQ(pia.GetChipCount(), 2);
    for (int chip = 0; chip < 2; ++chip)
    {
        const PiaChipState* s = pia.GetChipState(chip);
        ASSERT_NE(s, nullptr);
        // Every field is one byte, so the struct can be checked as raw bytes. Offsets 0 to 2 are
        // portAInput, ca1 and ca2; cb1 and cb2 start at 0 like the rest.
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(s);
        EXPECT_EQ(bytes[0], 0xFF);
        EXPECT_EQ(bytes[1], 0xFF);
        EXPECT_EQ(bytes[2], 0xFF);
        for (int i = 3; i < 20; ++i)
            EXPECT_EQ(bytes[i], 0) << i;
    }
    pia.Release();
    EXPECT_EQ(pia.GetChipState(0), nullptr);
}

TEST_F(Pia6821Test, PortReadsTheDataDirectionRegisterUntilControlBit2)
{
    pia.WriteRegister(0, 0, 0x0F); // DDR A
    Take();
    // Control bit 2 is still clear, so register 0 gives back the data-direction byte and the pins
    // are not read.
    EXPECT_EQ(pia.ReadRegister(0, 0), 0x0F);
    EXPECT_TRUE(Take().empty());
    pia.WriteRegister(0, 1, 0x04);
    pia.WriteRegister(0, 0, 0x05); // output register
    EXPECT_EQ(Take(), (Calls{"writeA 0 5 5"}));
    pia.pinsA[0] = 0xA0;
    // With DDR 0x0F, bits 0-3 come from the output register (0x05) and bits 4-7 from the pins
    // (0xA0). portAInput keeps the pins before this merge.
    EXPECT_EQ(pia.ReadRegister(0, 0), 0xA5);
    EXPECT_EQ(Take(), (Calls{"readA 0"}));
    EXPECT_EQ(pia.GetChipState(0)->portAInput, 0xA0);
}

TEST_F(Pia6821Test, DataDirectionWritesReportOnlyChanges)
{
    pia.WriteRegister(1, 2, 0xF0);
    pia.WriteRegister(1, 2, 0xF0);
    // The output register is still 0, so the output value is 0 & 0xF0 = 0. The second, identical
    // write adds no call.
    EXPECT_EQ(Take(), (Calls{"writeB 1 0 240"}));
    pia.WriteRegister(1, 3, 0x04);
    pia.WriteRegister(1, 2, 0x3C);
    EXPECT_EQ(Take(), (Calls{"writeB 1 48 60"})); // 0x3C & 0xF0
    pia.pinsB[1] = 0x0F;
    // Bits 4-7 come from the output register 0x3C and bits 0-3 from the pins, so the register's
    // own low bits (0xC) do not show.
    EXPECT_EQ(pia.ReadRegister(1, 2), 0x3F);
}

TEST_F(Pia6821Test, Ca1EdgeRaisesIrqAUntilPortAIsRead)
{
    pia.WriteRegister(0, 1, 0x07); // IRQ1 enabled, rising edge, data
    Take();
    // The stored level is 0xFF, so this is a falling edge, which control bit 1 makes the inactive
    // one.
    pia.SetCA1(0, 0);
    EXPECT_TRUE(Take().empty());
    pia.SetCA1(0, 1);
    EXPECT_EQ(Take(), (Calls{"irqA 0 1"}));
    // Bit 7 shows the CA1 flag on top of the bits written: 0x07 | 0x80.
    EXPECT_EQ(pia.ReadRegister(0, 1), 0x87);
    pia.SetCA1(0, 0); // falling edge is not the active one
    pia.SetCA1(0, 1); // flag already set: output stays high, no callback
    EXPECT_TRUE(Take().empty());
    // Reading port A data clears the flag, and IRQA drops only after the pins have been read.
    pia.ReadRegister(0, 0);
    EXPECT_EQ(Take(), (Calls{"readA 0", "irqA 0 0"}));
    EXPECT_EQ(pia.ReadRegister(0, 1), 0x07);
}

TEST_F(Pia6821Test, FirstCa1LevelAfterCreationCountsAsATransition)
{
    pia.WriteRegister(0, 1, 0x03);
    pia.SetCA1(0, 1);
    EXPECT_EQ(Take(), (Calls{"irqA 0 1"}));
}

TEST_F(Pia6821Test, FallingEdgeAndDisabledIrqSetTheFlagOnly)
{
    pia.WriteRegister(1, 3, 0x04); // falling edge, IRQ1 not enabled
    Take();
    // CB1 starts at 0, unlike CA1, so it has to go high before it can fall.
    pia.SetCB1(1, 1);
    pia.SetCB1(1, 0);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(pia.ReadRegister(1, 3), 0x84);
    // The flag was kept while the interrupt was disabled, and a control write works out the
    // interrupt output again.
    pia.WriteRegister(1, 3, 0x05); // enabling it now raises IRQB
    EXPECT_EQ(Take(), (Calls{"irqB 1 1"}));
    pia.ReadRegister(1, 2);
    EXPECT_EQ(Take(), (Calls{"readB 1", "irqB 1 0"}));
}

TEST_F(Pia6821Test, Ca2InputEdgeSetsIrqA2AndBit6)
{
    pia.WriteRegister(0, 1, 0x18); // CA2 input, rising edge, IRQ2 enabled
    Take();
    pia.SetCA2(0, 0);
    EXPECT_TRUE(Take().empty());
    pia.SetCA2(0, 1);
    EXPECT_EQ(Take(), (Calls{"irqA 0 1"}));
    EXPECT_EQ(pia.ReadRegister(0, 1), 0x58);
}

TEST_F(Pia6821Test, C2InOutputModeNeverSetsIrq2)
{
    // Bits 3 and 4 are set as in 0x18, which does raise IRQA on a CA2 edge; bit 5 makes C2 an
    // output and so turns that off.
    pia.WriteRegister(0, 1, 0x38);
    pia.WriteRegister(1, 3, 0x38);
    Take();
    pia.SetCA2(0, 0);
    pia.SetCA2(0, 1);
    pia.SetCB2(1, 1);
    pia.SetCB2(1, 0);
    pia.SetCB2(1, 1);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(pia.GetChipState(0)->irqA2, 0);
    EXPECT_EQ(pia.GetChipState(1)->irqB2, 0);
    EXPECT_EQ(pia.GetChipState(0)->ca2, 1); // the level is stored all the same
}

TEST_F(Pia6821Test, C2OutputFollowsControlBit3)
{
    // With bits 5 and 4 both set, C2 takes the level of bit 3: high for 0x3C, low for 0x34.
    pia.WriteRegister(0, 1, 0x3C);
    EXPECT_EQ(Take(), (Calls{"ca2 0 1"}));
    pia.WriteRegister(0, 1, 0x3C); // already high in output mode: no callback
    EXPECT_TRUE(Take().empty());
    pia.WriteRegister(0, 1, 0x34);
    EXPECT_EQ(Take(), (Calls{"ca2 0 0"}));
    EXPECT_EQ(pia.GetCA2Output(0), 0);
    pia.WriteRegister(1, 3, 0x38);
    EXPECT_EQ(Take(), (Calls{"cb2 1 1"}));
    EXPECT_EQ(pia.GetCB2Output(1), 1);
}

TEST_F(Pia6821Test, Cb2PulseModeStrobesOnEveryPortBWrite)
{
    pia.WriteRegister(0, 3, 0x2C); // CB2 output, strobe, pulse; data
    EXPECT_EQ(Take(), (Calls{"cb2 0 1"}));
    // DDR B is 0, so the output value stays 0 while the written byte is 17. The port is reported
    // before the pulse, so the owner has the byte when the strobe arrives.
    pia.WriteRegister(0, 2, 0x11);
    EXPECT_EQ(Take(), (Calls{"writeB 0 0 17", "cb2 0 0", "cb2 0 1"}));
    pia.WriteRegister(0, 2, 0x22);
    EXPECT_EQ(Take(), (Calls{"writeB 0 0 34", "cb2 0 0", "cb2 0 1"}));
}

TEST_F(Pia6821Test, Ca2HandshakeGoesLowOnReadAndHighOnCa1)
{
    pia.WriteRegister(0, 1, 0x26); // CA2 handshake output, CA1 rising, data
    EXPECT_EQ(Take(), (Calls{"ca2 0 1"}));
    pia.ReadRegister(0, 0);
    EXPECT_EQ(Take(), (Calls{"readA 0", "ca2 0 0"}));
    // Level 1 against the stored 0xFF is a rising edge, the active one here, and it ends the
    // handshake by raising CA2.
    pia.SetCA1(0, 1);
    EXPECT_EQ(Take(), (Calls{"ca2 0 1"})); // flag set but IRQ1 not enabled
}

TEST_F(Pia6821Test, Ca2PulseGoesLowAndHighOnRead)
{
    pia.WriteRegister(0, 1, 0x2C);
    Take();
    // Bit 3 separates this from the handshake value 0x26: CA2 returns high within the same read,
    // without waiting for CA1.
    pia.ReadRegister(0, 0);
    EXPECT_EQ(Take(), (Calls{"readA 0", "ca2 0 0", "ca2 0 1"}));
}

TEST_F(Pia6821Test, Cb2HandshakeGoesHighOnPortBReadAfterCb1)
{
    pia.WriteRegister(0, 3, 0x24); // CB2 handshake output, data
    EXPECT_EQ(Take(), (Calls{"cb2 0 1"}));
    pia.WriteRegister(0, 2, 0x00); // strobe: CB2 low
    EXPECT_EQ(Take(), (Calls{"writeB 0 0 0", "cb2 0 0"}));
    pia.ReadRegister(0, 2); // no CB1 flag yet
    EXPECT_EQ(Take(), (Calls{"readB 0"}));
    pia.SetCB1(0, 1);
    pia.SetCB1(0, 0); // falling edge sets irqB1
    // The CB1 edge by itself made no callback; the port B read that finds the flag set raises CB2,
    // after reading the pins.
    pia.ReadRegister(0, 2);
    EXPECT_EQ(Take(), (Calls{"readB 0", "cb2 0 1"}));
}

TEST_F(Pia6821Test, UnknownRegistersReadZeroAndIgnoreWrites)
{
    EXPECT_EQ(pia.ReadRegister(0, 4), 0);
    pia.WriteRegister(0, 4, 0xFF);
    pia.WriteRegister(0, -1, 0xFF);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(pia.GetChipState(0)->controlA, 0);
}

// Bad input: chip numbers outside the created range are refused instead of reaching past
// the chip array.
TEST_F(Pia6821Test, ChipNumbersOutsideTheGroupAreRefused)
{
    for (int chip : {-1, 2, 1000})
    {
        pia.WriteRegister(chip, 1, 0x3F);
        EXPECT_EQ(pia.ReadRegister(chip, 1), 0);
        pia.SetCA1(chip, 1);
        pia.SetCA2(chip, 1);
        pia.SetCB1(chip, 1);
        pia.SetCB2(chip, 1);
        EXPECT_EQ(pia.GetCA2Output(chip), 0);
        EXPECT_EQ(pia.GetCB2Output(chip), 0);
        EXPECT_EQ(pia.GetChipState(chip), nullptr);
    }
    EXPECT_TRUE(Take().empty());
    // Without Create the chip count is 0, so even chip 0 is refused.
    RecordingPia empty;
    EXPECT_EQ(empty.ReadRegister(0, 1), 0);
    empty.WriteRegister(0, 1, 0x3F);
    EXPECT_TRUE(empty.calls.empty());
}
} // namespace
