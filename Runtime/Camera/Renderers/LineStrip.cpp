#include "Runtime/Camera/Renderers/LineStrip.h"

#include <cmath>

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
    for (size_t i = 0; i < count; ++i)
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
