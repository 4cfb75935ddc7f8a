#pragma once

#include <cstdint>

class M6809BitmapMachine;
class StagingBuffer;

// The entry points the 6809 bitmap machines have in common, for one game's machine and staging
// buffer. Each takes the entry's own name for its messages; `game` is the word the entry names
// start with ("Skyrax"), for the messages that name the entry to call first.
class M6809BitmapEntries
{
public:
    M6809BitmapEntries(const char* game, M6809BitmapMachine& machine, StagingBuffer& staging);

    // Entries that touch the board's memory need <game>_InitializeMem first.
    bool CheckMemory(const char* entry) const;
    bool CheckCpu(const char* entry) const;

    int Initialize(const char* entry, int width, int height);
    // Copies a ROM image of 1 to `size` bytes into `destination`, a buffer of the board.
    int LoadRom(const char* entry, uint8_t* destination, uint32_t size, const uint8_t* rom, int length);
    int InitializeCpu(const char* entry);
    // Runs the power-on code to the boot address; false (logged) when there is no processor or
    // the program does not get there.
    bool RunToBoot(const char* entry, uint16_t bootAddress);
    void Render(const char* entry, int texture, int width, int height);
    void GetPlayedSounds(const char* entry, int32_t* out, int max);
    void GetHighScoreTable(const char* entry, uint8_t* out);
    void SetHighScoreTable(const char* entry, const uint8_t* in);
    int ReadMem8(const char* entry, int address);

private:
    const char* game;
    M6809BitmapMachine& machine;
    StagingBuffer& staging;
};
