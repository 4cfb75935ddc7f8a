/*
 * Owns the memory image and connects the board that runs on it with the layers that draw from it.
 * Loading a program rebuilds the image and resets the board, while loading graphics creates the
 * layers anew over the same memory. Running a frame changes the image; composing reads it through
 * the layers into an RGB565 frame, and conversion expands that to RGB. Initialize must come before
 * any load, since the loads write to its buffers unchecked.
 */
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelMachine.h"

#include <cstring>

#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelBoard.h"
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelVideo.h"

namespace
{
// Ranges [first, last] of the image cleared by the program load; the EEPROM area comes back afterwards.
constexpr uint32_t kClearedRanges[][2] = {{0x010000, 0x02FFFF}, {0x060000, 0x811FFF}, {0x803400, 0xFFFFFF}};
constexpr int kSettingsRecord = 33;
} // namespace

MorbrelMachine::~MorbrelMachine()
{
    Shutdown();
}

// Shutting down first makes a repeated call free the old buffers instead of leaking them. The
// trailing () zero the arrays, so graphics not yet loaded read as 0. On failure the buffers stay
// allocated until the next Shutdown or the destructor.
bool MorbrelMachine::Initialize()
{
    Shutdown();
    const M68000MemoryMap map = MorbrelBoard::MemoryMap();
    board = new MorbrelBoard();
    memory = new uint8_t[map.memorySize()]();
    frame = new uint16_t[kFrameWidth * kFrameHeight]();
    alphaGraphics = new uint8_t[kAlphaGraphicsSize]();
    graphics = new uint8_t[kGraphicsSize]();
    return board->Initialize(map, memory) == 1;
}

// Each pointer is nulled after its delete, since ComposeFrame tests them and a second Shutdown
// deletes them again.
void MorbrelMachine::DeleteLayers()
{
    delete playfieldLayer;
    playfieldLayer = nullptr;
    delete alphaLayer;
    alphaLayer = nullptr;
    delete motionObjectLayer;
    motionObjectLayer = nullptr;
    delete playfieldIndexLayer;
    playfieldIndexLayer = nullptr;
}

// The layers go before the memory and graphics arrays they point into. It can be called
// repeatedly, as Initialize and the destructor both rely on it.
void MorbrelMachine::Shutdown()
{
    delete board;
    board = nullptr;
    DeleteLayers();
    delete[] memory;
    memory = nullptr;
    delete[] frame;
    frame = nullptr;
    delete[] alphaGraphics;
    alphaGraphics = nullptr;
    delete[] graphics;
    graphics = nullptr;
}

void MorbrelMachine::RunFrame()
{
    if (board != nullptr)
        board->Execute();
}

void MorbrelMachine::UpdateControls(int player, unsigned bits)
{
    // Inputs are active low and two bytes apart per player: bits 0x01 for player 2 stores 0xFE at
    // kInputs + 4.
    memory[MorbrelBoard::kInputs + 2 * player] = uint8_t(~bits);
}

void MorbrelMachine::LoadProgram(const uint8_t* data, int newMode)
{
    std::memcpy(memory, data, kProgramSize);
    // Copies four strips of 0x2000 bytes, 32 KB in all, from the window to the bank source before
    // the bank chip is configured with the two areas and selects a bank.
    for (uint32_t strip = 0; strip < 4; ++strip)
        std::memcpy(memory + MorbrelBoard::kBankSource + strip * 0x2000,
                    memory + MorbrelBoard::kBankWindow + strip * 0x2000, 0x2000);
    mode = newMode;
    board->Reset();
    board->bankChip.Configure(mode, memory + MorbrelBoard::kBankSource, memory + MorbrelBoard::kBankWindow);
    board->bankChip.SelectBank(3);
    board->bankChip.SelectBank(0);
    board->cycles = -15;
    // The first call keeps the EEPROM and the second, after the clearing, puts it back. Both must
    // stay around the loop, or the EEPROM content is lost.
    board->SnapshotOrRestoreEeprom();
    for (const auto& range : kClearedRanges)
        std::memset(memory + range[0], 0, range[1] - range[0] + 1);
    board->SnapshotOrRestoreEeprom();
    board->SetStatusBit3(0);
    uint8_t settings[MorbrelBoard::kEepromDataBytes];
    // Reading the record first keeps its other data bytes; only 6 and 7 are replaced. This has to
    // follow the restore, which would otherwise overwrite the change.
    board->ReadEepromRecord(kSettingsRecord, settings);
    settings[6] = 0x40;
    settings[7] = 0x70;
    board->WriteEepromRecord(kSettingsRecord, settings);
    board->WriteEepromByte(12, 0x4070);
    board->WriteEepromByte(10, 0x00FF);
}

