#pragma once
// The address-sequence bank-switching chip in front of a 32 KB banked program ROM: an 8 KB window shows one
// of four 8 KB banks, and the program picks the bank by touching particular word addresses of the 32 KB
// bank region in particular orders. The chip is fed every access the board reports and copies the chosen
// bank over the window of the memory image.

#include <cstdint>

class BankSwitchChip
{
public:
    static constexpr int kVariantCount = 6;
    static constexpr int kBankCount = 4;
    static constexpr uint32_t kBankBytes = 0x2000;

    // The positions of a variant's 11-entry address table (word offsets within the bank region).
    enum TableEntry
    {
        kEnableAddress = 0,
        kFirstSequenceAddress = 1, // compared on its low 7 bits
        kSecondSequenceAddress = 2,
        kBankSelector0 = 3,        // 3-6 select banks 0-3
        kPendingCode0 = 7,         // 7-10 choose banks 0-3 as pending (low 8 bits)
        kTableEntries = 11,
    };

    BankSwitchChip();
    virtual ~BankSwitchChip() = default;

    // Stores the bank ROM (four 8 KB banks) and the window, and selects the variant's table. A variant
    // outside 0-5 is refused (false) and leaves the chip as it was.
    bool Configure(int variant, const uint8_t* bankRom, uint8_t* window);
    // Copies bank n over the window when it is not the current one; clears the pending bank in any case.
    void SelectBank(int bank);
    // As SelectBank, but a pending bank chosen by the long sequence wins over n.
    void ApplyBank(int bank);
    // One access of the board's bank region; address is the 68000 byte address.
    void OnAccess(uint32_t address);

    // The table of a variant (11 entries); null outside 0-5.
    static const int32_t* VariantTable(int variant);

    int32_t currentBank = 3;
    int32_t pendingBank = -1;
    int32_t state = 0;
    const uint8_t* bankRom = nullptr;
    uint8_t* window = nullptr;
    const int32_t* addressTable = nullptr;

private:
    void Release();
};
