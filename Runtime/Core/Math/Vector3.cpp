/*
 * Normalises vectors and builds perpendicular ones, with a fixed fallback direction where the
 * input is too short to have a usable one.
 */
#include "Runtime/Core/Math/Vector3.h"

void OrthoNormalize(Vector3f* u, Vector3f* v)
{
    float uLength = Magnitude(*u);
    if (uLength > kVectorEpsilon)
        *u /= uLength;
    else
        *u = Vector3f(1.0f, 0.0f, 0.0f);

    *v -= *u * Dot(*u, *v);
    // What is left of v once its part along the unit vector u is gone; close to zero when v was
    // parallel to u.
    float vLength = Magnitude(*v);
    if (vLength < kVectorEpsilon)
        *v = OrthoNormalVector(*u);
    else
        *v /= vLength;
}

Vector3f OrthoNormalVector(const Vector3f& n)
{
    const float kHalfSqrt2 = 0.70710677f;
    // For a unit n, the pair of components chosen here has a squared sum of at least about one
    // half, so the square root below stays well away from zero.
    if (std::fabs(n.z) > kHalfSqrt2)
    {
        float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return Vector3f(0.0f, -n.z * k, n.y * k);
    }
    float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0f);
}

Vector3f NormalizeRobust(const Vector3f& v, float& outInvLength, float& outMaxComponent)
{
    // Tiny components are flushed so that they cannot underflow when squared after the division.
    float c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = std::fabs(v[i]) < kVectorEpsilon ? 0.0f : v[i];

    int winner = 0;
    float largest = std::fabs(c[0]);
    if (std::fabs(c[1]) > largest)
    {
        winner = 1;
        largest = std::fabs(c[1]);
    }
    if (std::fabs(c[2]) > largest)
    {
        winner = 2;
        largest = std::fabs(c[2]);
    }

    // The negated test also sends a NaN in x down this path.
    if (!(largest > 0.0f))
    {
        outInvLength = 0.0f;
        outMaxComponent = 1.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }

    int first = (winner + 1) % 3;
    int second = (winner + 2) % 3;
    float a = c[first] / largest;
    float b = c[second] / largest;
    // Both ratios lie within -1 and 1, so the sum stays between 1 and 3. For (3, -4, 0), largest
    // is 4, the ratios are 0 and 0.75, and r is 0.8. That gives (0.6, -0.8, 0) and an inverse
    // length of 0.8 / 4 = 0.2.
    float r = 1.0f / std::sqrt(a * a + b * b + 1.0f);

    Vector3f result;
    result[first] = a * r;
    result[second] = b * r;
    result[winner] = c[winner] < 0.0f ? -r : r;
    outMaxComponent = largest;
    outInvLength = r / largest;
    return result;
}

Vector3f NormalizeRobust(const Vector3f& v, float& outInvLength)
{
    float largest;
    return NormalizeRobust(v, outInvLength, largest);
}
