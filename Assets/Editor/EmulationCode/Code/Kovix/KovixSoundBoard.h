#pragma once

// The Kovix sound board as the game program sees it through the board's sound port:
// command bytes become played-sound entries, a few commands answer the program, and the
// board keeps the high-score tables the program stores on it. No sound is produced.

#include <cstdint>

#include "Assets/Editor/EmulationCode/Code/T11/T11SoundPort.h"

class KovixSoundBoard : public T11SoundPort
{
public:
    static constexpr int kMaxTables = 4;
    static constexpr int kTableBytes = 240;
    static constexpr int kEntryBytes = 8;  // 32-bit score, 3 initials, 1 spare byte

    struct HighScoreEntry
    {
        uint32_t score;
        uint8_t initials[3];
    };

    void WriteByte(int byte) override;
    uint8_t ReadByte() override;
    void UpdateSteering(int value) override;

    void ConfigureTables(int tableCount, int entriesPerTable);
    void SetSettings(int value);
    void InsertHighScore(int table, const HighScoreEntry& entry);
    HighScoreEntry TableEntry(int table, int entry) const;

    uint8_t steeringAccumulator = 0;
    uint8_t steeringHigh = 0;
    HighScoreEntry pendingEntry = {};
    uint8_t settingA = 0;
    uint8_t settingB = 0;
    uint8_t tables[kMaxTables * kTableBytes] = {};
    int32_t tableCount = 0;
    int32_t entriesPerTable = 0;
    int32_t entryCounter = 0;  // which table entry command 16 is sending

private:
    void StartCommand(int byte);
};
