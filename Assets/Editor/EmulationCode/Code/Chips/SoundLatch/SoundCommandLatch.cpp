/*
 * Turns command bytes into played-sound entries and works out the reply from the last command
 * written. Commands 3 and 7 ask for a reply: they add no entry but call the owner, which may call
 * ReadResponse from inside that call, so lastCommand is stored first. A reset forgets the last
 * command and offers a reply of its own.
 */
#include "Assets/Editor/EmulationCode/Code/Chips/SoundLatch/SoundCommandLatch.h"

namespace
{
bool IsLoopingCommand(int command)
{
    return command == 59 || command == 61 || command == 62 || command == 63 || command == 64 || command == 66;
}

// Only these loops are replayed by command 65.
bool IsReplayableCommand(int command)
{
    return command >= 61 && command <= 64;
}

constexpr int kRequestCoins = 3;
constexpr int kRequestStatus = 7;
constexpr int kReplayLoop = 65;
}  // namespace

void SoundCommandLatch::WriteCommand(uint8_t command)
{
    lastCommand = command;
    if (command == kRequestCoins || command == kRequestStatus)
    {
        if (owner != nullptr)
            owner->DeliverSoundResponse();
        return;
    }
    if (IsLoopingCommand(command))
    {
        // Commands 59 and 66 are remembered too and displace an earlier loop: after 61, 59 a 65
        // adds nothing.
        rememberedCommand = command;
        playedSounds.Add(kPlayedSoundStart, command);
        return;
    }
    if (command == kReplayLoop)
    {
        if (IsReplayableCommand(rememberedCommand))
        {
            playedSounds.Add(kPlayedSoundSecondStart, rememberedCommand);
            rememberedCommand = 0;
        }
        return;
    }
    playedSounds.Add(kPlayedSoundStart, command);
}

uint8_t SoundCommandLatch::ReadResponse()
{
    if (owner != nullptr)
        owner->SetSoundResponsePending(0);
    switch (lastCommand)
    {
    case kRequestCoins:
    {
        uint8_t coins = coinCounters;
        coinCounters = 0;
        return coins;
    }
    case kRequestStatus:
        return 0;
    // kNoCommand lies above the byte range, so no written command can match it.
    case kNoCommand:
        return 0xFF;
    default:
        return 0xAA;
    }
}

void SoundCommandLatch::SetResetLine(int state)
{
    if (state == resetLine)
        return;
    resetLine = state;
    if (state == 0)
        return;
    lastCommand = kNoCommand;
    if (owner != nullptr)
    {
        owner->SetSoundResponsePending(1);
        owner->DeliverSoundResponse();
    }
}

void SoundCommandLatch::AddCoin(int count, int counter)
{
    if (counter < 0 || counter > 3)
        return;
    // Each counter takes two bits. One more coin on counter 1 at 0x04: shift 2, value 1, sum 2,
    // result 0x08.
    int shift = 2 * counter;
    int value = (coinCounters >> shift) & 3;
    int sum = value + count;
    value = sum > 3 ? 3 : (sum < 0 ? 0 : sum);
    coinCounters = uint8_t((coinCounters & ~(3 << shift)) | (value << shift));
}

void SoundCommandLatch::TakePlayedSounds(int32_t* destination, int maximum)
{
    if (destination != nullptr)
        playedSounds.CopyTo(destination, maximum);
    // A null destination still empties the list.
    playedSounds.Clear();
}
