#pragma once
// The Quendal board: one Z80 with ROM, RAM and a 2-bit-per-pixel video RAM written plainly or through the
// magic write path (expand, shift, flip, OR/XOR with collision flags) and filled by a block-transfer
// engine; eight colour registers looked up in a 256-colour table, a horizontal colour boundary, a fixed
// two-interrupt frame, input ports, sound from RAM flag bytes and one input-port read, a star field and
// per-colour flicker bands.

#include "Assets/Editor/EmulationCode/Code/Framework/ArcadeMachine.h"
#include "Assets/Editor/EmulationCode/Code/Framework/PlayedSoundList.h"
#include "Assets/Editor/EmulationCode/Code/Z80/Z80Cpu.h"

struct RenderTarget;

class QuendalMachine : public ArcadeMachine, public Z80Cpu
{
public:
    static constexpr int kRomSize = 0x7010; // two blocks, each behind an 8-byte header
    static constexpr int kWriteProtectBelow = 0xE000;
    static constexpr int kVideoRam = 0x4000;
    static constexpr int kBytesPerLine = 80;
    static constexpr int kPixelRows = 2112;
    static constexpr int kPixelRowBytes = 1280;
    static constexpr int kPictureColumn = 80; // where line pixels start in a pixel-buffer row
    static constexpr int kRenderColumns = 512;
    static constexpr int kRenderRows = 512;
    static constexpr int kRenderRowBytes = 1536;
    static constexpr int kPlayersAddress = 0xD03C;
    static constexpr int kSoundFlags = 0xD240;
    // Frames a coin or start pressed through the entry points is held before it is released.
    static constexpr int kHeldInputFrames = 6;

    struct Band
    {
        int32_t on;
        int32_t startLine;
        int32_t endLine;
    };

    QuendalMachine();
    ~QuendalMachine() override;

    bool Initialize() override;
    void Shutdown() override;
    void RunFrame() override;
    void UpdateControls(int player, unsigned bits) override;

    int ReadPort(int port) override;
    void WritePort(int port, int value) override;
    void OnMemoryWrite(int address, int value) override;

    bool HasMemory() const { return memory != nullptr; }
    void LoadProgram(const uint8_t* rom);
    void InitializeCpu();
    void PatchStartupTexts();
    // Presses an input kind (0-17) for kHeldInputFrames frames, then releases it.
    void PressHeld(int kind);
    void SetInput(int kind, bool pressed);
    void DrawFrame();
    void MagicWrite(int address, int data);
    void BlockTransfer();
    void ReportSoundFlags();
    void ConvertFrame(const RenderTarget& target) const;
    const uint8_t* PixelRow(int row) const { return rowTable ? rowTable[row] : nullptr; }

    // The frame's two interrupts: (14,914 cycles, vector), (29,829 cycles, vector), 0. The vectors are set
    // by port 0x0D and kept across sessions.
    int32_t frameSchedule[5] = {14914, 0xCA, 29829, 0xCA, 0};
    uint8_t* pixelBuffer = nullptr;
    uint8_t** rowTable = nullptr;
    uint8_t colourRegisters[8] = {};
    uint8_t horizontalBoundary = 0;
    int32_t visibleLines = 0;
    Band bands[4] = {};
    int32_t port0E = 0;
    int32_t port0F = 0;
    int32_t previousPort0F = 0;
    int32_t soundGenerator[2][8] = {};
    uint8_t inputBytes[4] = {0xFF, 0xEF, 0xEF, 0xEF};
    uint8_t registerIndex = 7;
    uint8_t interceptFlags = 0;
    int32_t expandColours = 0;
    int32_t expandToggle = 0;
    int32_t shiftCarry = 0;
    int32_t magicMode = 0;
    int32_t transferSource = 0;
    int32_t transferDestination = 0;
    int32_t rowSkip = 0;
    int32_t transferMode = 0;
    int32_t transferWidth = 0;
    int32_t transferHeight = 0;
    PlayedSoundList playedSounds;
    uint8_t colourTable[256][3] = {};
    // The flicker's random intensities come from the machine's own generator, seeded by Initialize, so
    // that frames are reproducible.
    uint32_t randomState = 1;
    // Frames left before the held kinds 10, 11, 16 and 17 are released (0: not held).
    int32_t heldFrames[4] = {0, 0, 0, 0};

private:
    int NextRandom();
    // Whether a held coin or start keeps the bit of `kind` pressed.
    bool BitHeld(int kind) const;
};
