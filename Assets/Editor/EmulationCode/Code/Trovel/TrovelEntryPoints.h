#pragma once
// The flat entry points through which a game session drives the Trovel machine.

#include <cstdint>

extern "C" {
int Trovel_Initialize(int width, int height);
int Trovel_Dispose();
int Trovel_InitializeRom(const uint8_t* bytes, int length);
int Trovel_InitializeImageRom(const uint8_t* bytes, int length);
int Trovel_InitializeEerom(const uint8_t* bytes, int length);
int Trovel_InitializeCPU();
void Trovel_SkipStartup();
void Trovel_RunForOneFrame();
void Trovel_UpdateControls(int player, unsigned bits);
void Trovel_AddCoin(int player);
void Trovel_PressStart(int player);
void Trovel_Render(int texture, int width, int height);
void Trovel_GetPlayedSounds(int32_t* out, int max);
void Trovel_GetHighScoreTable(uint8_t* out);
void Trovel_SetHighScoreTable(const uint8_t* in);
void Trovel_ReadMemBlock(uint8_t* out, int address, int length);
}

class TrovelMachine;
class StagingBuffer;
// The machine and staging buffer behind the entry points (tests and tools).
TrovelMachine& TrovelStaticMachine();
const StagingBuffer& TrovelStagingBuffer();
