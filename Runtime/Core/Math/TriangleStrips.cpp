/*
 * Expands strips into triangle lists and builds a strip from a list. The public expansion
 * functions forward to templates that slide a three-index window along the strip. Counting and
 * writing use the same degenerate test, so a buffer sized from the count fits what is written.
 * Stripify instead hands the list to a Stripifier and accepts its result only when it is a single
 * strip.
 */
#include "Runtime/Core/Math/TriangleStrips.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Stripifier.h"

namespace
{
template <class In>
inline bool IsDegenerate(const In* s)
{
    return s[0] == s[1] || s[1] == s[2] || s[0] == s[2];
}

template <class In>
int CountTriangles(const In* strip, int indexCount)
{
    int count = 0;
    // Written as i + 2 < indexCount, so counts from 0 to 2 never enter the loop.
    for (int i = 0; i + 2 < indexCount; ++i)
        if (!IsDegenerate(strip + i))
            ++count;
    return count;
}

template <class In, class Out>
Out* WriteTriangles(const In* strip, int indexCount, Out* out)
{
    for (int i = 0; i + 2 < indexCount; ++i)
    {
        const In* s = strip + i;
        if (IsDegenerate(s))
            continue;
        // Tests the window position and not the number of triangles written, so skipped windows
        // still flip the parity.
        if (i & 1)
        {
            *out++ = static_cast<Out>(s[1]);
            *out++ = static_cast<Out>(s[0]);
        }
        else
        {
            *out++ = static_cast<Out>(s[0]);
            *out++ = static_cast<Out>(s[1]);
        }
        *out++ = static_cast<Out>(s[2]);
    }
    return out;
}

template <class In>
void AppendTriangles(const In* strip, int indexCount, dynamic_array<uint32_t>& triangles)
{
    const size_t old = triangles.size();
    // The new size is exact, and data() is read after the resize because growing may move the
    // storage.
    triangles.resize_uninitialized(old + 3 * size_t(CountTriangles(strip, indexCount)));
    WriteTriangles(strip, indexCount, triangles.data() + old);
}
}  // namespace

int CountTrianglesInStripUInt16(const uint16_t* strip, int indexCount)
{
    return CountTriangles(strip, indexCount);
}

int CountTrianglesInStripUInt32(const uint32_t* strip, int indexCount)
{
    return CountTriangles(strip, indexCount);
}

void StripToTrianglesUInt16(const uint16_t* strip, int indexCount, uint16_t* outTriangles)
{
    WriteTriangles(strip, indexCount, outTriangles);
}

void StripToTrianglesUInt16ToUInt32(const uint16_t* strip, int indexCount, uint32_t* outTriangles)
{
    WriteTriangles(strip, indexCount, outTriangles);
}

void StripToTrianglesUInt32(const uint32_t* strip, int indexCount, uint32_t* outTriangles)
{
    WriteTriangles(strip, indexCount, outTriangles);
}

void AppendTrianglesFromStripUInt16(const uint16_t* strip, int indexCount, dynamic_array<uint32_t>& triangles)
{
    AppendTriangles(strip, indexCount, triangles);
}

void AppendTrianglesFromStripUInt32(const uint32_t* strip, int indexCount, dynamic_array<uint32_t>& triangles)
{
    AppendTriangles(strip, indexCount, triangles);
}

bool Stripify(const uint32_t* triangles, int indexCount, dynamic_array<uint32_t>& outStrip)
{
    // Cleared before any return, so each failure leaves the output empty.
    outStrip.clear();
    if (indexCount <= 0)
        return false;

    Stripifier stripifier;
    stripifier.ResetConfig();
    // The division ignores one or two leftover indices: 7 indices give 2 triangles.
    if (!stripifier.Init(indexCount / 3, triangles, nullptr))
        return false;
    StripifierResult result;
    // More than one strip counts as failure, since the caller receives one index array with no
    // lengths.
    bool ok = stripifier.Compute(result) == 1 && result.stripCount == 1;
    if (ok)
    {
        const int length = result.stripLengths[0];
        outStrip.reserve(size_t(length));
        for (int i = 0; i < length; ++i)
            outStrip.push_back(static_cast<uint32_t>(result.indices[i]));
    }
    stripifier.Release();
    return ok;
}
