#pragma once
// The flat entry points through which a game session drives the Velgard machine. The ROM loaders take the
// managed array's length as well, so that an image of the wrong size is refused instead of read past.

#include <cstdint>

extern "C" {
int Velgard_Initialize(int width, int height);
int Velgard_Dispose();
int Velgard_InitProgram(const uint8_t* data, int length);
int Velgard_InitTiles(const uint8_t* data, int length);
int Velgard_InitSprites(const uint8_t* data, int length);
int Velgard_InitAlpha(const uint8_t* data, int length);
void Velgard_SkipStartup();
void Velgard_RunForOneFrame();
void Velgard_UpdateControls(int player, unsigned bits);
void Velgard_UpdatePedal(int player, int pressed);
void Velgard_UpdateWheel(int player, float value);
void Velgard_AddCoin(int player);
void Velgard_PressStart(int player);
int Velgard_GetGearShift();
void Velgard_GetLampState(int32_t* out);
void Velgard_Render(int texture, int width, int height);
void Velgard_GetPlayedSounds(int32_t* out, int max);
void Velgard_GetHighScoreTable(uint8_t* out);
void Velgard_SetHighScoreTable(const uint8_t* in);
void Velgard_ReadMemBlock(uint8_t* out, int address, int length);
}

class VelgardMachine;
// The process's Velgard machine, for tests and tools.
VelgardMachine& VelgardStaticMachine();
class StagingBuffer;
// The pixels the last Velgard_Render converted, for tests that check a frame without GL.
const StagingBuffer& VelgardStagingBuffer();
