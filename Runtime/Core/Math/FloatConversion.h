#pragma once
// Float-to-integer conversions that behave the same on every target.
//
// The engine was written for a processor whose float-to-int instruction saturates: values beyond
// the int32 range clamp to its ends and NaN gives 0. On x86-64 the plain cast yields INT_MIN for
// all of those (and is undefined in C++), so every conversion of a value that comes from data or
// from arithmetic that may leave the range goes through these helpers.

#include <cmath>
#include <cstdint>

// Truncates towards zero; saturates at the int32 limits; NaN gives 0.
inline int32_t FloatToIntSaturated(float f)
{
    if (!(f == f))
        return 0;
    if (f >= 2147483648.0f)
        return INT32_MAX;
    if (f <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(f);
}

inline int32_t FloorfToIntSaturated(float f)
{
    return FloatToIntSaturated(std::floor(f));
}

// The same for doubles (dates in seconds since 1970 reaching 32-bit fields).
inline int32_t DoubleToIntSaturated(double d)
{
    if (!(d == d))
        return 0;
    if (d >= 2147483648.0)
        return INT32_MAX;
    if (d <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(d);
}

// Truncates towards zero; saturates at 0 and UINT32_MAX; NaN gives 0.
inline uint32_t FloatToUInt32Saturated(float f)
{
    if (!(f > 0.0f))
        return 0;
    if (f >= 4294967296.0f)
        return UINT32_MAX;
    return static_cast<uint32_t>(f);
}

// Truncates towards zero; saturates at 0 and UINT32_MAX; NaN gives 0 (sizes estimated from rates).
inline uint32_t DoubleToUInt32Saturated(double d)
{
    if (!(d > 0.0))
        return 0;
    if (d >= 4294967296.0)
        return UINT32_MAX;
    return static_cast<uint32_t>(d);
}

// Truncates towards zero; saturates at 0 and UINT64_MAX; NaN gives 0 (sample-clock times).
inline uint64_t DoubleToUInt64Saturated(double d)
{
    if (!(d > 0.0))
        return 0;
    if (d >= 18446744073709551616.0)
        return UINT64_MAX;
    return static_cast<uint64_t>(d);
}
