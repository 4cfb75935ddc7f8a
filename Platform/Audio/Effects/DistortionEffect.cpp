#include "Platform/Audio/Effects/DistortionEffect.h"

#include <cmath>

#include "Platform/Audio/Spatial.h"

namespace AudioKit
{
void DistortionEffect::Process(const float* parameters, float* samples, unsigned frames)
{
    // At 1 the curve would be a division by zero: held just below.
    const double k = Clamped(parameters[0], 0.0f, 0.9999f);
    const double a = 2.0 * k / (1.0 - k);
    for (unsigned i = 0; i < 2 * frames; ++i)
    {
        const double x = samples[i];
        samples[i] = float((1.0 + a) * x / (1.0 + a * std::fabs(x)));
    }
}
} // namespace AudioKit
