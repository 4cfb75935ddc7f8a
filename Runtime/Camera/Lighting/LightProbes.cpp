/*
 * Finds the probe cell around a point by walking the tetrahedral mesh, then blends the
 * spherical-harmonics coefficients of that cell's probes. GetInterpolatedProbe picks the starting
 * cell, FindTetrahedron steps from cell to neighbour using the signs of the weights
 * GetBarycentricCoordinates gives it, and InterpolateCoefficients applies the final weights.
 * Outside the mesh the same walk runs through hull cells, where a cubic or quadratic gives the
 * distance t by which a boundary triangle has to be pushed out to reach the point. The mesh arrays
 * must be consistent with one another, since probe indices are used without a range check.
 */
#include "Runtime/Camera/Lighting/LightProbes.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Memory/MemoryLabels.h"

LightProbes::LightProbes()
    : m_Positions(kMemRenderer), m_Tetrahedra(kMemRenderer), m_HullRays(kMemRenderer), m_Coefficients(kMemRenderer)
{
}

// The result points into this object's arrays and owns nothing, so it must not outlive them or be
// kept across a resize.
LightProbeData LightProbes::GetData() const
{
    LightProbeData data;
    data.positions = m_Positions.data();
    data.tetrahedra = m_Tetrahedra.data();
    data.tetrahedronCount = (int32_t)m_Tetrahedra.size();
    data.hullRays = m_HullRays.data();
    return data;
}

// A remembered cell from an earlier call usually makes the walk short, because an object that
// moved a little is still in or near that cell. t is written only when a hull cell was tested, so
// it means nothing for a point reached through inner cells alone.
int LightProbes::GetInterpolatedProbe(const LightProbes& probes, const Vector3f& position, int32_t* rememberedIndex,
                                      float out[kLightProbeCoefficientCount], int& tetIndex, float weights[4], float& t)
{
    std::memset(out, 0, sizeof(float) * kLightProbeCoefficientCount);
    const int count = probes.GetTetrahedronCount();
    if (count == 0)
    {
        tetIndex = -1;
        for (int i = 0; i < 4; ++i)
            weights[i] = 0.0f;
        return tetIndex;
    }
    // A caller's valid tetIndex wins over the remembered one. The remembered value may itself be
    // out of date, and FindTetrahedron replaces an out-of-range start with cell 0.
    if ((tetIndex < 0 || tetIndex >= count) && rememberedIndex)
        tetIndex = *rememberedIndex;
    int steps = 0;
    const LightProbeData data = probes.GetData();
    FindTetrahedron(data, position, tetIndex, weights, t, steps);
    // A walk that left the mesh ends with a negative index: out stays zero and the remembered cell
    // keeps its last good value.
    if (tetIndex >= 0 && tetIndex < count)
    {
        if (rememberedIndex)
            *rememberedIndex = tetIndex;
        InterpolateCoefficients(probes.m_Coefficients.data(), data.tetrahedra[tetIndex], weights, out);
    }
    return tetIndex;
}

void LightProbes::FindTetrahedron(const LightProbeData& data, const Vector3f& position, int& tetIndex,
                                  float weights[4], float& t, int& steps)
{
    const int count = data.tetrahedronCount;
    if (tetIndex < 0 || tetIndex >= count)
        tetIndex = 0;
    steps = 0;
    int previous = -1, beforePrevious = -1;
    while (steps < count)
    {
        // A negative weight means the point lies beyond the face opposite that vertex, so the walk
        // crosses the face with the smallest weight. Weights (0.5, -0.2, 0.4, 0.3) lead to
        // neighbors[1].
        const LightProbeTetrahedron& cell = data.tetrahedra[tetIndex];
        GetBarycentricCoordinates(data.positions, data.hullRays, position, cell, weights, t);
        if (weights[0] >= 0.0f && weights[1] >= 0.0f && weights[2] >= 0.0f && weights[3] >= 0.0f)
            break;
        // Two cells that each send the walk to the other: the point sits on their shared face
        // within rounding, and either answer is as good.
        if (tetIndex == beforePrevious)
            break;
        int across;
        if (weights[0] < weights[1] && weights[0] < weights[2] && weights[0] < weights[3])
            across = 0;
        else if (weights[1] < weights[2] && weights[1] < weights[3])
            across = 1;
        else if (weights[2] < weights[3])
            across = 2;
        else
            across = 3;
        // The last two cells are kept to detect a walk A, B, A: on the second visit to A,
        // beforePrevious is A again. The test comes after the weights are computed, so they belong
        // to the cell that is returned.
        beforePrevious = previous;
        previous = tetIndex;
        tetIndex = cell.neighbors[across];
        ++steps;
        // A face on the mesh boundary without a hull cell behind it: nowhere left to walk.
        if (tetIndex < 0 || tetIndex >= count)
            break;
    }
}

