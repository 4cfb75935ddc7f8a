#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/Tests/M6809BitmapTestProgram.h"

#include "Assets/Editor/EmulationCode/Code/M6809/Tests/M6809Emitter.h"

#include <cstdio>

void EmitPaletteLoop(M6809Emitter& e, uint16_t end)
{
    e.Label("palette");
    e.Bytes({0xA7, 0x80});                // STA ,X+
    e.Bytes({0x8B, 0x11});                // ADDA #$11
    e.Bytes({0x8C}).Word(end);            // CMPX #end
    e.Bytes({0x26}).Relative8("palette"); // BNE palette
}

void EmitPiaSetup(M6809Emitter& e, uint16_t pia0, uint16_t pia1)
{
    e.Bytes({0x7F}).Word(pia1 + 3); // CLR       PIA 1 control B: DDR
    e.Bytes({0x86, 0xFF});          // LDA #$FF
    e.Bytes({0xB7}).Word(pia1 + 2); // STA       port B all outputs
    e.Bytes({0x86, 0x04});          // LDA #$04
    e.Bytes({0xB7}).Word(pia1 + 3); // STA       control B: data
    e.Bytes({0x86, 0x07});          // LDA #$07
    e.Bytes({0xB7}).Word(pia1 + 1); // STA       control A: IRQ on CA1 rising, data
    e.Bytes({0x86, 0x04});          // LDA #$04
    e.Bytes({0xB7}).Word(pia0 + 1); // STA       PIA 0 control A: data
}

void EmitFrameInterrupt(M6809Emitter& e, uint16_t pia1, uint16_t counter)
{
    e.Label("irq");
    e.Bytes({0xB6}).Word(pia1);    // LDA       acknowledge CA1
    e.Bytes({0x7C}).Word(counter); // INC counter
    e.Bytes({0x3B});               // RTI
}

void EmitFrameWait(M6809Emitter& e, uint16_t counter, uint16_t counterPixels)
{
    e.Label("main");
    e.Bytes({0xB6}).Word(counter);       // LDA counter
    e.Label("wait");
    e.Bytes({0xB1}).Word(counter);       // CMPA counter
    e.Bytes({0x27}).Relative8("wait");   // BEQ wait
    e.Bytes({0xB6}).Word(counter);       // LDA counter
    e.Bytes({0xB7}).Word(counterPixels); // STA counterPixels
}

void EmitSoundOnButton(M6809Emitter& e, uint16_t pia1, uint16_t controls)
{
    e.Bytes({0xB6}).Word(controls);     // LDA controls
    e.Bytes({0x85, 0x20});              // BITA #$20
    e.Bytes({0x27}).Relative8("quiet"); // BEQ quiet
    e.Bytes({0x86, 0x3F});              // LDA #$3F
    e.Bytes({0xB7}).Word(pia1 + 2);     // STA       sound idle value
    e.Bytes({0x86, 0x05});              // LDA #$05
    e.Bytes({0xB7}).Word(pia1 + 2);     // STA       sound command 5
    e.Label("quiet");
}

void EmitVectorsAndFinish(M6809Emitter& e)
{
    e.Org(0xFFF8);
    e.Address("irq");
    e.Org(0xFFFE);
    e.Address("start");
    e.Finish();
}

namespace
{
bool Write(const char* tool, const char* path, const std::vector<uint8_t>& bytes)
{
    FILE* f = fopen(path, "wb");
    if (f == nullptr)
    {
        fprintf(stderr, "%s: cannot write %s\n", tool, path);
        return false;
    }
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}
} // namespace

int WriteTestRomImages(const char* tool, int argc, char** argv, const std::vector<uint8_t>& baseRom,
                       const std::vector<uint8_t>& bankRom)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: %s BASE.bin BANK.bin\n", tool);
        return 2;
    }
    return Write(tool, argv[1], baseRom) && Write(tool, argv[2], bankRom) ? 0 : 1;
}
