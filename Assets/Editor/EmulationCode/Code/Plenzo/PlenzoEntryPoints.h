#pragma once
// The flat entry points through which a game session drives the Plenzo machine.

#include <cstdint>

extern "C" {
int Plenzo_Initialize(int width, int height);
int Plenzo_InitializeMem();
int Plenzo_InitializeBaseRom(const uint8_t* rom, int length);
int Plenzo_InitializeBankRom(const uint8_t* rom, int length);
int Plenzo_InitializeCPU();
void Plenzo_SkipStartup();
void Plenzo_RunForOneFrame();
void Plenzo_UpdateControls(int player, unsigned bits);
void Plenzo_AddCoin(int player);
void Plenzo_PressStart(int player);
void Plenzo_Render(int texture, int width, int height);
void Plenzo_GetPlayedSounds(int32_t* out, int max);
void Plenzo_GetHighScoreTable(uint8_t* out);
void Plenzo_SetHighScoreTable(const uint8_t* in);
int Plenzo_ReadMem8(int address);
int Plenzo_Dispose();
}

class PlenzoMachine;
// The process's Plenzo machine, for tests and tools.
PlenzoMachine& PlenzoStaticMachine();
class StagingBuffer;
// The pixels the last Plenzo_Render converted, for tests that check a frame without GL.
const StagingBuffer& PlenzoStagingBuffer();
