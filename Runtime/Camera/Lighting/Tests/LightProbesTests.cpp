// Probe interpolation over hand-built meshes: inner cells whose matrices the test inverts in
// double, the walk between neighbours, and hull cells whose polynomial the test expands from the
// pushed-out triangle, checked by rebuilding the point from the returned weights.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/Lighting/LightProbes.h"

namespace
{
struct V3d
{
    double x, y, z;
};
V3d D(const Vector3f& v) { return {v.x, v.y, v.z}; }
V3d Sub(V3d a, V3d b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3d CrossD(V3d a, V3d b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double DotD(V3d a, V3d b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3d Add(V3d a, V3d b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3d Scale(V3d a, double s) { return {a.x * s, a.y * s, a.z * s}; }

// The inverse of the columns (p0 - p3, p1 - p3, p2 - p3), stored the way the cells keep it.
LightProbeTetrahedron InnerCell(const std::vector<Vector3f>& p, int a, int b, int c, int d)
{
    LightProbeTetrahedron cell = {{a, b, c, d}, {-1, -1, -1, -1}, {}};
    const V3d c0 = Sub(D(p[a]), D(p[d])), c1 = Sub(D(p[b]), D(p[d])), c2 = Sub(D(p[c]), D(p[d]));
    const double det = DotD(c0, CrossD(c1, c2));
    // Rows of the inverse are the cross products of the other two columns over the determinant.
    const V3d rows[3] = {Scale(CrossD(c1, c2), 1 / det), Scale(CrossD(c2, c0), 1 / det), Scale(CrossD(c0, c1), 1 / det)};
    for (int row = 0; row < 3; ++row)
    {
        cell.matrix[0 * 3 + row] = (float)rows[row].x;
        cell.matrix[1 * 3 + row] = (float)rows[row].y;
        cell.matrix[2 * 3 + row] = (float)rows[row].z;
    }
    return cell;
}

// det(q1 - q0, q2 - q0, x - q0) with qi = pi + t ri, expanded in t and written as the affine
// functions of x the cell stores.
LightProbeTetrahedron MakeHullCell(const std::vector<Vector3f>& p, const std::vector<Vector3f>& rays, int kind)
{
    LightProbeTetrahedron cell = {{0, 1, 2, kind}, {-1, -1, -1, -1}, {}};
    const V3d p0 = D(p[0]), a = Sub(D(p[1]), p0), c = Sub(D(p[2]), p0);
    const V3d r0 = D(rays[0]), b = Sub(D(rays[1]), r0), d = Sub(D(rays[2]), r0);
    const V3d bd = CrossD(b, d), adbc = Add(CrossD(a, d), CrossD(b, c)), ac = CrossD(a, c);
    // Coefficient of t^2, t and 1, each (vector . x + constant).
    struct Affine
    {
        V3d v;
        double k;
    };
    Affine t2{bd, -DotD(bd, p0) - DotD(adbc, r0)};
    Affine t1{adbc, -DotD(adbc, p0) - DotD(ac, r0)};
    Affine t0{ac, -DotD(ac, p0)};
    // Cubic cells are kept monic. Quadratic ones are kept with the sign that makes the polynomial
    // negative at t = 0 in front of the face, the sign for which the larger root is the formula's.
    double norm = -1.0;
    if (kind == -1)
        norm = -DotD(bd, r0);
    const Affine terms[3] = {t2, t1, t0};
    for (int i = 0; i < 3; ++i)
    {
        cell.matrix[0 + i] = (float)(terms[i].v.x / norm);
        cell.matrix[3 + i] = (float)(terms[i].v.y / norm);
        cell.matrix[6 + i] = (float)(terms[i].v.z / norm);
        cell.matrix[9 + i] = (float)(terms[i].k / norm);
    }
    return cell;
}

// Coefficient k of probe i is 100 i + k: any blend is recognisable.
void FillCoefficients(LightProbes& probes, int probeCount)
{
    probes.GetCoefficients().clear();
    for (int i = 0; i < probeCount; ++i)
        for (int k = 0; k < kLightProbeCoefficientCount; ++k)
            probes.GetCoefficients().push_back(100.0f * i + k);
}

// Two cells over five probes, sharing the face (1, 2, 3).
class TwoCellMesh : public ::testing::Test
{
protected:
    void SetUp() override
    {
        points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(1, 1, 1)};
        for (const Vector3f& p : points)
        {
            probes.GetPositions().push_back(p);
            probes.GetHullRays().push_back(Vector3f(0, 0, 0));
        }
        LightProbeTetrahedron a = InnerCell(points, 0, 1, 2, 3);
        LightProbeTetrahedron b = InnerCell(points, 1, 2, 3, 4);
        a.neighbors[0] = 1;  // across the face opposite probe 0
        b.neighbors[3] = 0;  // across the face opposite probe 4
        probes.GetTetrahedra().push_back(a);
        probes.GetTetrahedra().push_back(b);
        FillCoefficients(probes, 5);
    }

    std::vector<Vector3f> points;
    LightProbes probes;
};

TEST_F(TwoCellMesh, PointsAtProbesAndInsideCellsBlendTheirProbes)
{
    struct Case
    {
        Vector3f position;
        int start;
        int expectedCell;
        int expectedSteps;
        std::vector<double> probeWeights;  // over the five probes
    };
    const Case cases[] = {
        {Vector3f(0, 0, 0), 0, 0, 0, {1, 0, 0, 0, 0}},
        {Vector3f(0, 0, 1), 0, 0, 0, {0, 0, 0, 1, 0}},
        {Vector3f(1, 1, 1), 0, 1, 1, {0, 0, 0, 0, 1}},
        {Vector3f(0.25f, 0.25f, 0.25f), 1, 0, 1, {0.25, 0.25, 0.25, 0.25, 0}},
        {Vector3f(0.5f, 0.5f, 0.5f), 0, 1, 1, {0, 0.25, 0.25, 0.25, 0.25}},
        {Vector3f(0.1f, 0.2f, 0.3f), 0, 0, 0, {0.4, 0.1, 0.2, 0.3, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "point " << c.position.x << ", " << c.position.y << ", " << c.position.z);
        const LightProbeData data = probes.GetData();
        int cell = c.start, steps = -1;
        float weights[4], t = 0;
        LightProbes::FindTetrahedron(data, c.position, cell, weights, t, steps);
        EXPECT_EQ(cell, c.expectedCell);
        EXPECT_EQ(steps, c.expectedSteps);

        float out[kLightProbeCoefficientCount];
        int index = c.start;
        LightProbes::GetInterpolatedProbe(probes, c.position, nullptr, out, index, weights, t);
        ASSERT_EQ(index, c.expectedCell);
        for (int k = 0; k < kLightProbeCoefficientCount; ++k)
        {
            double expected = 0;
            for (int i = 0; i < 5; ++i)
                expected += c.probeWeights[i] * (100.0 * i + k);
            EXPECT_NEAR(out[k], expected, 1e-3) << "coefficient " << k;
        }
    }
}

TEST_F(TwoCellMesh, TheRememberedCellSeedsTheWalkAndIsUpdated)
{
    int32_t remembered = 1;
    float out[kLightProbeCoefficientCount], weights[4], t = 0;
    int index = -1;
    // Starting from the remembered cell 1 the point in cell 0 is one step away.
    EXPECT_EQ(LightProbes::GetInterpolatedProbe(probes, Vector3f(0.1f, 0.1f, 0.1f), &remembered, out, index, weights, t), 0);
    EXPECT_EQ(remembered, 0);
    // A valid starting index wins over the remembered one.
    index = 1;
    remembered = 0;
    EXPECT_EQ(LightProbes::GetInterpolatedProbe(probes, Vector3f(0.6f, 0.6f, 0.6f), &remembered, out, index, weights, t), 1);
    EXPECT_EQ(remembered, 1);
    // An out-of-range remembered index starts the walk at cell 0.
    remembered = 99;
    index = -1;
    EXPECT_EQ(LightProbes::GetInterpolatedProbe(probes, Vector3f(0.6f, 0.6f, 0.6f), &remembered, out, index, weights, t), 1);
}

TEST_F(TwoCellMesh, APointOutsideTheMeshWithNoHullCellGetsNoLight)
{
    float out[kLightProbeCoefficientCount], weights[4], t = 0;
    int index = 0;
    LightProbes::GetInterpolatedProbe(probes, Vector3f(-5, -5, -5), nullptr, out, index, weights, t);
    EXPECT_TRUE(index < 0 || index >= probes.GetTetrahedronCount());
    for (float value : out)
        EXPECT_EQ(value, 0.0f);
}

TEST(LightProbeSet, AnEmptySetGivesZeroAndIndexMinusOne)
{
    LightProbes probes;
    float out[kLightProbeCoefficientCount], weights[4] = {5, 5, 5, 5}, t = 0;
    for (float& value : out)
        value = 7.0f;
    int index = 3;
    EXPECT_EQ(LightProbes::GetInterpolatedProbe(probes, Vector3f(1, 2, 3), nullptr, out, index, weights, t), -1);
    EXPECT_EQ(index, -1);
    for (float value : out)
        EXPECT_EQ(value, 0.0f);
    for (float w : weights)
        EXPECT_EQ(w, 0.0f);
    EXPECT_EQ(GetLightProbes(), nullptr);
}

// One boundary triangle in z = 0 facing +z, pushed out along its hull rays.
struct HullCase
{
    const char* name;
    int kind;
    std::vector<Vector3f> rays;
};

class HullCell : public ::testing::TestWithParam<HullCase>
{
};

TEST_P(HullCell, PointsInFrontLieOnThePushedTriangleAtTheReturnedWeights)
{
    const HullCase& hc = GetParam();
    const std::vector<Vector3f> points = {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 2, 0)};
    const LightProbeTetrahedron cell = MakeHullCell(points, hc.rays, hc.kind);
    const Vector3f positions[] = {Vector3f(0.5f, 0.5f, 0.5f), Vector3f(0.2f, 0.3f, 2.0f), Vector3f(1.0f, 0.4f, 1.0f),
                                  Vector3f(0.3f, 0.3f, 0.0f)};
    for (const Vector3f& x : positions)
    {
        SCOPED_TRACE(testing::Message() << "point " << x.x << ", " << x.y << ", " << x.z);
        float weights[4], t = -1;
        LightProbes::GetBarycentricCoordinates(points.data(), hc.rays.data(), x, cell, weights, t);
        EXPECT_EQ(weights[3], 0.0f);
        EXPECT_NEAR(weights[0] + weights[1] + weights[2], 1.0, 1e-5);
        V3d rebuilt = {0, 0, 0};
        for (int i = 0; i < 3; ++i)
            rebuilt = Add(rebuilt, Scale(Add(D(points[i]), Scale(D(hc.rays[i]), t)), weights[i]));
        EXPECT_NEAR(rebuilt.x, x.x, 1e-3);
        EXPECT_NEAR(rebuilt.y, x.y, 1e-3);
        EXPECT_NEAR(rebuilt.z, x.z, 1e-3);
    }
}

TEST_P(HullCell, APointBehindTheFaceGetsTheBehindWeightsAndNoLight)
{
    const HullCase& hc = GetParam();
    LightProbes probes;
    const std::vector<Vector3f> points = {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 2, 0)};
    for (int i = 0; i < 3; ++i)
    {
        probes.GetPositions().push_back(points[i]);
        probes.GetHullRays().push_back(hc.rays[i]);
    }
    probes.GetTetrahedra().push_back(MakeHullCell(points, hc.rays, hc.kind));
    FillCoefficients(probes, 3);

    float weights[4], t = 0;
    LightProbes::GetBarycentricCoordinates(points.data(), hc.rays.data(), Vector3f(0.5f, 0.5f, -1), probes.GetTetrahedra()[0],
                                           weights, t);
    EXPECT_EQ(weights[0], 0.0f);
    EXPECT_EQ(weights[1], 0.0f);
    EXPECT_EQ(weights[2], 0.0f);
    EXPECT_EQ(weights[3], -1.0f);

    float out[kLightProbeCoefficientCount];
    int index = 0;
    LightProbes::GetInterpolatedProbe(probes, Vector3f(0.5f, 0.5f, -1), nullptr, out, index, weights, t);
    for (float value : out)
        EXPECT_EQ(value, 0.0f);
    // In front it is lit by the three probes only.
    index = 0;
    LightProbes::GetInterpolatedProbe(probes, Vector3f(0.5f, 0.5f, 0.5f), nullptr, out, index, weights, t);
    ASSERT_EQ(index, 0);
    for (int k = 0; k < kLightProbeCoefficientCount; ++k)
        EXPECT_NEAR(out[k], weights[0] * k + weights[1] * (100.0 + k) + weights[2] * (200.0 + k), 1e-2);
}

// Polynomials whose root the test picks, stored as constants (no dependence on the point): the
// closed forms must give that root back, through each of their branches.
TEST(HullCellPolynomial, TheSolvedTIsTheChosenRoot)
{
    struct Case
    {
        const char* name;
        int kind;
        double alpha, beta, gamma;
        double t;
    };
    const double t0 = 0.7316;
    const Case cases[] = {
        // (t - t0)(t^2 + 1): one real root, the D >= 0 branch.
        {"cubic one real root", -1, -t0, 1.0, -t0, t0},
        // (t - 1)(t - 2)(t - 3): three real roots, the trigonometric branch gives the largest.
        {"cubic three real roots", -1, -6.0, 11.0, -6.0, 3.0},
        // t^3 exactly: the triple root at 0.
        {"cubic triple root", -1, 0.0, 0.0, 0.0, 0.0},
        // 2 (t - t0)(t + 1): the larger root.
        {"quadratic", -2, 2.0, 2.0 * (1.0 - t0), -2.0 * t0, t0},
        // A vanishing t^2 term leaves the linear root.
        {"quadratic small alpha", -2, 1e-6, 3.0, -3.0 * t0, t0},
        // Both small: no root is taken, t = 0.
        {"quadratic small alpha and beta", -2, 1e-6, 1e-6, 5.0, 0.0},
        // A negative discriminant gives 0.
        {"quadratic no real root", -2, 1.0, 0.0, 1.0, 0.0},
    };
    const Vector3f points[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    const Vector3f rays[] = {Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LightProbeTetrahedron cell = {{0, 1, 2, c.kind}, {-1, -1, -1, -1}, {}};
        cell.matrix[9] = (float)c.alpha;
        cell.matrix[10] = (float)c.beta;
        cell.matrix[11] = (float)c.gamma;
        float weights[4], t = -99;
        LightProbes::GetBarycentricCoordinates(points, rays, Vector3f(0.25f, 0.25f, 0.5f), cell, weights, t);
        // The stored floats carry the constants to float precision only.
        EXPECT_NEAR(t, c.t, 1e-6 + 1e-6 * std::fabs(c.t)) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HullCell,
                         ::testing::Values(
                             // Rays spreading out: the pushed triangle grows, a cubic in t.
                             HullCase{"cubic", -1, {Vector3f(-0.5f, -0.5f, 1), Vector3f(0.7f, -0.3f, 1), Vector3f(-0.2f, 0.9f, 1)}},
                             // One fixed vertex: the t^3 term vanishes, a quadratic.
                             HullCase{"quadratic", -2, {Vector3f(0, 0, 0), Vector3f(0.5f, 0, 1), Vector3f(0, 0.5f, 1)}},
                             // Parallel rays: only the linear term is left.
                             HullCase{"linear", -2, {Vector3f(0.05f, 0.05f, 1), Vector3f(0.05f, 0.05f, 1), Vector3f(0.05f, 0.05f, 1)}}),
                         [](const ::testing::TestParamInfo<HullCase>& info) { return std::string(info.param.name); });
} // namespace
