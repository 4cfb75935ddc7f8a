/*
 * Copies a rectangle one row at a time, moving each pointer by its own stride, so bytes between
 * destination rows keep their values.
 */
#include "Assets/Editor/EmulationCode/Code/Framework/CopyRect2D.h"

#include <cstddef>
#include <cstring>

void CopyRect2D(void* destination, int destinationStride, const void* source, int sourceStride, int rowBytes,
                int rows)
{
    // A negative rowBytes would turn into a huge size_t in memcpy.
    if (rows < 1 || rowBytes < 1)
        return;
    auto* to = static_cast<unsigned char*>(destination);
    auto* from = static_cast<const unsigned char*>(source);
    for (int row = 0; row < rows; ++row)
    {
        memcpy(to, from, static_cast<size_t>(rowBytes));
        to += destinationStride;
        from += sourceStride;
    }
}
