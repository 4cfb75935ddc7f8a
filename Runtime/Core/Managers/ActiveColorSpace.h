#pragma once
// The one query through which textures, render textures and the renderer learn whether
// linear-space rendering is in effect.

enum ColorSpace
{
    kUninitializedColorSpace = -1,
    kGammaColorSpace = 0,
    kLinearColorSpace = 1,
};

// -1 while no player settings are loaded; 0 (gamma) when the device lacks sRGB support; else
// the player settings' colour space.
int GetActiveColorSpace();
