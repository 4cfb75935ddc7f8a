#include "Runtime/Camera/Renderers/LineStrip.h"

#include <cmath>

void BuildLineStrip(const LineParameters& parameters, const Vector3f* points, size_t count)
{
    const Matrix4x4f& m = parameters.viewMatrix;
    const float c0[4] = {parameters.startColor.r / 255.0f, parameters.startColor.g / 255.0f,
                         parameters.startColor.b / 255.0f, parameters.startColor.a / 255.0f};
    const float c1[4] = {parameters.endColor.r / 255.0f, parameters.endColor.g / 255.0f,
                         parameters.endColor.b / 255.0f, parameters.endColor.a / 255.0f};
    LineStripVertex* out = parameters.outVertices;
    Vector3f q = m.MultiplyPoint3(points[0]);
    Vector3f next = m.MultiplyPoint3(points[1]);
    Vector3f d = q - next;
    const float last = (float)(count - 1);
    for (size_t i = 0; i < count; ++i)
    {
        const float t = (float)i / last;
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
        const float h = 0.5f * ((1.0f - t) * parameters.startWidth + t * parameters.endWidth);
        const ColorRGBA32 color(NormalizedFloatToByte((1.0f - t) * c0[0] + t * c1[0]),
                                NormalizedFloatToByte((1.0f - t) * c0[1] + t * c1[1]),
                                NormalizedFloatToByte((1.0f - t) * c0[2] + t * c1[2]),
                                NormalizedFloatToByte((1.0f - t) * c0[3] + t * c1[3]));
        out[2 * i] = LineStripVertex{Vector3f(q.x - h * sx, q.y - h * sy, q.z), color, Vector2f(t, 1.0f)};
        out[2 * i + 1] = LineStripVertex{Vector3f(q.x + h * sx, q.y + h * sy, q.z), color, Vector2f(t, 0.0f)};
        q = next;
    }
}
