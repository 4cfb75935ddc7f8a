#include "Runtime/Camera/Renderers/LineStrip.h"

#include <cmath>
#include <cstring>

#include <emmintrin.h>

namespace
{
// ColorRGBA32's float packing: clamped to [0, 1], times 255, plus 0.5, truncated. Inlined here
// because it runs four times for every point of every line drawn.
inline uint8_t PackChannel(float value)
{
    const float clamped = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f; // NaN gives 0
    return (uint8_t)(int)(clamped * 255.0f + 0.5f);
}
} // namespace

void BuildLineStrip(const LineParameters& parameters, const Vector3f* points, size_t count)
{
    const Matrix4x4f m = parameters.viewMatrix;
    const float c0[4] = {parameters.startColor.r / 255.0f, parameters.startColor.g / 255.0f,
                         parameters.startColor.b / 255.0f, parameters.startColor.a / 255.0f};
    const float c1[4] = {parameters.endColor.r / 255.0f, parameters.endColor.g / 255.0f,
                         parameters.endColor.b / 255.0f, parameters.endColor.a / 255.0f};
    const float w0 = parameters.startWidth, w1 = parameters.endWidth;
    LineStripVertex* out = parameters.outVertices;
    Vector3f q = m.MultiplyPoint3(points[0]);
    Vector3f next = m.MultiplyPoint3(points[1]);
    Vector3f d = q - next;
    const float last = (float)(count - 1);
    size_t i = 0;
    // Four points at a time while each has a point after it: the transforms and differences as
    // below, the rest in the lanes of SSE registers, each lane the very operations of the loop
    // below (the same products, sums, quotients and square root, each rounded once, and min and
    // max of the clamp picking as its comparisons do), so the vertices are the same to the bit.
    // The point's index is exact as a float in an int lane below 2^24.
    if (count - 1 < ((size_t)1 << 24))
    {
        const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f);
        const __m128 full = _mm_set1_ps(255.0f), lastLane = _mm_set1_ps(last);
        const __m128 startWidth = _mm_set1_ps(w0), endWidth = _mm_set1_ps(w1);
        const __m128 startColor = _mm_loadu_ps(c0), endColor = _mm_loadu_ps(c1);
        for (; i + 4 < count; i += 4)
        {
            // Gathered from registers: four scalar stores read back as one vector would wait for
            // the stores to retire.
            Vector3f qs[4], ds[4];
            for (size_t k = 0; k < 4; ++k)
            {
                if (i + k > 0)
                    next = m.MultiplyPoint3(points[i + k + 1]);
                d = q - next;
                qs[k] = q;
                ds[k] = d;
                q = next;
            }
            const __m128 QX = _mm_setr_ps(qs[0].x, qs[1].x, qs[2].x, qs[3].x);
            const __m128 QY = _mm_setr_ps(qs[0].y, qs[1].y, qs[2].y, qs[3].y);
            const __m128 DX = _mm_setr_ps(ds[0].x, ds[1].x, ds[2].x, ds[3].x);
            const __m128 DY = _mm_setr_ps(ds[0].y, ds[1].y, ds[2].y, ds[3].y);
            const __m128 DZ = _mm_setr_ps(ds[0].z, ds[1].z, ds[2].z, ds[3].z);
            const __m128 QZ = _mm_setr_ps(qs[0].z, qs[1].z, qs[2].z, qs[3].z);
            __m128 SX = _mm_sub_ps(_mm_mul_ps(QY, DZ), _mm_mul_ps(QZ, DY));
            __m128 SY = _mm_sub_ps(_mm_mul_ps(QZ, DX), _mm_mul_ps(QX, DZ));
            const __m128 lengthSquared = _mm_add_ps(_mm_mul_ps(SX, SX), _mm_mul_ps(SY, SY));
            const __m128 nonZero = _mm_cmpneq_ps(lengthSquared, zero);
            const __m128 inverse = _mm_div_ps(one, _mm_sqrt_ps(lengthSquared));
            SX = _mm_or_ps(_mm_and_ps(nonZero, _mm_mul_ps(SX, inverse)), _mm_andnot_ps(nonZero, SX));
            SY = _mm_or_ps(_mm_and_ps(nonZero, _mm_mul_ps(SY, inverse)), _mm_andnot_ps(nonZero, SY));
            const __m128 T = _mm_div_ps(_mm_cvtepi32_ps(_mm_setr_epi32((int)i, (int)i + 1, (int)i + 2, (int)i + 3)), lastLane);
            const __m128 S = _mm_sub_ps(one, T);
            const __m128 H = _mm_mul_ps(half, _mm_add_ps(_mm_mul_ps(S, startWidth), _mm_mul_ps(T, endWidth)));
            alignas(16) float ax[4], ay[4], bx[4], by[4], t[4], sLane[4];
            _mm_store_ps(ax, _mm_sub_ps(QX, _mm_mul_ps(H, SX)));
            _mm_store_ps(ay, _mm_sub_ps(QY, _mm_mul_ps(H, SY)));
            _mm_store_ps(bx, _mm_add_ps(QX, _mm_mul_ps(H, SX)));
            _mm_store_ps(by, _mm_add_ps(QY, _mm_mul_ps(H, SY)));
            _mm_store_ps(t, T);
            _mm_store_ps(sLane, S);
            for (size_t k = 0; k < 4; ++k)
            {
                // The four channels of one point in the lanes: clamped (NaN to 0), scaled, rounded.
                const __m128 mixed = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(sLane[k]), startColor),
                                                _mm_mul_ps(_mm_set1_ps(t[k]), endColor));
                const __m128 clamped = _mm_min_ps(_mm_max_ps(mixed, zero), one);
                const __m128i channels = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(clamped, full), half));
                const __m128i words = _mm_packs_epi32(channels, channels);
                const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
                ColorRGBA32 color;
                static_assert(sizeof(ColorRGBA32) == 4, "a colour is its four bytes");
                std::memcpy(&color, &bytes, 4);
                LineStripVertex& a = out[2 * (i + k)];
                LineStripVertex& b = out[2 * (i + k) + 1];
                a.position = Vector3f(ax[k], ay[k], qs[k].z);
                a.color = color;
                a.uv = Vector2f(t[k], 1.0f);
                b.position = Vector3f(bx[k], by[k], qs[k].z);
                b.color = color;
                b.uv = Vector2f(t[k], 0.0f);
            }
        }
    }
    for (; i < count; ++i)
    {
        const float t = (float)i / last;
        const float s = 1.0f - t;
        if (i + 1 < count)
        {
            if (i > 0)
                next = m.MultiplyPoint3(points[i + 1]);
            d = q - next;
        }
        float sx = q.y * d.z - q.z * d.y;
        float sy = q.z * d.x - q.x * d.z;
        const float lengthSquared = sx * sx + sy * sy;
        if (lengthSquared != 0.0f)
        {
            const float inverse = 1.0f / std::sqrt(lengthSquared);
            sx *= inverse;
            sy *= inverse;
        }
        const float h = 0.5f * (s * w0 + t * w1);
        const ColorRGBA32 color(PackChannel(s * c0[0] + t * c1[0]), PackChannel(s * c0[1] + t * c1[1]),
                                PackChannel(s * c0[2] + t * c1[2]), PackChannel(s * c0[3] + t * c1[3]));
        LineStripVertex& a = out[2 * i];
        LineStripVertex& b = out[2 * i + 1];
        a.position = Vector3f(q.x - h * sx, q.y - h * sy, q.z);
        a.color = color;
        a.uv = Vector2f(t, 1.0f);
        b.position = Vector3f(q.x + h * sx, q.y + h * sy, q.z);
        b.color = color;
        b.uv = Vector2f(t, 0.0f);
        q = next;
    }
}
