#pragma once
// Baked lighting at points in space as nine RGB spherical-harmonics coefficients per probe. A
// dynamic object is lit by locating its probe position in the tetrahedral mesh over the probes
// (or, outside it, in a hull cell that pushes a boundary triangle out to infinity) and blending
// the cell's probes with barycentric weights.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3.h"

enum
{
    kLightProbeCoefficientCount = 27
};

// indices[3] < 0 marks a hull cell: -1 cubic, any other negative value quadratic. neighbors[i] is
// the cell across the face opposite vertex i. For an inner cell the 3 x 3 part of matrix (column
// major, three floats per column) maps a point relative to vertex 3 to the first three weights; a
// hull cell keeps the coefficients of its polynomial in t there.
struct LightProbeTetrahedron
{
    int32_t indices[4];
    int32_t neighbors[4];
    float matrix[12];
};

struct LightProbeData
{
    const Vector3f* positions = nullptr;
    const LightProbeTetrahedron* tetrahedra = nullptr;
    int32_t tetrahedronCount = 0;
    // Per probe, the direction a boundary vertex moves when its hull triangle is pushed out.
    const Vector3f* hullRays = nullptr;
};

class LightProbes
{
public:
    LightProbes();

    dynamic_array<Vector3f>& GetPositions() { return m_Positions; }
    dynamic_array<LightProbeTetrahedron>& GetTetrahedra() { return m_Tetrahedra; }
    dynamic_array<Vector3f>& GetHullRays() { return m_HullRays; }
    // kLightProbeCoefficientCount floats per probe, coefficient-major (c0.rgb, c1.rgb, ...).
    dynamic_array<float>& GetCoefficients() { return m_Coefficients; }
    int GetTetrahedronCount() const { return (int)m_Tetrahedra.size(); }
    LightProbeData GetData() const;

    // Clears out; with no cell found it stays clear. rememberedIndex (the renderer's last cell, or
    // null) seeds the walk when tetIndex is out of range, and receives the cell that was found.
    static int GetInterpolatedProbe(const LightProbes& probes, const Vector3f& position, int32_t* rememberedIndex,
                                    float out[kLightProbeCoefficientCount], int& tetIndex, float weights[4], float& t);
    // Walks from tetIndex towards the cell holding position, at most one step per cell.
    static void FindTetrahedron(const LightProbeData& data, const Vector3f& position, int& tetIndex, float weights[4],
                                float& t, int& steps);
    static void GetBarycentricCoordinates(const Vector3f* positions, const Vector3f* hullRays, const Vector3f& position,
                                          const LightProbeTetrahedron& cell, float weights[4], float& t);
    // Adds weight x coefficients of the cell's probes (three of a hull cell) to out.
    static void InterpolateCoefficients(const float* coefficients, const LightProbeTetrahedron& cell,
                                        const float weights[4], float out[kLightProbeCoefficientCount]);

private:
    dynamic_array<Vector3f> m_Positions;
    dynamic_array<LightProbeTetrahedron> m_Tetrahedra;
    dynamic_array<Vector3f> m_HullRays;
    dynamic_array<float> m_Coefficients;
};

// The probe set of the scene's lightmap settings. No light-probe asset class is among the
// classes this engine reads, so there is never one and objects receive no probe lighting.
const LightProbes* GetLightProbes();
