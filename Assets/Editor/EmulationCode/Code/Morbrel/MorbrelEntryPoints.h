#pragma once
// The flat entry points through which a game session drives a Morbrel machine (a handle machine: every
// entry after _Initialize takes the handle it returned).

#include <cstdint>

extern "C" {
void* Morbrel_Initialize(int width, int height);
void Morbrel_Dispose(void* handle);
int Morbrel_InitializeFixedCPU(void* handle, const uint8_t* data, int length, int mode);
int Morbrel_InitializeMobRom(void* handle, const uint8_t* data, int length);
int Morbrel_InitializeAnRom(void* handle, const uint8_t* data, int length);
int Morbrel_InitializeEEROM(void* handle, const uint8_t* data, int length);
void Morbrel_SkipStartup(void* handle);
void Morbrel_RunForOneFrame(void* handle);
void Morbrel_UpdateControls(void* handle, int player, unsigned bits);
void Morbrel_AddCoin(void* handle, int player);
void Morbrel_PressStart(void* handle, int player);
void Morbrel_GetPlayedSounds(void* handle, int32_t* out, int max);
void Morbrel_GetHighScoreTable(void* handle, uint8_t* out);
void Morbrel_SetHighScoreTable(void* handle, const uint8_t* in);
int Morbrel_ReadMem8(void* handle, int address);
void Morbrel_ReadMemBlock(void* handle, uint8_t* out, int address, int length);
void Morbrel_Render(void* handle, int texture, int width, int height);
}

class StagingBuffer;
// The game's staging buffer, for tests.
const StagingBuffer& MorbrelStagingBuffer();
