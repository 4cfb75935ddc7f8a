#pragma once
// The flat entry points through which a game session drives the Quendal machine. The ROM loader takes the
// managed array's length as well, so that an image of the wrong size is refused instead of read past.

#include <cstdint>

extern "C" {
int Quendal_Initialize(int width, int height);
int Quendal_Dispose();
int Quendal_InitializeRom(const uint8_t* data, int length);
int Quendal_InitializeCPU();
void Quendal_SkipStartup();
void Quendal_RunForOneFrame();
void Quendal_UpdateControls(int player, unsigned bits);
void Quendal_AddCoin(int player);
void Quendal_PressStart(int player);
void Quendal_Render(int texture, int width, int height);
void Quendal_GetPlayedSounds(int32_t* out, int max);
void Quendal_ReadMemBlock(uint8_t* out, int address, int length);
void Quendal_WriteMemBlock(const uint8_t* in, int address, int length);
}

class QuendalMachine;
// The process's Quendal machine, for tests and tools.
QuendalMachine& QuendalStaticMachine();
class StagingBuffer;
// The pixels the last Quendal_Render converted, for tests that check a frame without GL.
const StagingBuffer& QuendalStagingBuffer();
