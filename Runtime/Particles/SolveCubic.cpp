#include "Runtime/Particles/SolveCubic.h"

#include <cmath>

namespace
{
// Roots of a x^2 + b x + c: a linear equation when a is negligible, none for a negative
// discriminant.
int SolveQuadratic(double a, double b, double c, float* out)
{
    if (std::fabs(a) < 1e-5)
    {
        if (std::fabs(b) <= 1e-5)
            return 0;
        out[0] = (float)(-c / b);
        return 1;
    }
    const double discriminant = b * b - 4.0 * a * c;
    if (discriminant < 0.0)
        return 0;
    const double root = std::sqrt(discriminant);
    out[0] = (float)((-b + root) / (2.0 * a));
    out[1] = (float)((-b - root) / (2.0 * a));
    return 2;
}

double SignedCubeRoot(double v)
{
    return v < 0.0 ? -std::cbrt(-v) : std::cbrt(v);
}
} // namespace

int SolveCubic(float a, float b, float c, float d, float outRoots[3])
{
    if (std::fabs(a) < 1e-4f)
        return SolveQuadratic(b, c, d, outRoots);

    // Depressed form y^3 + p y + q with x = y - b / 3a.
    const double A = a, B = b / A, C = c / A, D = d / A;
    const double shift = B / 3.0;
    const double p = C - B * B / 3.0;
    const double q = 2.0 * B * B * B / 27.0 - B * C / 3.0 + D;
    const double discriminant = q * q / 4.0 + p * p * p / 27.0;
    double x;
    if (discriminant >= 0.0)
    {
        const double root = std::sqrt(discriminant);
        x = SignedCubeRoot(-q / 2.0 + root) + SignedCubeRoot(-q / 2.0 - root) - shift;
    }
    else
    {
        // Three real roots; the largest from the trigonometric form.
        const double r = std::sqrt(-p / 3.0);
        double cosine = -q / (2.0 * r * r * r);
        cosine = cosine < -1.0 ? -1.0 : (cosine > 1.0 ? 1.0 : cosine);
        x = 2.0 * r * std::cos(std::acos(cosine) / 3.0) - shift;
    }
    outRoots[0] = (float)x;
    // The other roots from the quotient by (t - x).
    return 1 + SolveQuadratic(A, A * x + b, b * x + c + A * x * x, outRoots + 1);
}
