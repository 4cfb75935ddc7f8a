#pragma once
// What the two TMS34010 machines (Trovel, board type 0, and Brixom, board type 1) share: the
// loaded images, building the board, frames, controls, the frame conversion, CMOS high scores and
// the checks their entry points make. Each game adds its program patches and high-score extras.

#include <cstddef>
#include <cstdint>

#include "Assets/Editor/EmulationCode/Code/Framework/ArcadeMachine.h"
#include "Assets/Editor/EmulationCode/Code/TMS34010/Tms34010Config.h"
#include "Assets/Editor/EmulationCode/Code/TMS34010/Tms34010Handle.h"

class FrameSurface;
class Tms34010Cpu;
struct RenderTarget;

class Tms34010Machine : public ArcadeMachine
{
public:
    struct Traits
    {
        const char* word;           // "Trovel", "Brixom"
        uint32_t boardType, variant;
        int frameWidth, frameHeight;
        int highScoreEntries;
        int bootFrames;
        uint32_t coinBits[2], startBits[2];
        uint32_t imageRomLimit;     // largest image ROM image the board reads
    };

    static constexpr uint32_t kProgramRomLimit = 0x80000;   // the 512 KB program window
    static constexpr uint32_t kCmosLimit = 0x4000;
    static constexpr int kCmosScorePage = 2;
    static constexpr uint32_t kRamBytes = 0x20000;

    explicit Tms34010Machine(const Traits& traits);
    virtual ~Tms34010Machine();

    // True when the program ROM, image ROM and CMOS images are all loaded.
    bool Initialize() override;
    void Shutdown() override;
    void RunFrame() override;
    void UpdateControls(int player, unsigned bits) override;

    enum Image { kProgramImage, kImageRomImage, kCmosImage, kImageCount };
    // Copies one image (checked against what the board can read); 0 on refusal.
    int LoadImage(const char* entry, Image which, const uint8_t* bytes, int length);
    // Builds and starts the board from the loaded images; 0 (logged) when one is missing.
    int InitializeCpu(const char* entry);
    // Logs "<entry>: refused ..." and answers false before InitializeCpu.
    bool CheckCpu(const char* entry) const;

    void SkipStartup();
    void AddCoin(int player);
    void PressStart(int player);
    // The video layer's pass of _Render (the processor has already filled the frame).
    void RenderSurface();
    // The frame as RGB bytes (rows the game shows; Brixom's rows 0, 1 and 255 black).
    void ConvertFrame(const RenderTarget& target) const;
    int RenderColumns() const { return traits.frameWidth; }
    int RenderRows() const { return traits.frameHeight; }
    void ReadHighScores(uint8_t* out);
    void WriteHighScores(const uint8_t* in);
    bool ReadMemBlock(const char* entry, uint8_t* out, int address, int length) const;

    // The images outlive sessions (a new _InitializeCPU starts from them again); tests drop them to
    // see a machine that was never given any.
    void ReleaseImages();

    Tms34010Cpu* Cpu() const { return cpu; }
    const uint16_t* Frame() const { return frame; }
    const Traits& GetTraits() const { return traits; }
    const uint8_t* ImageData(Image which) const { return images[which]; }
    uint32_t ImageLength(Image which) const { return imageLengths[which]; }

    // RGB565 of a 15-bit colour word, as the process-wide colour table holds it.
    static uint16_t ColourToRgb565(uint32_t colour);

protected:
    // Trovel patches its program image before the processor copies it.
    virtual void PatchProgramImage(uint8_t* image, uint32_t length) {}
    // Brixom patches the processor's memory after it is built.
    virtual void PatchBoardMemory() {}
    // Trovel's ROM table and cleared entries, Brixom's cleared page 0 (with the page to select).
    virtual void WriteHighScoreExtras(const uint8_t* in) {}

    // Entry i of the CMOS window shown now: score, three initials and the check byte.
    void WriteCmosEntry(int i, uint32_t score, const uint8_t* initials);
    void SelectCmosPage(int page);
    uint8_t* MutableImage(Image which) { return images[which]; }

private:
    void ReleaseBoard();
    // Runs `work` with CMOS page 2 shown, then shows again what the program had selected.
    template <class Work> void WithScorePage(Work work);

    Traits traits;
    Tms34010Config config;
    Tms34010Cpu* cpu = nullptr;     // owned
    Tms34010Handle handle;
    uint16_t* frame = nullptr;      // owned: frameWidth x frameHeight RGB565
    FrameSurface* surface = nullptr;
    uint8_t* images[kImageCount] = {};
    uint32_t imageLengths[kImageCount] = {};
};
