#pragma once
#include <cstdint>

#include "Assets/Editor/EmulationCode/Code/Framework/PlayedSoundList.h"

// What the board behind the latch is told: that an answer is ready to be delivered (the board
// reads it with ReadResponse and raises its sound interrupt), and whether one is pending.
class SoundCommandLatchOwner
{
public:
    virtual void DeliverSoundResponse() = 0;
    virtual void SetSoundResponsePending(int pending) = 0;

protected:
    ~SoundCommandLatchOwner() = default;
};

// Stands in for the 68000 boards' sound board: command bytes become played-sound entries, the
// response port answers what the game expects, and the coin counters the sound board would
// report are kept here.
class SoundCommandLatch
{
public:
    static constexpr int32_t kNoCommand = 0xFFFF;

    SoundCommandLatch() = default;
    virtual ~SoundCommandLatch() = default;

    void SetOwner(SoundCommandLatchOwner* board) { owner = board; }
    void WriteCommand(uint8_t command);
    virtual uint8_t ReadResponse();
    void SetResetLine(int state);
    // Adds coins to counter 0-3, saturating at 3; other counter numbers are ignored.
    void AddCoin(int count, int counter);
    // Copies at most min(maximum, 64) slots into destination and empties the list.
    void TakePlayedSounds(int32_t* destination, int maximum);
    void Update() {}

    SoundCommandLatchOwner* owner = nullptr;
    int32_t rememberedCommand = 0;
    int32_t resetLine = 0;
    uint8_t coinCounters = 0;
    int32_t lastCommand = kNoCommand;
    PlayedSoundList playedSounds;
};
