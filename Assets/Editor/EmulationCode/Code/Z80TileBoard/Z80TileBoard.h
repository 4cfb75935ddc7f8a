#pragma once
// What the counter-timer tile boards (Ostrak, Saldrin, Velgard) share: one Z80 whose interrupts the
// counter-timer paces, a tile-and-sprite video (or a subclass of it), the input bits the ports show, and
// the sounds a frame played. Memory maps, ports and sounds stay with each board.

#include "Assets/Editor/EmulationCode/Code/Chips/CounterTimer/Z80CounterTimer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/ArcadeMachine.h"
#include "Assets/Editor/EmulationCode/Code/Framework/PlayedSoundList.h"
#include "Assets/Editor/EmulationCode/Code/Z80/Z80Cpu.h"

#include <cstdint>

class TileSpriteVideo;
struct RenderTarget;

// The video's palette as 8-bit RGB triples; entries beyond its palette stay black.
void BuildPaletteRgb(const TileSpriteVideo& video, uint8_t rgb[256][3]);
// The palette's colours as words whose low three bytes are R, G, B in memory order.
void BuildPaletteWords(const uint8_t rgb[256][3], uint32_t words[256]);
// Writes count RGB pixels at out from the palette indices source[0], source[step], source[2 * step], ...
// (exactly 3 x count bytes).
void ConvertPaletteRow(const uint32_t words[256], const uint8_t* source, int step, int count, uint8_t* out);
// Copies rows x columns pixels of the video's frame through rgb into the target, mirrored left to right
// (target column x shows frame column 511 - x).
void CopyMirroredFrame(const TileSpriteVideo& video, const uint8_t rgb[256][3], int rows, int columns,
                       const RenderTarget& target);

template <class Video>
class Z80TileBoard : public ArcadeMachine, public Z80Cpu
{
public:
    ~Z80TileBoard() override { Shutdown(); }

    void Shutdown() override
    {
        video.Release();
        Z80Cpu::Release();
    }

    void RunFrame() override
    {
        int32_t schedule[Z80CounterTimer::kScheduleLength];
        counterTimer.BuildFrameSchedule(schedule);
        playedSounds.BeginFrame();
        Execute(schedule);
    }

    bool HasMemory() const { return memory != nullptr; }

    Z80CounterTimer counterTimer;
    Video video;
    uint32_t inputBits = 0;
    FramePlayedSoundList playedSounds;

protected:
    // Starts the processor (the memory below writeProtectBelow read-only) and resets the counter-timer.
    bool StartProcessor(int writeProtectBelow)
    {
        if (!Z80Cpu::Initialize(uint16_t(writeProtectBelow)))
            return false;
        counterTimer.Reset();
        return true;
    }

    // Draws the frame from the tile map and sprite list at the given addresses and converts rows x columns
    // of it, mirrored left to right, through the palette into the target.
    void ConvertMirroredFrame(const RenderTarget& target, int tileMapAddress, int spriteListAddress, int rows,
                              int columns)
    {
        uint8_t rgb[256][3] = {};
        BuildPaletteRgb(video, rgb);
        video.RenderFrame(memory + tileMapAddress, memory + spriteListAddress);
        CopyMirroredFrame(video, rgb, rows, columns, target);
    }
};
