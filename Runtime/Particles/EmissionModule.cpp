/*
 * Works out how many particles one step emits, from a rate per second or by distance moved.
 * GetEmitCount adds the fraction left over from the last step, splits off the whole particles and
 * stores the new fraction, so the same EmissionState must be passed from step to step. With a rate
 * per second, CountBursts adds the bursts due in the step to the total count but not to the spread
 * count.
 */
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Particles/ParticleModules.h"
#include "Runtime/Particles/ParticleRecords.h"
#include "Runtime/Particles/ParticleTime.h"

namespace
{
float NonNegativeRate(const ParticleCurve& rate, float t)
{
    const float r = rate.Evaluate(t, 1.0f);
    return r > 0.0f ? r : 0.0f;
}
} // namespace

int EmissionModule::CountBursts(const EmissionModule& module, float from, float to)
{
    int total = 0;
    const int bursts = module.burstCount < kMaxBursts ? module.burstCount : kMaxBursts;
    // The interval is half open, so a burst on the border of two steps fires only in the later
    // one.
    for (int k = 0; k < bursts; ++k)
        if (from <= module.burstTimes[k] && module.burstTimes[k] < to)
            total += module.burstCounts[k];
    return total;
}

void EmissionModule::GetEmitCount(EmissionState& state, int& outCount, int& outSpreadCount,
                                  const EmissionModule& module, const Vector3f& emitterVelocity, float t0, float t1,
                                  float deltaTime, float duration)
{
    float amount;
    float T0 = 0.0f, T1 = 0.0f;
    const bool timeRate = module.rateType == kEmissionRatePerSecond;
    if (!timeRate)
        amount = Magnitude(emitterVelocity) * NonNegativeRate(module.rate, NormalizedPlaybackTime(t1, duration)) *
                 deltaTime;
    else
    {
        T0 = t0 > 0.0f ? t0 : 0.0f;
        T1 = t1 > 0.0f ? t1 : 0.0f;
        // Time has wrapped round the loop. With a duration of 5, T0 = 4.9 and T1 = 0.1, the step
        // covers 0.1 s at the start and 0.1 s at the end, each at its own rate.
        if (T1 < T0)
            amount = T1 * NonNegativeRate(module.rate, NormalizedPlaybackTime(T1, duration)) +
                     (duration - T0) * NonNegativeRate(module.rate, 1.0f);
        else
            amount = (T1 - T0) * NonNegativeRate(module.rate, NormalizedPlaybackTime(T1, duration));
    }
    state.spreadInterval = amount >= 0.0001f ? 1.0f / amount : 1.0f;
    const float total = amount + state.spreadOffset;
    // A huge rate saturates instead of wrapping; NaN emits nothing.
    const int n = FloatToIntSaturated(total);
    // With 1.6 particles per step and nothing carried, the first step emits 1 and keeps 0.6; the
    // next has 2.2, emits 2 and keeps 0.2.
    state.spreadOffset = n == 0 && !(total == total) ? 0.0f : total - (float)n;
    // A saturated count leaves a remainder far outside 0..1, which must not reach the next step.
    if (!(state.spreadOffset >= 0.0f && state.spreadOffset < 1.0f))
        state.spreadOffset = 0.0f;
    outCount = outSpreadCount = n < 0 ? 0 : n;
    if (!timeRate)
        return;
    long long bursts;
    if (T1 < T0)
        bursts = (long long)CountBursts(module, 0.0f, T1) + CountBursts(module, T0, 2.0f * duration);
    else
        bursts = CountBursts(module, T0, T1);
    const long long count = (long long)outCount + bursts;
    outCount = count > INT32_MAX ? INT32_MAX : (int)count;
}
