#include "Assets/Editor/EmulationCode/Code/Chips/BankSwitch/BankSwitchChip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr uint32_t kRegionBase = 0x38000; // the board's bank region; word w is at kRegionBase + 2w

// Four banks whose bytes tell which bank and which offset they came from, and a window that starts
// with a pattern of its own so that a copy (or the lack of one) shows.
struct ChipFixture
{
    std::vector<uint8_t> rom = std::vector<uint8_t>(4 * BankSwitchChip::kBankBytes);
    std::vector<uint8_t> window = std::vector<uint8_t>(BankSwitchChip::kBankBytes, 0xEE);
    BankSwitchChip chip;
    int copies = 0;

    explicit ChipFixture(int variant)
    {
        for (uint32_t i = 0; i < rom.size(); ++i)
            rom[i] = uint8_t((i / BankSwitchChip::kBankBytes) << 6 | (i & 0x3F));
        EXPECT_TRUE(chip.Configure(variant, rom.data(), window.data()));
    }

    void Word(int32_t w) { chip.OnAccess(kRegionBase + 2 * uint32_t(w)); }

    // The bank the window holds, checked over every byte; -1 while it holds none (or a mixture).
    int WindowBank() const
    {
        int bank = window[0] >> 6;
        if (window[0] == 0xEE)
            return -1;
        for (uint32_t i = 0; i < window.size(); ++i)
        {
            if (window[i] != uint8_t(bank << 6 | (i & 0x3F)))
                return -1;
        }
        return bank;
    }
};
} // namespace

TEST(BankSwitchChip, ConstructionStartsIdleOnBankThreeWithVariantZero)
{
    BankSwitchChip chip;
    EXPECT_EQ(chip.currentBank, 3);
    EXPECT_EQ(chip.pendingBank, -1);
    EXPECT_EQ(chip.state, 0);
    EXPECT_EQ(chip.bankRom, nullptr);
    EXPECT_EQ(chip.window, nullptr);
    EXPECT_EQ(chip.addressTable, BankSwitchChip::VariantTable(0));
}

TEST(BankSwitchChip, StartUpSelectsThreeThenZeroSoBankZeroIsCopied)
{
    ChipFixture f(0);
    f.chip.SelectBank(3); // already current: nothing copied
    EXPECT_EQ(f.WindowBank(), -1);
    f.chip.SelectBank(0);
    EXPECT_EQ(f.WindowBank(), 0);
    EXPECT_EQ(f.chip.currentBank, 0);
}

TEST(BankSwitchChip, ConfigureRefusesAnUnknownVariant)
{
    ChipFixture f(2);
    const int32_t* before = f.chip.addressTable;
    EXPECT_FALSE(f.chip.Configure(6, nullptr, nullptr));
    EXPECT_FALSE(f.chip.Configure(-1, nullptr, nullptr));
    EXPECT_EQ(f.chip.addressTable, before);
    EXPECT_EQ(f.chip.window, f.window.data());
}

// A sequence of word accesses and what the chip must show after each of them.
struct Step
{
    int32_t word;
    int state;
    int windowBank; // -1: the window still holds what it held before the first copy
    int pending;
};

struct SequenceCase
{
    std::string name;
    int variant;
    std::vector<Step> steps;
};

class BankSwitchSequences : public testing::TestWithParam<SequenceCase>
{
};

