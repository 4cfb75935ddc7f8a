#pragma once
// The value of one procedural input: up to four scalars, or a texture for image inputs.

#include "Runtime/Core/Objects/PPtr.h"

class Texture2D;

struct SubstanceValue
{
    float scalar[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    PPtr<Texture2D> texture;
};
