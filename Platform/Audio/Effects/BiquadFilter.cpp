#include "Platform/Audio/Effects/BiquadFilter.h"

#include <cmath>

#include "Platform/Audio/Spatial.h"

namespace AudioKit
{
namespace
{
constexpr double kTwoPi = 6.283185307179586476925;

void Prepare(double cutoff, double q, double& cosW0, double& alpha)
{
    // Held inside what the section can represent: a cutoff at or past half the rate folds over.
    cutoff = cutoff < 1.0 ? 1.0 : (cutoff > 0.4999 * kEffectRate ? 0.4999 * kEffectRate : cutoff);
    q = q < 0.01 ? 0.01 : q;
    const double w0 = kTwoPi * cutoff / kEffectRate;
    cosW0 = std::cos(w0);
    alpha = std::sin(w0) / (2.0 * q);
}

BiquadCoefficients Normalised(double b0, double b1, double b2, double a0, double a1, double a2)
{
    return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}
} // namespace

BiquadCoefficients LowPassCoefficients(double cutoff, double q)
{
    double c, alpha;
    Prepare(cutoff, q, c, alpha);
    return Normalised((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

BiquadCoefficients HighPassCoefficients(double cutoff, double q)
{
    double c, alpha;
    Prepare(cutoff, q, c, alpha);
    return Normalised((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

void BiquadFilter::Process(const float* parameters, float* samples, unsigned frames)
{
    const double cutoff = Finite(parameters[0]), q = Finite(parameters[1]);
    if (cutoff != m_Cutoff || q != m_Q)
    {
        m_Cutoff = cutoff;
        m_Q = q;
        m_C = m_HighPass ? HighPassCoefficients(cutoff, q) : LowPassCoefficients(cutoff, q);
    }
    const BiquadCoefficients c = m_C;
    for (int ch = 0; ch < 2; ++ch)
    {
        double x1 = m_X1[ch], x2 = m_X2[ch], y1 = m_Y1[ch], y2 = m_Y2[ch];
        for (unsigned f = 0; f < frames; ++f)
        {
            const double x = samples[2 * f + ch];
            double y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
            // Denormals would slow the mixer to a crawl on a long silence.
            if (std::fabs(y) < 1e-30)
                y = 0.0;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            samples[2 * f + ch] = float(y);
        }
        m_X1[ch] = x1;
        m_X2[ch] = x2;
        m_Y1[ch] = y1;
        m_Y2[ch] = y2;
    }
}
} // namespace AudioKit
