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
    // Both channels in one pass: two independent recurrences keep the pipeline busy.
    double lx1 = m_X1[0], lx2 = m_X2[0], ly1 = m_Y1[0], ly2 = m_Y2[0];
    double rx1 = m_X1[1], rx2 = m_X2[1], ry1 = m_Y1[1], ry2 = m_Y2[1];
    for (unsigned f = 0; f < frames; ++f)
    {
        const double lx = samples[2 * f], rx = samples[2 * f + 1];
        // The last output enters last: the loop's chain from one sample to the next is one multiply
        // and one subtraction.
        const double ly = (c.b0 * lx + c.b1 * lx1 + c.b2 * lx2 - c.a2 * ly2) - c.a1 * ly1;
        const double ry = (c.b0 * rx + c.b1 * rx1 + c.b2 * rx2 - c.a2 * ry2) - c.a1 * ry1;
        lx2 = lx1;
        lx1 = lx;
        ly2 = ly1;
        ly1 = ly;
        rx2 = rx1;
        rx1 = rx;
        ry2 = ry1;
        ry1 = ry;
        samples[2 * f] = float(ly);
        samples[2 * f + 1] = float(ry);
    }
    // A long silence would leave the state in denormals, which slow the mixer to a crawl: below
    // any audible level it is dropped at the block's end.
    auto flushed = [](double v) { return std::fabs(v) < 1e-30 ? 0.0 : v; };
    m_X1[0] = lx1;
    m_X2[0] = lx2;
    m_Y1[0] = flushed(ly1);
    m_Y2[0] = flushed(ly2);
    m_X1[1] = rx1;
    m_X2[1] = rx2;
    m_Y1[1] = flushed(ry1);
    m_Y2[1] = flushed(ry2);
}
} // namespace AudioKit
