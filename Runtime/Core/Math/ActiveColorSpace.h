#pragma once
// The one query through which textures, render textures and the renderer learn whether rendering
// is in linear space. The player settings own the answer; until they register their source the
// colour space is not known yet.

enum ColorSpace
{
    kUninitializedColorSpace = -1,
    kGammaColorSpace = 0,
    kLinearColorSpace = 1,
};

// Answers the player settings' colour space, already reduced to gamma where the device lacks sRGB.
using ActiveColorSpaceSource = int (*)();

// -1 while no source is registered or the source does not know yet; otherwise the source's
// answer, with values other than gamma and linear taken as gamma.
int GetActiveColorSpace();
// Registered by the player settings when they load (and by tests); null unregisters.
void SetActiveColorSpaceSource(ActiveColorSpaceSource source);
