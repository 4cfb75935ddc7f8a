#pragma once
// Binds an object's lightmap set and its atlas tiling for the next pass, or switches the
// lightmap keywords off when the object has no usable lightmap.

#include "Runtime/Core/Math/Vector4.h"

class LightmapSettings;

// True when a lightmap was bound. The matrix flag also hands the tiling to "corva_LightmapMatrix"
// for passes that map the second UV set through a texture matrix.
bool SetupLightmaps(const LightmapSettings* settings, int lightmapIndex, const Vector4f& tilingOffset,
                    bool lightmapMatrix);
