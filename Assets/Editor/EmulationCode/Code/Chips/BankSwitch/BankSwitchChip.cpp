#include "Assets/Editor/EmulationCode/Code/Chips/BankSwitch/BankSwitchChip.h"

#include <cstring>

namespace
{
// One row per chip variant: enable address, first and second sequence addresses, the four bank
// selectors, the four pending-bank codes.
constexpr int32_t kVariantTables[BankSwitchChip::kVariantCount][BankSwitchChip::kTableEntries] = {
    {0x3D90, 0x69, 0x3735, 0x20, 0x28, 0x30, 0x38, 0x3764, 0x3765, 0x3766, 0x3767},
    {0x00A0, 0x6B, 0x3D52, 0x18, 0x1A, 0x1C, 0x1E, 0x3D64, 0x3D65, 0x3D66, 0x3D67},
    {0x3DA0, 0x2B, 0x0052, 0x08, 0x0A, 0x0C, 0x0E, 0x0064, 0x0065, 0x0066, 0x0067},
    {0x34C0, 0x2D, 0x3D14, 0x40, 0x50, 0x60, 0x70, 0x3D24, 0x3D25, 0x3D26, 0x3D27},
    {0x34C0, 0x2D, 0x3D14, 0x40, 0x50, 0x60, 0x70, 0x3D24, 0x3D25, 0x3D26, 0x3D27},
    {0x30E0, 0x02, 0x1950, 0x14, 0x34, 0x54, 0x74, 0x1959, 0x195A, 0x195B, 0x195C},
};

enum State
{
    kIdle = 0,
    kSwitched = 1,      // after a bank change or the enable address
    kFirstSeen = 2,     // after the first sequence address
    kSecondSeen = 3,    // after the second sequence address
};
} // namespace

BankSwitchChip::BankSwitchChip() : addressTable(kVariantTables[0]) {}

const int32_t* BankSwitchChip::VariantTable(int variant)
{
    if (variant < 0 || variant >= kVariantCount)
        return nullptr;
    return kVariantTables[variant];
}

bool BankSwitchChip::Configure(int variant, const uint8_t* rom, uint8_t* windowStart)
{
    const int32_t* table = VariantTable(variant);
    if (table == nullptr)
        return false;
    bankRom = rom;
    window = windowStart;
    addressTable = table;
    return true;
}

void BankSwitchChip::SelectBank(int bank)
{
    if (bank >= 0 && bank < kBankCount && bank != currentBank)
    {
        currentBank = bank;
        if (bankRom != nullptr && window != nullptr)
            std::memmove(window, bankRom + uint32_t(bank) * kBankBytes, kBankBytes);
    }
    pendingBank = -1;
}

void BankSwitchChip::ApplyBank(int bank)
{
    SelectBank(pendingBank >= 0 ? pendingBank : bank);
}

void BankSwitchChip::Release()
{
    pendingBank = -1;
    state = kIdle;
}

void BankSwitchChip::OnAccess(uint32_t address)
{
    const int32_t w = int32_t((address >> 1) & 0x3FFF);
    const int32_t* t = addressTable;
    switch (state)
    {
    case kIdle:
        if (w == t[kEnableAddress])
        {
            state = kSwitched;
            return;
        }
        if ((w & 0x7F) == t[kFirstSequenceAddress])
        {
            state = kFirstSeen;
            return;
        }
        for (int i = 0; i < kBankCount; ++i)
        {
            if (w == t[kBankSelector0 + i])
            {
                state = kSwitched;
                ApplyBank(i);
                return;
            }
        }
        if (w == 0)
        {
            Release();
            return;
        }
        if (w == t[kSecondSequenceAddress])
            state = kSecondSeen;
        return;
    case kSwitched:
        if (w == 0)
            Release();
        return;
    case kFirstSeen:
        state = w == t[kSecondSequenceAddress] ? kSecondSeen : kIdle;
        return;
    default:
        state = kIdle;
        for (int i = 0; i < kBankCount; ++i)
        {
            if ((t[kPendingCode0 + i] & 0xFF) == (w & 0xFF))
            {
                pendingBank = i;
                return;
            }
        }
        if (w == 0)
            Release();
        return;
    }
}