TEST_P(BankSwitchSequences, SwitchesExactlyAsTabled)
{
    const SequenceCase& c = GetParam();
    ChipFixture f(c.variant);
    f.chip.SelectBank(0);
    for (size_t i = 0; i < c.steps.size(); ++i)
    {
        const Step& s = c.steps[i];
        f.Word(s.word);
        SCOPED_TRACE("step " + std::to_string(i) + " word 0x" + std::to_string(s.word));
        EXPECT_EQ(f.chip.state, s.state);
        EXPECT_EQ(f.WindowBank(), s.windowBank);
        EXPECT_EQ(f.chip.currentBank, s.windowBank);
        EXPECT_EQ(f.chip.pendingBank, s.pending);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Variants, BankSwitchSequences,
    testing::Values(
        // A selector read switches and enters state 1; a second selector does nothing until word 0.
        SequenceCase{"SelectorThenWordZeroThenSelector", 0,
                     {{0x28, 1, 1, -1}, {0x30, 1, 1, -1}, {0x0000, 0, 1, -1}, {0x30, 1, 2, -1}}},
        // First, second sequence address and a code choose the bank the next selector applies.
        SequenceCase{"LongSequencePendsBankTwo", 0,
                     {{0x69, 2, 0, -1}, {0x3735, 3, 0, -1}, {0x3766, 0, 0, 2}, {0x20, 1, 2, -1}}},
        // The code is matched on its low 8 bits only.
        SequenceCase{"CodeMatchesOnLowByte", 0, {{0x69, 2, 0, -1}, {0x3735, 3, 0, -1}, {0x0167, 0, 0, 3}}},
        // The first sequence address is matched on its low 7 bits.
        SequenceCase{"FirstAddressOnLowSevenBits", 0, {{0x1E9, 2, 0, -1}, {0x3735, 3, 0, -1}}},
        // In state 2 anything but the second address returns to idle without effect.
        SequenceCase{"StateTwoOtherWordReturnsIdle", 0, {{0x69, 2, 0, -1}, {0x38, 0, 0, -1}, {0x38, 1, 3, -1}}},
        // The second sequence address alone, from idle, also leads to state 3.
        SequenceCase{"SecondAddressFromIdle", 0, {{0x3735, 3, 0, -1}, {0x3765, 0, 0, 1}, {0x38, 1, 1, -1}}},
        // In state 3 a word matching no code goes idle and leaves a pending bank as it was.
        SequenceCase{"StateThreeNoCodeKeepsPending", 0,
                     {{0x3735, 3, 0, -1}, {0x3767, 0, 0, 3}, {0x3735, 3, 0, 3}, {0x1234, 0, 0, 3}}},
        // In state 3 word 0 without a code match releases the pending bank.
        SequenceCase{"StateThreeWordZeroReleases", 0,
                     {{0x3735, 3, 0, -1}, {0x3764, 0, 0, 0}, {0x3735, 3, 0, 0}, {0x0000, 0, 0, -1}}},
        // The enable address leads to state 1 without a bank change; a selector there does nothing.
        SequenceCase{"EnableAddressBlocksSelectors", 0, {{0x3D90, 1, 0, -1}, {0x28, 1, 0, -1}, {0, 0, 0, -1}}},
        // Unrelated words in idle change nothing.
        SequenceCase{"IdleIgnoresOtherWords", 0, {{0x1234, 0, 0, -1}, {0x21, 0, 0, -1}, {0x3FFF, 0, 0, -1}}},
        // Word 0 in idle releases a pending bank.
        SequenceCase{"IdleWordZeroReleases", 0, {{0x3735, 3, 0, -1}, {0x3765, 0, 0, 1}, {0x0000, 0, 0, -1}}},
        // The other variants, each with a selector and the long sequence.
        SequenceCase{"Variant1", 1,
                     {{0x1C, 1, 2, -1}, {0, 0, 2, -1}, {0x6B, 2, 2, -1}, {0x3D52, 3, 2, -1}, {0x3D65, 0, 2, 1},
                      {0x1E, 1, 1, -1}, {0x00A0, 1, 1, -1}}},
        SequenceCase{"Variant2", 2,
                     {{0x0E, 1, 3, -1}, {0, 0, 3, -1}, {0x2B, 2, 3, -1}, {0x52, 3, 3, -1}, {0x64, 0, 3, 0},
                      {0x0A, 1, 0, -1}, {0, 0, 0, -1}, {0x3DA0, 1, 0, -1}, {0x08, 1, 0, -1}}},
        SequenceCase{"Variant3", 3,
                     {{0x50, 1, 1, -1}, {0, 0, 1, -1}, {0x2D, 2, 1, -1}, {0x3D14, 3, 1, -1}, {0x3D26, 0, 1, 2},
                      {0x70, 1, 2, -1}}},
        SequenceCase{"Variant4", 4, {{0x60, 1, 2, -1}, {0, 0, 2, -1}, {0x34C0, 1, 2, -1}, {0x40, 1, 2, -1}}},
        SequenceCase{"Variant5", 5,
                     {{0x54, 1, 2, -1}, {0, 0, 2, -1}, {0x02, 2, 2, -1}, {0x1950, 3, 2, -1}, {0x195C, 0, 2, 3},
                      {0x14, 1, 3, -1}, {0, 0, 3, -1}, {0x30E0, 1, 3, -1}}}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

TEST(BankSwitchChip, SelectingTheCurrentBankCopiesNothingAndClearsPending)
{
    ChipFixture f(0);
    f.chip.SelectBank(1);
    f.window[5] = 0x99; // a copy would overwrite it
    f.chip.pendingBank = 2;
    f.chip.SelectBank(1);
    EXPECT_EQ(f.window[5], 0x99);
    EXPECT_EQ(f.chip.pendingBank, -1);
    EXPECT_EQ(f.chip.currentBank, 1);
}

TEST(BankSwitchChip, ApplyBankLetsThePendingBankWin)
{
    ChipFixture f(0);
    f.chip.SelectBank(0);
    f.chip.pendingBank = 3;
    f.chip.ApplyBank(1);
    EXPECT_EQ(f.WindowBank(), 3);
    EXPECT_EQ(f.chip.pendingBank, -1);
    f.chip.ApplyBank(1);
    EXPECT_EQ(f.WindowBank(), 1);
}

TEST(BankSwitchChip, OnlyTheWordOffsetWithinTheRegionCounts)
{
    // The chip looks at address bits 1-14: the same word reached through another base, or with the odd
    // byte address, is the same access.
    ChipFixture f(0);
    f.chip.SelectBank(0);
    f.chip.OnAccess(0x38000 + 2 * 0x28 + 1);
    EXPECT_EQ(f.WindowBank(), 1);
    f.chip.OnAccess(0x00F38000); // word 0 through other high bits
    EXPECT_EQ(f.chip.state, 0);
    f.chip.OnAccess(0x00F38000 + 2 * 0x30);
    EXPECT_EQ(f.WindowBank(), 2);
}

TEST(BankSwitchChip, VariantTablesHoldElevenEntriesEach)
{
    const int32_t expectedSelectors[6][4] = {{0x20, 0x28, 0x30, 0x38}, {0x18, 0x1A, 0x1C, 0x1E},
                                             {0x08, 0x0A, 0x0C, 0x0E}, {0x40, 0x50, 0x60, 0x70},
                                             {0x40, 0x50, 0x60, 0x70}, {0x14, 0x34, 0x54, 0x74}};
    for (int v = 0; v < BankSwitchChip::kVariantCount; ++v)
    {
        const int32_t* t = BankSwitchChip::VariantTable(v);
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(t[BankSwitchChip::kBankSelector0 + i], expectedSelectors[v][i]) << "variant " << v;
    }
    EXPECT_EQ(BankSwitchChip::VariantTable(6), nullptr);
}
