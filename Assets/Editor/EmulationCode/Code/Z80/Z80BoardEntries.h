#pragma once
// The entry-point bodies the Z80 machines (Ostrak, Saldrin, Velgard, Quendal) have in common, for one
// game's machine and staging buffer. Each takes the entry's own name for its messages; `game` is the word
// the entry names start with ("Ostrak"), for the messages that name the entry to call first.

#include <cstdint>

class ArcadeMachine;
class PlayedSoundList;
class StagingBuffer;
class Z80Cpu;

class Z80BoardEntries
{
public:
    Z80BoardEntries(const char* game, ArcadeMachine& machine, Z80Cpu& cpu, PlayedSoundList& playedSounds,
                    StagingBuffer& staging);

    // Entries that touch the machine need <game>_Initialize first.
    bool CheckMachine(const char* entry) const;
    // A ROM image of exactly `size` bytes, the machine initialised.
    bool CheckRom(const char* entry, const uint8_t* data, int length, int size) const;

    // Initialises the machine and allocates the RGB staging buffer; `clearStaging` blackens it, for
    // boards whose frame covers only part of the texture (the rest is uploaded too, and frames stay the
    // same from run to run).
    int Initialize(const char* entry, int width, int height, bool clearStaging);
    int Dispose();
    void RunForOneFrame(const char* entry);
    void GetPlayedSounds(const char* entry, int32_t* out, int max) const;
    void ReadMemBlock(const char* entry, uint8_t* out, int address, int length) const;

private:
    const char* game;
    ArcadeMachine& machine;
    Z80Cpu& cpu;
    PlayedSoundList& playedSounds;
    StagingBuffer& staging;
};
