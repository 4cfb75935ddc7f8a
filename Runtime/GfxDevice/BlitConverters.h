#pragma once
// The blitter's row-converter tables (internal to the blitter).

#include <cstdint>
#include <cstring>

#include "Runtime/GfxDevice/Blitter.h"

namespace BlitDetail
{
template <int Bytes>
inline uint32_t ReadPixel(const uint8_t* p)
{
    uint32_t v = 0;
    std::memcpy(&v, p, Bytes);
    return v;
}
template <int Bytes>
inline void WritePixel(uint8_t* p, uint32_t v)
{
    std::memcpy(p, &v, Bytes);
}

// bytes 1-4 -> index 0-3; null for other sizes.
BlitRowConverter GetGenericConvert(int srcBytes, int dstBytes, bool luminanceDst, bool nearest);
BlitRowConverter GetGenericNearestCopy(int bytes, bool luminance);
BlitRowConverter GetGenericBilinear(int bytes, bool luminance);

// Indices into the six specialised layouts.
BlitRowConverter GetSpecialisedConvert(int srcIndex, int dstIndex, bool nearest);
BlitRowConverter GetSpecialisedBilinear(int index);
}
