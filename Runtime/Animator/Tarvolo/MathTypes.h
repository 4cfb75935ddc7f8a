#pragma once
// The value types of the animator runtime: float4 (four lanes, 16-byte aligned) and xform
// (translation, rotation quaternion and scale as three float4).

#include <cstddef>

#include "Runtime/Core/BaseTypes.h"

namespace tarvolo
{
struct alignas(16) float4
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    float4() = default;
    constexpr float4(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
    bool operator==(const float4&) const = default;

    static const char* GetTypeString() { return "float4"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

struct alignas(16) xform
{
    // Identity: t = 0, q = (0, 0, 0, 1), s = 1 in all four lanes.
    float4 t{0.0f, 0.0f, 0.0f, 0.0f};
    float4 q{0.0f, 0.0f, 0.0f, 1.0f};
    float4 s{1.0f, 1.0f, 1.0f, 1.0f};

    bool operator==(const xform&) const = default;

    static const char* GetTypeString() { return "xform"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(t, "t");
        transfer.Transfer(q, "q");
        transfer.Transfer(s, "s");
    }
};

namespace memory
{
class Allocator;
}

// count identity xforms aligned to alignment; null for count 0 or when the allocator refuses.
xform* CreateIdentityXforms(memory::Allocator& allocator, UInt32 count, size_t alignment);
// out = a * inverse(b), with inverse(b) = {s' = rcp(b.s), q' = conj(b.q), t' = -(s' q'(b.t))}; out's
// t.w is 0 and s.w 1.
void XformMulInv(xform& out, const xform& a, const xform& b);

static_assert(sizeof(float4) == 16 && alignof(float4) == 16, "four lanes, vector aligned");
static_assert(sizeof(xform) == 48, "three float4, as in the stream");
} // namespace tarvolo
