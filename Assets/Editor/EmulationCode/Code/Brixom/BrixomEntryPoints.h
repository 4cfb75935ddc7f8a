#pragma once
// The flat entry points through which a game session drives the Brixom machine.

#include <cstdint>

extern "C" {
int Brixom_Initialize(int width, int height);
int Brixom_Dispose();
int Brixom_InitializeRom(const uint8_t* bytes, int length);
int Brixom_InitializeImageRom(const uint8_t* bytes, int length);
int Brixom_InitializeEerom(const uint8_t* bytes, int length);
int Brixom_InitializeCPU();
void Brixom_SkipStartup();
void Brixom_RunForOneFrame();
void Brixom_UpdateControls(int player, unsigned bits);
void Brixom_AddCoin(int player);
void Brixom_PressStart(int player);
void Brixom_Render(int texture, int width, int height);
void Brixom_GetPlayedSounds(int32_t* out, int max);
void Brixom_GetHighScoreTable(uint8_t* out);
void Brixom_SetHighScoreTable(const uint8_t* in);
void Brixom_ReadMemBlock(uint8_t* out, int address, int length);
}

class BrixomMachine;
class StagingBuffer;
// The machine and staging buffer behind the entry points (tests and tools).
BrixomMachine& BrixomStaticMachine();
const StagingBuffer& BrixomStagingBuffer();
