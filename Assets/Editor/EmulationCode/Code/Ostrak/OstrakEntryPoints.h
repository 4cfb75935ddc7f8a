#pragma once
// The flat entry points through which a game session drives the Ostrak machine. The ROM loaders take the
// managed array's length as well, so that an image of the wrong size is refused instead of read past.

#include <cstdint>

extern "C" {
int Ostrak_Initialize(int width, int height);
int Ostrak_Dispose();
int Ostrak_InitProgram(const uint8_t* data, int length);
int Ostrak_InitTiles(const uint8_t* data, int length);
int Ostrak_InitSprites(const uint8_t* data, int length);
void Ostrak_SkipStartup();
void Ostrak_RunForOneFrame();
void Ostrak_Render(int texture, int width, int height);
void Ostrak_UpdateControls(int player, unsigned bits);
void Ostrak_AddCoin(int player);
void Ostrak_PressStart(int player);
void Ostrak_GetPlayedSounds(int32_t* out, int max);
void Ostrak_GetHighScoreTable(uint8_t* out);
void Ostrak_SetHighScoreTable(const uint8_t* in);
void Ostrak_ReadMemBlock(uint8_t* out, int address, int length);
}

class OstrakMachine;
// The process's Ostrak machine, for tests and tools.
OstrakMachine& OstrakStaticMachine();
class StagingBuffer;
// The pixels the last Ostrak_Render converted, for tests that check a frame without GL.
const StagingBuffer& OstrakStagingBuffer();
