#pragma once

// The flat entry points through which a game session drives the Kovix machine.

#include <cstdint>

extern "C" {
int Kovix_Initialize(int width, int height);
void Kovix_Dispose();
int Kovix_LoadFixedCPU(const uint8_t* data, int length);
int Kovix_LoadPagedRom(const uint8_t* data, int length);
int Kovix_LoadAlphaRom(const uint8_t* data, int length);
int Kovix_LoadPlayfieldRom(const uint8_t* data, int length);
int Kovix_LoadMobRom(const uint8_t* data, int length);
int Kovix_InitializeCPU();
void Kovix_SkipStartup();
void Kovix_RunForOneFrame();
void Kovix_UpdateControls(int player, unsigned bits);
void Kovix_UpdatePedal(int player, float value);
void Kovix_UpdateWheel(int player, int value);
void Kovix_AddCoin(int player);
void Kovix_PressStart(int player);
void Kovix_GetPlayedSounds(int32_t* out, int max);
void Kovix_Render(int texture, int mode, int width, int height);
void Kovix_GetHighScoreTable(uint8_t* out);
void Kovix_SetHighScoreTable(const uint8_t* in);
void Kovix_ReadMemBlock(uint8_t* out, int address, int length);
void Kovix_WriteMem8(uint8_t value, int address);
}

class KovixMachine;
class StagingBuffer;
// The machine and staging buffer behind the entry points (tests and tools).
KovixMachine& KovixStaticMachine();
const StagingBuffer& KovixStagingBuffer();
