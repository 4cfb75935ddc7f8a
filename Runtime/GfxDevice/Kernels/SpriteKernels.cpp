/*
 * Transforms sprite positions by a world matrix and writes packed records in one of three layouts.
 * Only the position is computed per vertex: normal and tangent are taken once from the matrix and
 * repeated in each record, colour comes from the caller and the UV is copied. The layout is a
 * template argument, so the loops hold no run-time test on it. Each layout has a vector kernel and
 * a plain one, which kSpriteKernels pairs with the output record size.
 */
#include "Runtime/GfxDevice/Kernels/SpriteKernels.h"

#include <cstring>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/Kernels/KernelVectorOps.h"

namespace
{
enum SpriteLayout
{
    kColorLayout,
    kNormalLayout,
    kFullLayout
};

// dst moves on by each field as it is written, so the branches fix both field order and record
// size: kFullLayout writes 12 + 12 + 4 + 8 + 16 = 52 bytes. A changed field also needs a new size
// in kSpriteKernels.
template <int Layout>
void SpriteScalar(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f* world, void* destination,
                  uint32_t color)
{
    const float* m = world->m_Data;
    // A third column of (0, 0, 1) gives the normal (0, 0, -1). The column is not scaled to unit
    // length, so a scaled world matrix gives a scaled normal.
    const float normal[3] = {-m[8], -m[9], -m[10]};
    const float tangent[4] = {m[0], m[1], m[2], -1.0f};
    const char* src = static_cast<const char*>(sourceBegin);
    const char* end = static_cast<const char*>(sourceEnd);
    char* dst = static_cast<char*>(destination);
    for (; src != end; src += kSpriteSourceVertexSize)
    {
        // All 20 source bytes are copied: v[0..2] is the position and v[3..4] the UV.
        float v[5];
        std::memcpy(v, src, sizeof(v));
        float p[3];
        for (int i = 0; i < 3; ++i)
        {
            float s = m[i] * v[0] + m[i + 4] * v[1];
            s += m[i + 8] * v[2];
            p[i] = s + m[i + 12];
        }
        std::memcpy(dst, p, 12);
        dst += 12;
        if constexpr (Layout != kColorLayout)
        {
            std::memcpy(dst, normal, 12);
            dst += 12;
        }
        // Only kNormalLayout has no colour field; there the color argument goes unused.
        if constexpr (Layout != kNormalLayout)
        {
            std::memcpy(dst, &color, 4);
            dst += 4;
        }
        std::memcpy(dst, v + 3, 8);
        dst += 8;
        if constexpr (Layout == kFullLayout)
        {
            std::memcpy(dst, tangent, 16);
            dst += 16;
        }
    }
}

template <int Layout>
void SpriteVector(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f* world, void* destination,
                  uint32_t color)
{
    using namespace KernelOps;
    const Columns m = LoadColumns(world->m_Data);
    // The w lane is flipped too, but Store3 never writes it.
    const __m128 normal = _mm_xor_ps(m.c2, _mm_set1_ps(-0.0f));  // sign flip, as the plain negation
    const float minusOne = -1.0f;
    const char* src = static_cast<const char*>(sourceBegin);
    const char* end = static_cast<const char*>(sourceEnd);
    char* dst = static_cast<char*>(destination);
    for (; src != end; src += kSpriteSourceVertexSize)
    {
        // 256 bytes is between twelve and thirteen vertices ahead. A prefetch beyond the end does
        // not fault, so no bounds test is needed.
        __builtin_prefetch(src + 256);
        const float* v = reinterpret_cast<const float*>(src);
        Store3(reinterpret_cast<float*>(dst), TransformPoint(m, v));
        dst += 12;
        if constexpr (Layout != kColorLayout)
        {
            Store3(reinterpret_cast<float*>(dst), normal);
            dst += 12;
        }
        if constexpr (Layout != kNormalLayout)
        {
            std::memcpy(dst, &color, 4);
            dst += 4;
        }
        std::memcpy(dst, v + 3, 8);
        dst += 8;
        if constexpr (Layout == kFullLayout)
        {
            // Store3WithW reads its fourth value through a pointer, hence the local holding -1.
            // The w lane of m.c0 is dropped.
            Store3WithW(reinterpret_cast<float*>(dst), m.c0, &minusOne);
            dst += 16;
        }
    }
}
}  // namespace

#define CORVA_DEFINE_SPRITE_KERNEL(name, layout)                                                             \
    void name##NEON(const void* begin, const void* end, const Matrix4x4f* world, void* dst, uint32_t color)   \
    {                                                                                                        \
        SpriteVector<layout>(begin, end, world, dst, color);                                                 \
    }                                                                                                        \
    void name##Scalar(const void* begin, const void* end, const Matrix4x4f* world, void* dst, uint32_t color) \
    {                                                                                                        \
        SpriteScalar<layout>(begin, end, world, dst, color);                                                 \
    }
// The layouts are instantiated in the order Color, Normal, Full, the same order that
// kSpriteKernels is indexed by.
CORVA_DEFINE_SPRITE_KERNEL(TransformSpriteColor, kColorLayout)
CORVA_DEFINE_SPRITE_KERNEL(TransformSpriteNormal, kNormalLayout)
CORVA_DEFINE_SPRITE_KERNEL(TransformSpriteFull, kFullLayout)
#undef CORVA_DEFINE_SPRITE_KERNEL

const SpriteKernelEntry kSpriteKernels[3] = {
    {"TransformSpriteColorNEON", TransformSpriteColorNEON, TransformSpriteColorScalar, 24},
    {"TransformSpriteNormalNEON", TransformSpriteNormalNEON, TransformSpriteNormalScalar, 32},
    {"TransformSpriteFullNEON", TransformSpriteFullNEON, TransformSpriteFullScalar, 52},
};
