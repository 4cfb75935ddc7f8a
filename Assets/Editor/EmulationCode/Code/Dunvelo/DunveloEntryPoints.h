#pragma once
// The flat entry points through which a game session drives a Dunvelo machine (a handle machine: every
// entry after _Initialize takes the handle it returned).

#include <cstdint>

extern "C" {
void* Dunvelo_Initialize(int width, int height);
void Dunvelo_Dispose(void* handle);
int Dunvelo_InitializeRom(void* handle, const uint8_t* data, int length);
int Dunvelo_InitializeGfx(void* handle, const uint8_t* data, int length);
void Dunvelo_SkipStartup(void* handle);
void Dunvelo_RunForOneFrame(void* handle);
void Dunvelo_UpdateControls(void* handle, int player, unsigned bits);
void Dunvelo_AddCoin(void* handle, int player);
void Dunvelo_PressStart(void* handle, int player);
void Dunvelo_GetPlayedSounds(void* handle, int32_t* out, int max);
void Dunvelo_RenderBackground(void* handle, int texture, int width, int height);
void Dunvelo_RenderForeground(void* handle, int texture, int width, int height);
void Dunvelo_ReadMemBlock(void* handle, uint8_t* out, int address, int length);
void Dunvelo_WriteMemBlock(void* handle, const uint8_t* in, int address, int length);
}

class StagingBuffer;
// The game's staging buffer, for tests.
const StagingBuffer& DunveloStagingBuffer();
