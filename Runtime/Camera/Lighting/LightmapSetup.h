#pragma once
// Binds one renderer's baked lightmap set, or switches shaders to their unlightmapped variants:
// the lightmap keywords, the three lightmap textures, their scale and offset and, for dual
// lightmaps, the matrix that carries the same transform.

class LightmapSettings;
struct Vector4f;

// True when a lightmap was bound: the index names a set of the settings whose first texture exists.
bool SetupLightmaps(const LightmapSettings* settings, int lightmapIndex, const Vector4f& tilingOffset,
                    bool dualLightmaps);
