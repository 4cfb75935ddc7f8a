// The camera's conversions between world, screen and viewport points. Every division by a
// homogeneous w or a distance is guarded: a degenerate matrix gives the zero point (or the
// fallback ray) instead of an infinity.

#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ViewportRects.h"

namespace
{
// Converts points between world, screen, viewport and camera space. The viewport and ray methods
// build on the world and screen pair, which multiplies by the world-to-clip matrix or its inverse
// and maps between clip coordinates of -1 to 1 and the rounded screen rect. In screen points, z is
// the distance along the camera's forward axis, not a depth buffer value. The bool overloads
// report failure; the others just return the zero point.
const float kWEpsilon = 1e-7f;

struct Vector4d
{
    float x, y, z, w;
};

Vector4d Multiply(const Matrix4x4f& m, float x, float y, float z)
{
    // Matrices are column-major and the point's own w is taken as 1, so elements 12 to 15 are
    // added unscaled.
    return Vector4d{m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                    m[2] * x + m[6] * y + m[10] * z + m[14], m[3] * x + m[7] * y + m[11] * z + m[15]};
}

Rectf RoundedRect(const Rectf& rect)
{
    const RectInt r = RoundRectToInt(rect);
    return Rectf((float)r.x, (float)r.y, (float)r.width, (float)r.height);
}

// The camera's forward axis in world space: the view's z axis points backwards.
Vector3f ForwardAxis(const Matrix4x4f& cameraToWorld)
{
    return Vector3f(-cameraToWorld[8], -cameraToWorld[9], -cameraToWorld[10]);
}
} // namespace

bool Camera::WorldToScreenPoint(const Vector3f& point, Vector3f& outPoint)
{
    const Rectf r = RoundedRect(GetScreenViewportRect(true));
    const Vector4d c = Multiply(GetWorldToClipMatrix(), point.x, point.y, point.z);
    // Negating the greater-than test also rejects a NaN w, which a plain less-than test would let
    // through.
    if (!(std::fabs(c.w) > kWEpsilon))
    {
        outPoint = Vector3f(0.0f, 0.0f, 0.0f);
        return false;
    }
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    // With x 100, width 800 and a clip ratio of 0.5, this gives 100 + 800 * 1.5 * 0.5 = 700.
    outPoint.x = r.x + r.width * (c.x / c.w + 1.0f) * 0.5f;
    outPoint.y = r.y + r.height * (c.y / c.w + 1.0f) * 0.5f;
    // Negative for a point behind the camera, which still counts as a success.
    outPoint.z = Dot(ForwardAxis(cameraToWorld), point - cameraToWorld.GetPosition());
    return true;
}

Vector3f Camera::WorldToScreenPoint(const Vector3f& point)
{
    Vector3f result;
    WorldToScreenPoint(point, result);
    return result;
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& point) const
{
    const Rectf rect = GetScreenViewportRect(true);
    return Vector3f((point.x - rect.x) / rect.width, (point.y - rect.y) / rect.height, point.z);
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& point)
{
    return ScreenToViewportPoint(WorldToScreenPoint(point));
}

bool Camera::ScreenToWorldPoint(const Vector3f& point, Vector3f& outPoint)
{
    outPoint = Vector3f(0.0f, 0.0f, 0.0f);
    const Rectf r = RoundedRect(GetScreenViewportRect(true));
    Matrix4x4f inverse;
    if (!InvertMatrix4x4Full(&GetWorldToClipMatrix()[0], &inverse[0]))
        return false;
    const float nx = (point.x - r.x) * 2.0f / r.width - 1.0f;
    const float ny = (point.y - r.y) * 2.0f / r.height - 1.0f;
    // The depth 0.95 only picks some point on the pixel's line of sight; the requested distance is
    // applied below.
    const Vector4d q4 = Multiply(inverse, nx, ny, 0.95f);
    if (!(std::fabs(q4.w) > kWEpsilon))
        return false;
    const Vector3f q(q4.x / q4.w, q4.y / q4.w, q4.z / q4.w);
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const Vector3f position = cameraToWorld.GetPosition();
    const Vector3f forward = ForwardAxis(cameraToWorld);
    const Vector3f d = q - position;
    const float t = Dot(d, forward);
    // A point level with the camera has no usable forward distance to divide by.
    if (!(std::fabs(t) >= 1e-6f))
        return false;
    // A bottom row of 0, 0, 0, 1 means an affine, orthographic inverse with parallel lines of
    // sight, so the point slides along forward: from t = 30 to z = 10 it moves back 20. In
    // perspective the offset from the camera is scaled instead: t = 4 and z = 10 stretch it by
    // 2.5.
    if (inverse[3] == 0.0f && inverse[7] == 0.0f && inverse[11] == 0.0f && inverse[15] == 1.0f)
        outPoint = q - forward * (t - point.z);
    else
        outPoint = position + d * (point.z / t);
    return true;
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& point)
{
    Vector3f result;
    ScreenToWorldPoint(point, result);
    return result;
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& point)
{
    const Rectf r = GetScreenViewportRect(true);
    return ScreenToWorldPoint(Vector3f(r.width * point.x + r.x, r.height * point.y + r.y, point.z));
}

Ray Camera::ScreenPointToRay(const Vector3f& point)
{
    const float nearPlane = GetNear();
    Vector3f first, second;
    // Two points one unit of depth apart on the same line of sight give the direction, so the ray
    // starts on the near plane and the incoming z is ignored.
    if (ScreenToWorldPoint(Vector3f(point.x, point.y, nearPlane), first) &&
        ScreenToWorldPoint(Vector3f(point.x, point.y, nearPlane + 1.0f), second))
    {
        const Vector3f delta = second - first;
        const float length = Magnitude(delta);
        if (length > 0.0f)
            return Ray{first, delta / length};
    }
    return Ray{GetPosition(), Vector3f(0.0f, 0.0f, 1.0f)};
}

// The caller's z comes back unchanged; x and y are zero when the projection cannot be inverted or
// w is too small.
Vector3f Camera::ViewportToCameraPoint(const Vector3f& point)
{
    Matrix4x4f inverse;
    if (!InvertMatrix4x4Full(&GetProjectionMatrix()[0], &inverse[0]))
        return Vector3f(0.0f, 0.0f, point.z);
    const float nz = 2.0f * (point.z - GetNear()) / GetFar() - 1.0f;
    const Vector4d q = Multiply(inverse, 2.0f * point.x - 1.0f, 2.0f * point.y - 1.0f, nz);
    if (!(std::fabs(q.w) > kWEpsilon))
        return Vector3f(0.0f, 0.0f, point.z);
    return Vector3f(q.x / q.w, q.y / q.w, point.z);
}

float Camera::GetFarPlaneWorldWidth()
{
    const Rectf r = GetScreenViewportRect(true);
    // Measures between the two corners at the rect's lower y; if both conversions fail, the width
    // is 0.
    const Vector3f a = ScreenToWorldPoint(Vector3f(r.x, r.y, GetFar()));
    const Vector3f b = ScreenToWorldPoint(Vector3f(r.x + r.width, r.y, GetFar()));
    return Magnitude(b - a);
}
