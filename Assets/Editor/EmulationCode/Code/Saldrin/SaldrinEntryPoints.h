#pragma once
// The flat entry points through which a game session drives the Saldrin machine. The ROM loaders take the
// managed array's length as well, so that an image of the wrong size is refused instead of read past.

#include <cstdint>

extern "C" {
int Saldrin_Initialize(int width, int height);
int Saldrin_Dispose();
int Saldrin_InitProgram(const uint8_t* data, int length);
int Saldrin_InitTiles(const uint8_t* data, int length);
int Saldrin_InitSprites(const uint8_t* data, int length);
void Saldrin_SkipStartup();
void Saldrin_RunForOneFrame();
void Saldrin_Render(int texture, int width, int height);
void Saldrin_UpdateControls(int player, unsigned bits);
void Saldrin_AddCoin(int player);
void Saldrin_PressStart(int player);
void Saldrin_GetPlayedSounds(int32_t* out, int max);
void Saldrin_GetHighScoreTable(uint8_t* out);
void Saldrin_SetHighScoreTable(const uint8_t* in);
void Saldrin_ReadMemBlock(uint8_t* out, int address, int length);
}

class SaldrinMachine;
// The process's Saldrin machine, for tests and tools.
SaldrinMachine& SaldrinStaticMachine();
class StagingBuffer;
// The pixels the last Saldrin_Render converted, for tests that check a frame without GL.
const StagingBuffer& SaldrinStagingBuffer();
