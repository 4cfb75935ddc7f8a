#pragma once
// The small procedural textures the engine makes once after the device exists: plain colours, a
// bump default, a grey ramp, the light attenuation ramp, a halo falloff disc, a random-rotation
// table, a level-of-detail dither mask and grey defaults per texture dimension.

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/TextureFormat.h"

class Texture2D;
class Texture3D;
class Cubemap;

// Creates every builtin once and binds the device's builtin texture properties; later calls do nothing.
void InitBuiltinTextures();

Texture2D* GetWhiteTexture();
Texture2D* GetBlackTexture();
Texture2D* GetAttenuationTexture();
Texture2D* GetHaloFalloffTexture();
TextureID GetBlackTextureID();
// The grey default of a texture dimension (2 2D, 3 volume or 0 without volume textures, 4 cube,
// 5 the 2D one again); 0 for other dimensions and before InitBuiltinTextures.
TextureID GetDefaultTextureID(int dimension);

// Generators receive (texture, pixel, x, y, width, height), (pixel, x, y, z, width, height, depth)
// or (pixel, direction x, y, z).
typedef void (*BuiltinPixelGenerator8)(Texture2D* texture, uint8_t* pixel, int x, int y, int width, int height);
typedef void (*BuiltinPixelGenerator16)(Texture2D* texture, uint16_t* pixel, int x, int y, int width, int height);
typedef void (*BuiltinVoxelGenerator)(uint8_t* pixel, int x, int y, int z, int width, int height, int depth);
typedef void (*BuiltinCubeGenerator)(uint8_t* pixel, float x, float y, float z);

Texture2D* BuildBuiltinTexture2D(int width, int height, TextureFormat format, BuiltinPixelGenerator8 generator,
                                 bool mipmaps);
Texture2D* BuildBuiltinTexture2D16(int width, int height, TextureFormat format, BuiltinPixelGenerator16 generator,
                                   bool mipmaps);
Texture3D* BuildBuiltinTexture3D(int width, int height, int depth, TextureFormat format,
                                 BuiltinVoxelGenerator generator);
Cubemap* BuildBuiltinCubemap(int size, TextureFormat format, BuiltinCubeGenerator generator);
