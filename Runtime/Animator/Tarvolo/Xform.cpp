/*
 * Creates arrays of default-constructed transforms in memory the caller's allocator supplies, and
 * composes one transform with the inverse of another.
 */
#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Animator/Tarvolo/VectorMath.h"

namespace tarvolo
{
xform* CreateIdentityXforms(memory::Allocator& allocator, UInt32 count, size_t alignment)
{
    // A zero count answers null just as a refused allocation does, so null alone does not tell the
    // two apart.
    if (count == 0 || count > (size_t)-1 / sizeof(xform))
        return nullptr;
    xform* xs = static_cast<xform*>(allocator.Allocate(sizeof(xform) * count, alignment));
    if (xs)
        for (UInt32 i = 0; i < count; ++i)
            new (xs + i) xform();
    return xs;
}

void XformMulInv(xform& out, const xform& a, const xform& b)
{
    using namespace math;
    const X ax = LoadX(a);
    const X bx = LoadX(b);
    // With scale 2, translation (4, 0, 0) and no rotation in b, the inverse has scale 0.5 and
    // translation (-2, 0, 0).
    const v4 inverseScale = Rcp(bx.s);
    const v4 inverseQ = Conjugate(bx.q);
    const v4 inverseT = _mm_sub_ps(_mm_setzero_ps(), _mm_mul_ps(inverseScale, Rotate(inverseQ, bx.t)));
    X r = Mul(ax, X{inverseT, inverseQ, inverseScale});
    // The translation's fourth lane is 0 and the scale's 1, whatever the inputs carried there.
    const v4 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    r.t = _mm_and_ps(r.t, xyz);
    r.s = _mm_or_ps(_mm_and_ps(r.s, xyz), Set(0.0f, 0.0f, 0.0f, 1.0f));
    StoreX(out, r);
}
} // namespace tarvolo