// The layers are replaced, not updated, because they cache tiles decoded from the old graphics.
// The index layer must exist before the motion-object layer, which keeps a pointer to it, so the
// two are always renewed together.
void MorbrelMachine::LoadGraphics(const uint8_t* data, uint32_t length)
{
    std::memcpy(graphics, data, length);
    delete playfieldLayer;
    delete playfieldIndexLayer;
    delete motionObjectLayer;
    using namespace MorbrelVideo;
    playfieldLayer = new MorbrelPlayfieldLayer(memory, graphics,
                                               new PlayfieldPaletteMapper(memory + kPlayfieldPalettes));
    playfieldIndexLayer = new MorbrelPlayfieldIndexLayer(
        memory, graphics, new PlayfieldPaletteMapper(memory + kShadowPalettes));
    motionObjectLayer = new MorbrelMotionObjectLayer(
        memory, graphics, new MotionObjectPaletteMapper(memory + kMotionPalettes), playfieldIndexLayer);
}

void MorbrelMachine::LoadAlphaGraphics(const uint8_t* data, uint32_t length)
{
    using namespace MorbrelVideo;
    // The pointers must be set before the mapper is built, because its constructor copies them. A
    // palette takes 8 bytes, four colours of two: palette 17 starts at kAlphaUpperPalettes + 8.
    for (int p = 0; p < 32; ++p)
        alphaPalettePointers[p] = p < 16 ? memory + kAlphaPalettes + 8 * p : memory + kAlphaUpperPalettes + 8 * (p - 16);
    std::memcpy(alphaGraphics, data, length);
    delete alphaLayer;
    alphaLayer = new MorbrelAlphaLayer(memory, alphaGraphics, new AlphaPaletteMapper(alphaPalettePointers));
}

void MorbrelMachine::LoadEeprom(const uint8_t* data)
{
    board->LoadEeprom(data);
}

void MorbrelMachine::PressStart(int player)
{
    // Replaces the whole input byte, so the player's other controls read as released. The value is
    // not put back here; the next UpdateControls overwrites it.
    memory[MorbrelBoard::kInputs + 2 * player] = 0xFE;
    board->Execute();
    RunFrame();
}

void MorbrelMachine::PatchAlphaGraphics()
{
    std::memset(alphaGraphics + 0x3840, 0, 0x38FF - 0x3840 + 1);
    std::memset(alphaGraphics + 0x3B40, 0, 0x20);
    std::memset(alphaGraphics + 0x3B80, 0, 0x20);
    // Clears the first four bytes of each 8-byte group, such as 0x3BC0-0x3BC3 and 0x3BC8-0x3BCB,
    // and leaves the other four.
    for (uint32_t row = 0; row < 4; ++row)
        std::memset(alphaGraphics + 0x3BC0 + 8 * row, 0, 4);
}

void MorbrelMachine::ComposeFrame()
{
    if (board == nullptr)
        return;
    VideoLayer::SetRenderTarget(reinterpret_cast<uint8_t*>(frame), kFrameWidth, 2);
    const int scrollX = board->ReadScrollX();
    const int scrollY = board->ReadScrollY();
    // Back to front. The index layer draws nothing into the frame but must run before the motion
    // objects, whose shadows read it. The first missing or failing layer ends the loop, so without
    // playfield graphics the alphanumerics are not drawn either.
    VideoLayer* const order[] = {playfieldLayer, playfieldIndexLayer, motionObjectLayer, alphaLayer};
    for (VideoLayer* layer : order)
    {
        if (layer == nullptr || layer->Render(scrollX, scrollY) != 1)
            break;
    }
}

void MorbrelMachine::ConvertFrame(const RenderTarget& target) const
{
    for (int r = 0; r < kFrameHeight; ++r)
    {
        const uint16_t* in = frame + r * kFrameWidth;
        uint8_t* out = target.pixels + size_t(r) * target.rowBytes;
        for (int c = 0; c < kFrameWidth; ++c)
        {
            const uint32_t v = in[c];
            // The top bits of each channel are repeated in its low bits, so that full scale
            // reaches 255 and not 248: red 31 gives 0xF8 | 7 = 255, and red 16 gives 0x80 | 4 =
            // 132.
            out[3 * c] = uint8_t(((v >> 8) & 0xF8) | v >> 13);
            out[3 * c + 1] = uint8_t(((v >> 3) & 0xFC) | ((v >> 9) & 3));
            out[3 * c + 2] = uint8_t(((v << 3) & 0xF8) | ((v >> 2) & 7));
        }
    }
    if (mode == 2)
        return;
    for (int r = 224; r < kFrameHeight; ++r)
        std::memset(target.pixels + size_t(r) * target.rowBytes + 240 * 3, 0, 96 * 3);
}
