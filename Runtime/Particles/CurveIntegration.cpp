/*
 * Samples a curve at evenly spaced times and sums the samples with Simpson weights. The double
 * integral needs only one such pass, because each sample is weighted by the time left after it.
 * The range function repeats either integral for a series of end times and only ever widens the
 * limits it receives, so the caller must set them first.
 */
#include "Runtime/Particles/CurveIntegration.h"

#include "Runtime/Core/Math/AnimationCurve.h"

namespace
{
// Simpson's rule for g over 0..t with kCurveIntegrationIntervals intervals, in double precision so
// that the sum of 65 samples loses nothing a float result would show.
template <class Integrand>
double Simpson(float t, Integrand g)
{
    // Written as a negation so that NaN also returns 0.
    if (!(t > 0.0f))
        return 0.0;
    const int n = kCurveIntegrationIntervals;
    const double h = (double)t / n;
    double sum = g(0.0) + g((double)t);
    // The 4, 2, 4 pattern needs an even n. For a constant 1 the sum is 2 + 128 * 4 + 127 * 2 =
    // 768, and 768 * (t / 256) / 3 = t.
    for (int k = 1; k < n; ++k)
        sum += (k & 1 ? 4.0 : 2.0) * g(h * k);
    return sum * h / 3.0;
}
} // namespace

float IntegrateCurveNumerically(const AnimationCurve& curve, float scale, float t)
{
    return (float)(scale * Simpson(t, [&curve](double s) { return (double)curve.Evaluate((float)s); }));
}

float DoubleIntegrateCurveNumerically(const AnimationCurve& curve, float scale, float t)
{
    return (float)(scale * Simpson(t, [&curve, t](double s) { return ((double)t - s) * curve.Evaluate((float)s); }));
}

void WidenByNumericIntegralRange(const AnimationCurve& curve, float scale, int order, float& ioMin, float& ioMax)
{
    // Costly: 256 of these end times each take 257 curve samples, about 66,000 evaluations per
    // call.
    for (int k = 0; k <= kCurveIntegrationIntervals; ++k)
    {
        const float t = (float)k / (float)kCurveIntegrationIntervals;
        const float v = order == 1 ? IntegrateCurveNumerically(curve, scale, t)
                                   : DoubleIntegrateCurveNumerically(curve, scale, t);
        ioMin = v < ioMin ? v : ioMin;
        ioMax = v > ioMax ? v : ioMax;
    }
}
