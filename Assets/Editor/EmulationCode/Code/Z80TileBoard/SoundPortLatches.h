#pragma once
// The four sound-latch ports 0x1C-0x1F of the Saldrin and Velgard boards, which read back what was last
// written to each, and port 0x07, which reads the last byte written to any of them once (then 0).

#include <cstdint>

struct SoundPortLatches
{
    static bool Holds(int port) { return port >= 0x1C && port <= 0x1F; }
    // The ports a read is answered from here: the latches and port 0x07.
    static bool Answers(int port) { return port == 0x07 || Holds(port); }
    // port 0x07 or 0x1C-0x1F.
    int Read(int port) { return port == 0x07 ? TakeLastByte() : latch[port - 0x1C]; }
    void Write(int port, int value)
    {
        latch[port - 0x1C] = uint8_t(value);
        lastByte = uint8_t(value);
    }
    // Port 0x07.
    int TakeLastByte()
    {
        const int value = lastByte;
        lastByte = 0;
        return value;
    }

    uint8_t latch[4] = {0, 0, 0, 0};
    uint8_t lastByte = 0;
};
