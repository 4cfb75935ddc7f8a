#include "Platform/Media/VideoMedia.h"

int CompareMediaTimes(const MediaTime& a, const MediaTime& b)
{
    // Cross-multiplied in 128 bits: exact for any two timescales.
    const __int128 left = (__int128)(a.IsValid() ? a.value : 0) * (b.IsValid() ? b.timescale : 1);
    const __int128 right = (__int128)(b.IsValid() ? b.value : 0) * (a.IsValid() ? a.timescale : 1);
    return left < right ? -1 : left > right ? 1 : 0;
}