namespace
{
double CubeRoot(double value)
{
    return value >= 0.0 ? std::cbrt(value) : -std::cbrt(-value);
}

// The real root of t^3 + alpha t^2 + beta t + gamma by the closed form.
double SolveCubic(double alpha, double beta, double gamma)
{
    // Substituting t = s - a removes the squared term and leaves s^3 + 3ps + 2q = 0; the sign of d
    // then tells the one-root case from the three-root case.
    const double a = alpha / 3.0;
    const double p = beta / 3.0 - a * a;
    const double q = a * a * a - a * beta / 2.0 + gamma / 2.0;
    const double d = p * p * p + q * q;
    if (d >= 0.0)
    {
        const double s = std::sqrt(d) - q;
        const double u = CubeRoot(s);
        // u is 0 only when p and q are: the triple root at -a.
        if (u == 0.0)
            return -a;
        return u - p / u - a;
    }
    // A negative d means three real roots, and p is negative too, so both roots taken here are
    // real. phi / 3 is at most 60 degrees, which selects the largest root. For t^3 - 6t^2 + 11t -
    // 6, a is -2, p is -1/3 and q is 0, giving 1 + 2 = 3 out of the roots 1, 2 and 3.
    const double r = std::sqrt(-p * p * p);
    const double phi = std::acos(-q / r);
    const double cr = std::cbrt(r);
    return (cr - p / cr) * std::cos(phi / 3.0) - a;
}

// Nearly zero leading coefficients drop to the linear case, avoiding a division by almost nothing.
// With no real root the result is 0, which leaves the boundary triangle where it is.
double SolveQuadratic(double alpha, double beta, double gamma)
{
    if (std::fabs(alpha) >= 0.00001)
    {
        const double discriminant = beta * beta - 4.0 * alpha * gamma;
        if (discriminant < 0.0)
            return 0.0;
        return (std::sqrt(discriminant) - beta) * 0.5 / alpha;
    }
    if (std::fabs(beta) > 0.00001)
        return -gamma / beta;
    return 0.0;
}
} // namespace

void LightProbes::GetBarycentricCoordinates(const Vector3f* positions, const Vector3f* hullRays,
                                            const Vector3f& position, const LightProbeTetrahedron& cell,
                                            float weights[4], float& t)
{
    const float* m = cell.matrix;
    if (cell.indices[3] >= 0)
    {
        // Taking the point relative to vertex 3 lets a 3 x 3 matrix do the work; the fourth weight
        // follows because the four sum to 1.
        const Vector3f r = position - positions[cell.indices[3]];
        weights[0] = m[0] * r.x + m[3] * r.y + m[6] * r.z;
        weights[1] = m[1] * r.x + m[4] * r.y + m[7] * r.z;
        weights[2] = m[2] * r.x + m[5] * r.y + m[8] * r.z;
        weights[3] = 1.0f - weights[0] - weights[1] - weights[2];
        return;
    }

    const Vector3f& p0 = positions[cell.indices[0]];
    const Vector3f& p1 = positions[cell.indices[1]];
    const Vector3f& p2 = positions[cell.indices[2]];
    // The sign tells on which side of the boundary triangle the point lies; the size is scaled by
    // twice the triangle's area, so it is not a plain distance.
    const float d = Dot(Cross(p1 - p0, p2 - p0), position - p0);
    t = d;
    if (d < 0.0f)
    {
        // The point is on the inner side. A lone negative fourth weight makes FindTetrahedron step
        // to neighbors[3], the cell behind the boundary triangle.
        weights[0] = weights[1] = weights[2] = 0.0f;
        weights[3] = -1.0f;
        return;
    }
    const double x = position.x, y = position.y, z = position.z;
    // The polynomial's coefficients vary linearly with the position, so the matrix holds three
    // floats per axis plus a constant column.
    const double alpha = m[0] * x + m[3] * y + m[6] * z + m[9];
    const double beta = m[1] * x + m[4] * y + m[7] * z + m[10];
    const double gamma = m[2] * x + m[5] * y + m[8] * z + m[11];
    t = (float)(cell.indices[3] == -1 ? SolveCubic(alpha, beta, gamma) : SolveQuadratic(alpha, beta, gamma));

    // At the solved t the moved triangle's plane contains the point, so what remains is a
    // two-dimensional barycentric problem.
    const Vector3f q0 = p0 + t * hullRays[cell.indices[0]];
    const Vector3f q1 = p1 + t * hullRays[cell.indices[1]];
    const Vector3f q2 = p2 + t * hullRays[cell.indices[2]];
    const Vector3f normal = Cross(q1 - q0, q2 - q0);
    // Project onto the plane of the two axes the moved triangle is least edge-on to.
    int dropped = 0;
    if (std::fabs(normal.y) > std::fabs(normal[dropped]))
        dropped = 1;
    if (std::fabs(normal.z) > std::fabs(normal[dropped]))
        dropped = 2;
    // Taking the axes in cyclic order gives area the same sign as normal[dropped], so the
    // quotients are positive inside the triangle whichever way it faces.
    const int u = (dropped + 1) % 3, v = (dropped + 2) % 3;
    auto area = [&](const Vector3f& a, const Vector3f& b, const Vector3f& c) {
        return (b[u] - a[u]) * (c[v] - a[v]) - (b[v] - a[v]) * (c[u] - a[u]);
    };
    const float denominator = normal[dropped];
    // A triangle that collapsed to no area gives weights 0, 0 and 1 instead of dividing by zero.
    weights[0] = denominator != 0.0f ? area(position, q1, q2) / denominator : 0.0f;
    weights[1] = denominator != 0.0f ? area(q0, position, q2) / denominator : 0.0f;
    weights[2] = 1.0f - weights[0] - weights[1];
    weights[3] = 0.0f;
}

void LightProbes::InterpolateCoefficients(const float* coefficients, const LightProbeTetrahedron& cell,
                                          const float weights[4], float out[kLightProbeCoefficientCount])
{
    // A hull cell's fourth index is a negative marker, not a probe, and must not be used to
    // address the coefficients.
    const int probeCount = cell.indices[3] >= 0 ? 4 : 3;
    for (int i = 0; i < probeCount; ++i)
    {
        const float* source = coefficients + (size_t)cell.indices[i] * kLightProbeCoefficientCount;
        for (int k = 0; k < kLightProbeCoefficientCount; ++k)
            out[k] += weights[i] * source[k];
    }
}

// Callers have to accept null; SelectForwardLights checks the pointer before using it.
const LightProbes* GetLightProbes()
{
    return nullptr;
}
