#pragma once

// The device behind the board's sound port (0x1680 writes, answers read at 0x1C00). The
// base answers nothing; the Kovix sound board is the implementation the game talks to.

#include <cstdint>

#include "Assets/Editor/EmulationCode/Code/Framework/PlayedSoundList.h"

struct T11Cpu;

class T11SoundPort
{
public:
    virtual void WriteByte(int byte) {}
    virtual uint8_t ReadByte() { return 0; }
    virtual void UpdateSteering(int value) {}
    virtual ~T11SoundPort() = default;

    int32_t command = 0xFFFF;  // the command being served; 0xFFFF after a reset
    int32_t phase = 0;
    int32_t index = 0;
    uint8_t argument = 0;
    T11Cpu* cpu = nullptr;
    int32_t coinCount = 0;
    PlayedSoundList playedSounds;  // the frame's sound entries
};
