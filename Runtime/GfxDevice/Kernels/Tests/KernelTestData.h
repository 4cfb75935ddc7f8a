#pragma once
// Random inputs, guarded destinations and comparisons shared by the kernel tests.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4.h"

namespace KernelTesting
{
constexpr int kVertexCounts[] = {1, 2, 3, 7, 1000};
constexpr int kGuardBytes = 64;
constexpr unsigned char kGuardByte = 0xCD;

// A byte region placed at a chosen offset from a 16-byte boundary, with guard bytes after it.
class GuardedBuffer
{
public:
    GuardedBuffer(size_t bytes, int misalignment) : m_Bytes(bytes), m_Storage(bytes + kGuardBytes + 32, kGuardByte)
    {
        uintptr_t base = reinterpret_cast<uintptr_t>(m_Storage.data());
        m_Offset = ((16 - base % 16) % 16) + static_cast<size_t>(misalignment);
    }
    unsigned char* data() { return m_Storage.data() + m_Offset; }
    float* floats() { return reinterpret_cast<float*>(data()); }
    size_t size() const { return m_Bytes; }
    bool GuardIntact() const
    {
        for (size_t i = 0; i < kGuardBytes; ++i)
            if (m_Storage[m_Offset + m_Bytes + i] != kGuardByte)
                return false;
        return true;
    }

private:
    size_t m_Bytes;
    std::vector<unsigned char> m_Storage;
    size_t m_Offset = 0;
};

inline float Uniform(std::mt19937& rng, float low, float high)
{
    return std::uniform_real_distribution<float>(low, high)(rng);
}

// An affine matrix with rotation-like mixing, non-uniform scale and a translation.
inline Matrix4x4f RandomAffineMatrix(std::mt19937& rng)
{
    Matrix4x4f m;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            m.Get(r, c) = Uniform(rng, -1.0f, 1.0f) * (c + 1) * 0.75f;
    for (int r = 0; r < 3; ++r)
        m.Get(r, 3) = Uniform(rng, -20.0f, 20.0f);
    m[3] = m[7] = m[11] = 0.0f;
    m[15] = 1.0f;
    return m;
}

// Fills count floats with values of mixed magnitude.
inline void FillRandom(std::mt19937& rng, float* out, size_t count, float range)
{
    for (size_t i = 0; i < count; ++i)
        out[i] = Uniform(rng, -range, range);
}

// actual within 1e-5 of expected, relative to the larger of |expected| and 1.
inline ::testing::AssertionResult FloatsNear(const float* expected, const float* actual, size_t count,
                                             double relative = 1e-5)
{
    for (size_t i = 0; i < count; ++i)
    {
        double e = expected[i], a = actual[i];
        double scale = std::fabs(e) > 1.0 ? std::fabs(e) : 1.0;
        if (!(std::fabs(a - e) <= relative * scale))
            return ::testing::AssertionFailure() << "float " << i << ": expected " << e << ", got " << a;
    }
    return ::testing::AssertionSuccess();
}

// The textbook affine transform in double precision: the tests' own reference for the plain
// C++ kernels.
inline void TransformDouble(const double* m, const float* v, bool point, double* out)
{
    for (int r = 0; r < 3; ++r)
        out[r] = m[r] * v[0] + m[r + 4] * v[1] + m[r + 8] * v[2] + (point ? m[r + 12] : 0.0);
}
}  // namespace KernelTesting
