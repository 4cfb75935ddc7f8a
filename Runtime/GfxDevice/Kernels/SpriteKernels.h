#pragma once
// Sprite vertex transforms of dynamic batching. Source vertex: position (3 floats), UV (2
// floats), 20 bytes. Normal and tangent come from the world matrix alone.
//   Color:  position', colour, UV                                      24 bytes
//   Normal: position', normal = -(third column).xyz, UV                32 bytes
//   Full:   position', normal, colour, UV, tangent = (first column.xyz, -1)  52 bytes

#include <cstdint>

class Matrix4x4f;

typedef void (*SpriteKernel)(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f* world,
                             void* destination, uint32_t color);

#define CORVA_DECLARE_SPRITE_KERNEL(name)                                                                    \
    void name##NEON(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f* world, void* destination, \
                    uint32_t color);                                                                         \
    void name##Scalar(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f* world,                \
                      void* destination, uint32_t color);
CORVA_DECLARE_SPRITE_KERNEL(TransformSpriteColor)
CORVA_DECLARE_SPRITE_KERNEL(TransformSpriteNormal)
CORVA_DECLARE_SPRITE_KERNEL(TransformSpriteFull)
#undef CORVA_DECLARE_SPRITE_KERNEL

constexpr int kSpriteSourceVertexSize = 20;

struct SpriteKernelEntry
{
    const char* name;
    SpriteKernel kernel;
    SpriteKernel reference;
    int outputSize;
};
// Color, Normal, Full.
extern const SpriteKernelEntry kSpriteKernels[3];
