#pragma once
// One entry of a high-score table as it crosses to managed code: 7 bytes, packed, records every 7 bytes.

#include <cstddef>
#include <cstdint>

struct HighScoreRecord
{
    uint8_t score[4];    // 32-bit little-endian unsigned, unaligned
    uint8_t initials[3]; // character codes as the game stores them

    uint32_t Score() const
    {
        return static_cast<uint32_t>(score[0]) | static_cast<uint32_t>(score[1]) << 8 |
               static_cast<uint32_t>(score[2]) << 16 | static_cast<uint32_t>(score[3]) << 24;
    }
    void SetScore(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            score[i] = static_cast<uint8_t>(value >> (8 * i));
    }
};

static_assert(sizeof(HighScoreRecord) == 7, "high-score records are 7 bytes with no pad byte");
static_assert(offsetof(HighScoreRecord, initials) == 4, "initials follow the 4-byte score");

// Table sizes of the machines that use records.
constexpr int kKovixHighScoreRecords = 25;
constexpr int kTrovelHighScoreRecords = 20;
constexpr int kTenHighScoreRecords = 10; // Brixom, Saldrin, Velgard

