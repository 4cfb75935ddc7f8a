#pragma once

#include "Assets/Editor/EmulationCode/Code/Framework/ArcadeMachine.h"

#include <cstdint>

class M6809BitmapBoard;
class M6809Cpu;
struct RenderTarget;

// A 6809 on a bitmap board, run line by line, with the bitmap converted to colour bytes every
// eight lines and the colour bytes turned into RGB through the game's colour table. The board
// is a member of the game's machine class, which hands it to this base and calls Shutdown from
// its own destructor (the board no longer exists by the time this base is destroyed).
class M6809BitmapMachine : public ArcadeMachine
{
public:
    static constexpr int kBitmapColumns = 308;
    static constexpr int kBitmapRows = 256;
    static constexpr int kRenderRows = 240;
    static constexpr int kFirstRenderedRow = 8;
    static constexpr int kLinesPerFrame = 256;
    static constexpr int kCyclesPerLine = 65;
    // A program that never reaches the boot address is stopped rather than spun forever.
    static constexpr uint32_t kBootStepLimit = 20000000;

    // Allocates and zeroes the pixel buffer.
    bool Initialize() override;
    void Shutdown() override;
    void RunFrame() override;
    void UpdateControls(int player, unsigned bits) override;
    // Converts bitmap row `row` into colour bytes.
    virtual void ConvertVideoLine(int row) = 0;

    // Creates the processor on the board (reads the reset vector from the base ROM).
    void InitializeCpu();
    // Steps one instruction at a time until PC is `address`; false when `limit` steps pass
    // first. `steps` receives the number of instructions run.
    bool RunToAddress(uint16_t address, uint32_t limit, uint32_t* steps = nullptr);
    virtual void ReadHighScores(uint8_t* out) const = 0;
    virtual void WriteHighScores(const uint8_t* in) = 0;
    // Colour bytes of bitmap rows 8-247, columns 0 to RenderColumns() - 1, as RGB into the target.
    void ConvertFrame(const RenderTarget& target) const;

    M6809BitmapBoard& BitmapBoard() { return board; }
    M6809Cpu* Cpu() const { return cpu; }
    const uint8_t* Pixels() const { return pixels; }
    int RenderColumns() const { return renderColumns; }

protected:
    // `colours` holds the RGB of each of the 256 colour bytes; the board and the table are the
    // caller's and outlive this machine.
    M6809BitmapMachine(M6809BitmapBoard& board, int renderColumns, const uint8_t (*colours)[3]);
    ~M6809BitmapMachine() = default;

    // Releases the processor (which points into the buffers about to be replaced), sets the
    // board up afresh and copies the default CMOS image (cmosSize bytes) into it.
    bool InitializeBoard(const uint8_t* defaultCmos, uint32_t cmosSize);
    // Bitmap row `row` of the RAM (one byte per column pair, 256 bytes apart) through the
    // palette registers into the pixel buffer.
    void ConvertBitmapRow(int row);

    uint8_t* pixels = nullptr; // owned: kBitmapRows rows of kBitmapColumns colour bytes

private:
    void ReleaseCpu();

    M6809BitmapBoard& board;
    const int renderColumns;
    const uint8_t (*const colours)[3];
    M6809Cpu* cpu = nullptr; // owned
};
