#pragma once

// The pieces the home-made 6809 bitmap test programs have in common. The PIAs are given by the
// address of their first register (port A data; then control A, port B data, control B); PIA 1
// carries the video interrupt on CA1 and the sound board on port B, PIA 0 the controls on
// port A. Each piece emits at the emitter's current address.

#include <cstdint>
#include <vector>

class M6809Emitter;

// A test program's two images.
struct M6809BitmapTestRom
{
    std::vector<uint8_t> baseRom; // 0x3000 bytes, 0xD000-0xFFFF
    std::vector<uint8_t> bankRom;
};

// Writes the colour registers from X upwards with 0x00, 0x11, ... up to `end`; X and A are set
// by the caller.
void EmitPaletteLoop(M6809Emitter& e, uint16_t end);
// PIA 1 port B all outputs, CA1 rising edge with IRQ; PIA 0 control A to data.
void EmitPiaSetup(M6809Emitter& e, uint16_t pia0, uint16_t pia1);
// The label "irq": acknowledges CA1, increments the frame counter and returns.
void EmitFrameInterrupt(M6809Emitter& e, uint16_t pia1, uint16_t counter);
// The label "main": waits for the counter to change, then stores it at `counterPixels`.
void EmitFrameWait(M6809Emitter& e, uint16_t counter, uint16_t counterPixels);
// When bit 5 of the byte at `controls` is set, sends the idle value 0x3F and command 5;
// ends at the label "quiet".
void EmitSoundOnButton(M6809Emitter& e, uint16_t pia1, uint16_t controls);
// The IRQ and reset vectors ("irq", "start"), then resolves the labels.
void EmitVectorsAndFinish(M6809Emitter& e);

// The test-ROM writer's main: `tool BASE.bin BANK.bin` writes the two images; 2 on a wrong
// call, 1 when a file cannot be written.
int WriteTestRomImages(const char* tool, int argc, char** argv, const std::vector<uint8_t>& baseRom,
                       const std::vector<uint8_t>& bankRom);
