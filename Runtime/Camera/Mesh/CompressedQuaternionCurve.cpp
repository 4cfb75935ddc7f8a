/*
 * Packs the keys of a quaternion curve into three bit vectors and unpacks them again. Times become
 * differences of whole hundredths, values go through the quaternion packer, and slopes are stored
 * as floats, in-slopes first and out-slopes behind them when needed. The number of time items is
 * the key count for all three vectors, and the number of slope items alone tells the decoder
 * whether out-slopes are present. CheckConsistency tests these relations and belongs before
 * decoding, which falls back to default values for a vector that does not fit.
 */
#include "Runtime/Camera/Mesh/CompressedQuaternionCurve.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Math/FloatConversion.h"

std::string CompressedQuaternionCurve::CheckConsistency() const
{
    const PackedBitVector* vectors[3] = {&m_Times, &m_Values, &m_Slopes};
    const char* names[3] = {"m_Times", "m_Values", "m_Slopes"};
    for (int i = 0; i < 3; ++i)
    {
        const PackedBitVector& v = *vectors[i];
        // The quaternion form carries no bit size: its items are 32 bits each.
        const UInt64 needed = i == 1 ? UInt64(v.m_NumItems) * 4 : v.GetNeededBytes();
        if (i != 1 && v.m_BitSize > 32)
            return std::string(names[i]) + " has a bit size of " + std::to_string(v.m_BitSize) + " (at most 32)";
        if (v.m_Data.size() < needed)
            return std::string(names[i]) + " holds " + std::to_string(v.m_Data.size()) + " bytes for " +
                   std::to_string(v.m_NumItems) + " items (" + std::to_string(needed) + " needed)";
    }
    // The count is widened to 64 bits so that keys * 4 and keys * 8 below cannot wrap for a large
    // item count.
    const UInt64 keys = m_Times.m_NumItems;
    if (m_Values.m_NumItems != keys)
        return std::to_string(m_Values.m_NumItems) + " quaternions for " + std::to_string(keys) + " key times";
    if (m_Slopes.m_NumItems != keys * 4 && m_Slopes.m_NumItems != keys * 8)
        return std::to_string(m_Slopes.m_NumItems) + " slope items for " + std::to_string(keys) +
               " keys (4 or 8 per key)";
    return std::string();
}

void CompressQuaternionCurve(CompressedQuaternionCurve& compressed, const std::string& path,
                             const AnimationCurveQuaternion& curve)
{
    typedef KeyframeTpl<Quaternionf> Key;
    const UInt32 count = UInt32(curve.GetKeyCount());
    // Starting from 0 means that only negative times move the origin: keys at -0.5 and 0.5 give
    // -0.5 and become ticks 0 and 100, while a curve starting at 2 keeps its offset of 200 ticks.
    float first = 0;
    for (UInt32 k = 0; k < count; ++k)
        first = curve.GetKey(int(k)).time < first ? curve.GetKey(int(k)).time : first;

    dynamic_array<UInt32> times(kMemTempAlloc);
    dynamic_array<Quaternionf> values(kMemTempAlloc);
    times.resize_uninitialized(count);
    values.resize_uninitialized(count);
    UInt32 previous = 0;
    bool sameSlopes = true;
    for (UInt32 k = 0; k < count; ++k)
    {
        const Key& key = curve.GetKey(int(k));
        // Rounded, not truncated: (0.29 - 0) x 100 is 28.999998 in floats, and truncating it moved
        // keys down by up to a hundredth on every save.
        const UInt32 ticks = FloatToUInt32Saturated(std::floor((key.time - first) * 100.0f + 0.5f));
        // Keys at 0, 0.5 and 1.25 have ticks 0, 50 and 125 and are stored as 0, 50 and 75. The
        // subtraction is unsigned, so the keys must come in ascending time.
        times[k] = ticks - previous;
        previous = ticks;
        values[k] = key.value;
        // The comparison is bitwise, so 0 and -0 count as different and both slope sets are then
        // kept.
        sameSlopes = sameSlopes && memcmp(&key.inSlope, &key.outSlope, sizeof(Quaternionf)) == 0;
    }
    PackInts(compressed.m_Times, times.data(), count);
    PackQuaternions(compressed.m_Values, values.data(), count);

    // When every key's slopes agree only the in-slopes are stored.
    dynamic_array<float> slopes(kMemTempAlloc);
    slopes.resize_uninitialized(size_t(count) * (sameSlopes ? 4 : 8));
    for (UInt32 k = 0; k < count; ++k)
    {
        // With 3 keys and separate slopes there are 24 floats: the in-slopes fill 0 to 11, and the
        // out-slope of key 1 starts at (3 + 1) * 4 = 16.
        memcpy(&slopes[size_t(k) * 4], &curve.GetKey(int(k)).inSlope, 16);
        if (!sameSlopes)
            memcpy(&slopes[(size_t(count) + k) * 4], &curve.GetKey(int(k)).outSlope, 16);
    }
    PackFloats(compressed.m_Slopes, slopes.data(), 1, 4, int(slopes.size()), 6, false);
    compressed.m_PreInfinity = curve.GetStoredPreInfinity();
    compressed.m_PostInfinity = curve.GetStoredPostInfinity();
    compressed.m_Path = path;
}

