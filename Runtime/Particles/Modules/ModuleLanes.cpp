#include "Runtime/Particles/Modules/ModuleLanes.h"

namespace
{
void BuildSegmentLanes(SegmentLanes& out, const AnimationCurveSegments& segments)
{
    const int n = segments.GetSegmentCount();
    out.segments = n;
    // The entries the lanes read: one register of eight, or every entry the gathers may index.
    const int entries = n + 2 <= 8 ? 8 : SegmentLanes::kEntries;
    for (int e = 0; e < entries; ++e)
    {
        out.keys[e] = e <= n ? segments.GetKeyTime(e) : 0.0f;
        out.time[e] = 0.0f;
        for (int c = 0; c < 4; ++c)
            out.coeff[c][e] = 0.0f;
    }
    // Entry 0: the first value held (its time is t - 1000, made in the lanes).
    out.coeff[3][0] = segments.GetFirstValue();
    for (int k = 0; k <= n; ++k)
    {
        const AnimationCurveCache<float>& cache = k < n ? segments.GetSegmentCache(k) : segments.GetAfterCache();
        out.time[k + 1] = cache.time;
        for (int c = 0; c < 4; ++c)
            out.coeff[c][k + 1] = cache.coeff[c];
    }
}
} // namespace

bool BuildCurveLanes(CurveLanes& out, const KeyframeCurves& curves)
{
    out.random = curves.curve.mode == kParticleCurveRandomCurves;
    out.scalar = curves.curve.scalar;
    if (!curves.max.CoversCurve() || (out.random && !curves.min.CoversCurve()))
        return false;
    BuildSegmentLanes(out.max, curves.max);
    if (out.random)
        BuildSegmentLanes(out.min, curves.min);
    return true;
}
