#pragma once
// The flat entry points through which a game session drives the Skyrax machine.

#include <cstdint>

extern "C" {
int Skyrax_Initialize(int width, int height);
int Skyrax_InitializeMem();
int Skyrax_InitializeBaseRom(const uint8_t* rom, int length);
int Skyrax_InitializeBankRom(const uint8_t* rom, int length);
int Skyrax_InitializeCPU();
void Skyrax_SkipStartup();
void Skyrax_RunForOneFrame();
void Skyrax_UpdateControls(int player, unsigned bits);
void Skyrax_AddCoin(int player);
void Skyrax_PressStart(int player);
void Skyrax_Render(int texture, int width, int height);
void Skyrax_GetPlayedSounds(int32_t* out, int max);
void Skyrax_GetHighScoreTable(uint8_t* out);
void Skyrax_SetHighScoreTable(const uint8_t* in);
int Skyrax_ReadMem8(int address);
int Skyrax_Dispose();
}

class SkyraxMachine;
// The process's Skyrax machine, for tests and tools.
SkyraxMachine& SkyraxStaticMachine();
class StagingBuffer;
// The pixels the last Skyrax_Render converted, for tests that check a frame without GL.
const StagingBuffer& SkyraxStagingBuffer();
