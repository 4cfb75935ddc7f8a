#include "Runtime/Camera/Mesh/CompressedQuaternionCurve.h"

#include <cstring>

#include "Runtime/Core/Math/FloatConversion.h"

void CompressQuaternionCurve(CompressedQuaternionCurve& compressed, const QuaternionCurve& curve)
{
    const UInt32 count = UInt32(curve.keys.size());
    float first = 0;
    for (const QuaternionKey& key : curve.keys)
        first = key.time < first ? key.time : first;

    dynamic_array<UInt32> times(kMemTempAlloc);
    dynamic_array<Quaternionf> values(kMemTempAlloc);
    times.resize_uninitialized(count);
    values.resize_uninitialized(count);
    SInt32 previous = 0;
    bool sameSlopes = true;
    for (UInt32 k = 0; k < count; ++k)
    {
        const QuaternionKey& key = curve.keys[k];
        const SInt32 hundredths = FloatToIntSaturated((key.time - first) * 100.0f);
        times[k] = UInt32(hundredths - previous);
        previous = hundredths;
        values[k] = key.value;
        sameSlopes = sameSlopes && memcmp(&key.inSlope, &key.outSlope, sizeof(Quaternionf)) == 0;
    }
    PackInts(compressed.m_Times, times.data(), count);
    PackQuaternions(compressed.m_Values, values.data(), count);

    // When every key's slopes agree only the in-slopes are stored.
    dynamic_array<float> slopes(kMemTempAlloc);
    slopes.resize_uninitialized(size_t(count) * (sameSlopes ? 4 : 8));
    for (UInt32 k = 0; k < count; ++k)
    {
        memcpy(&slopes[size_t(k) * 4], &curve.keys[k].inSlope, 16);
        if (!sameSlopes)
            memcpy(&slopes[(size_t(count) + k) * 4], &curve.keys[k].outSlope, 16);
    }
    PackFloats(compressed.m_Slopes, slopes.data(), 1, 4, int(slopes.size()), 6, false);
    compressed.m_PreInfinity = curve.preInfinity;
    compressed.m_PostInfinity = curve.postInfinity;
    compressed.m_Path = curve.path;
}

void DecompressQuaternionCurve(const CompressedQuaternionCurve& compressed, QuaternionCurve& curve)
{
    const UInt32 count = compressed.m_Times.m_NumItems;
    curve.keys.resize_uninitialized(count);
    dynamic_array<UInt32> times(kMemTempAlloc);
    dynamic_array<Quaternionf> values(kMemTempAlloc);
    times.resize_uninitialized(count);
    values.resize_initialized(count, Quaternionf(0, 0, 0, 1));
    UnpackInts(compressed.m_Times, times.data());
    if (compressed.m_Values.m_NumItems == count)
        UnpackQuaternions(compressed.m_Values, values.data());
    dynamic_array<float> slopes(kMemTempAlloc);
    slopes.resize_initialized(compressed.m_Slopes.m_NumItems, 0.0f);
    UnpackFloats(compressed.m_Slopes, slopes.data(), 1, 4);
    const bool separateOut = compressed.m_Slopes.m_NumItems == UInt64(count) * 8;
    const bool haveIn = compressed.m_Slopes.m_NumItems >= UInt64(count) * 4;

    SInt64 running = 0;
    for (UInt32 k = 0; k < count; ++k)
    {
        QuaternionKey& key = curve.keys[k];
        running += SInt32(times[k]);
        key.time = float(running) * 0.01f;
        key.value = values[k];
        key.inSlope = Quaternionf(0, 0, 0, 0);
        if (haveIn)
            memcpy(&key.inSlope, &slopes[size_t(k) * 4], 16);
        key.outSlope = key.inSlope;
        if (separateOut)
            memcpy(&key.outSlope, &slopes[(size_t(count) + k) * 4], 16);
    }
    curve.preInfinity = compressed.m_PreInfinity;
    curve.postInfinity = compressed.m_PostInfinity;
    curve.path = compressed.m_Path;
}