void DecompressQuaternionCurve(const CompressedQuaternionCurve& compressed, std::string& path,
                               AnimationCurveQuaternion& curve)
{
    typedef KeyframeTpl<Quaternionf> Key;
    const UInt32 count = compressed.m_Times.m_NumItems;
    dynamic_array<Key>& keys = curve.GetKeys();
    // The key storage starts uninitialised, so the loop below has to write the time, the value and
    // both slopes of every key.
    keys.resize_uninitialized(count);
    dynamic_array<UInt32> times(kMemTempAlloc);
    dynamic_array<Quaternionf> values(kMemTempAlloc);
    times.resize_initialized(count, 0u);
    values.resize_initialized(count, Quaternionf(0, 0, 0, 1));
    if (compressed.m_Times.IsConsistent())
        UnpackInts(compressed.m_Times, times.data());
    if (compressed.m_Values.m_NumItems == count && compressed.m_Values.m_Data.size() >= UInt64(count) * 4)
        UnpackQuaternions(compressed.m_Values, values.data());
    dynamic_array<float> slopes(kMemTempAlloc);
    slopes.resize_initialized(compressed.m_Slopes.m_NumItems, 0.0f);
    if (compressed.m_Slopes.IsConsistent())
        UnpackFloats(compressed.m_Slopes, slopes.data(), 1, 4);
    const bool separateOut = compressed.m_Slopes.m_NumItems == UInt64(count) * 8;
    const bool haveIn = compressed.m_Slopes.m_NumItems >= UInt64(count) * 4;

    // The running sum undoes the differences: stored 0, 50 and 75 come back as ticks 0, 50 and
    // 125.
    UInt64 running = 0;
    for (UInt32 k = 0; k < count; ++k)
    {
        Key& key = keys[k];
        running += times[k];
        // The product in double precision, then rounded to float: 29 ticks give 0.29f exactly.
        key.time = float(double(running) * 0.01);
        key.value = values[k];
        key.inSlope = Quaternionf(0, 0, 0, 0);
        if (haveIn)
            memcpy(&key.inSlope, &slopes[size_t(k) * 4], 16);
        key.outSlope = key.inSlope;
        if (separateOut)
            memcpy(&key.outSlope, &slopes[(size_t(count) + k) * 4], 16);
    }
    // Both setters invalidate the caches, after the keys are in place.
    curve.SetStoredPreInfinity(compressed.m_PreInfinity);
    curve.SetStoredPostInfinity(compressed.m_PostInfinity);
    path = compressed.m_Path;
}
