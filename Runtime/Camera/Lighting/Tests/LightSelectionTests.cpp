// Per-object light selection on hand-built active-light lists: the importance bonuses, the roles
// each light gets, the cross-fades worked by hand, and the SH added per light against the real
// spherical-harmonics basis evaluated here in double.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Camera/Lighting/LightProbes.h"
#include "Runtime/Camera/Lighting/LightSelection.h"
#include "Runtime/Camera/Lighting/Tests/LightTestSupport.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"

namespace
{
using LightTesting::AxisAngle;

struct LightSetup
{
    int type;
    float intensity;
    int renderMode;
};

class LightSelection : public LightTesting::LightWorld
{
protected:
    // Point lights sit at the object's centre (attenuation 1): a white light's importance is its
    // intensity plus the render-mode bonus.
    void Build(const std::vector<LightSetup>& setups, bool hasMainLight)
    {
        active.lights.clear();
        indices.clear();
        for (const LightSetup& s : setups)
        {
            Light& light = MakeLight(s.type, Vector3f(0, 0, 0));
            light.SetIntensity(s.intensity);
            light.SetRenderMode(s.renderMode);
            ActiveLight a;
            a.light = &light;
            a.type = s.type;
            a.renderMode = s.renderMode;
            a.cullingMask = 0xFFFFFFFFu;
            a.isVisibleOnScreen = true;
            a.fade = 1.0f;
            active.lights.push_back(a);
            indices.push_back((int32_t)indices.size());
        }
        active.hasMainLight = hasMainLight;
        object.worldBounds = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        object.localBounds = object.worldBounds;
        object.layerMask = 1;
    }

    const ForwardLightsBlock& Select(const ForwardLightsOptions& options)
    {
        buffer.clear();
        const size_t offset =
            SelectForwardLights(buffer, indices.data(), (int)indices.size(), active, object, options);
        return *reinterpret_cast<const ForwardLightsBlock*>(buffer.data() + offset);
    }

    // The intensities of the block's per-pixel then vertex lights.
    static std::vector<float> Intensities(const ForwardLightsBlock& block, int first, int count)
    {
        std::vector<float> out;
        for (int i = 0; i < count; ++i)
            out.push_back(block.GetLights()[first + i]->light->GetIntensity());
        return out;
    }

    ActiveLights active;
    std::vector<int32_t> indices;
    LightSelectObject object;
    dynamic_array<UInt8> buffer{kMemTempAlloc};
};

// Published real SH basis (with the sign convention of the odd terms), in double.
void RealSH(double x, double y, double z, double out[9])
{
    out[0] = 0.282095;
    out[1] = -0.488603 * y;
    out[2] = 0.488603 * z;
    out[3] = -0.488603 * x;
    out[4] = 1.092548 * x * y;
    out[5] = -1.092548 * y * z;
    out[6] = 0.315392 * (3 * z * z - 1);
    out[7] = -1.092548 * x * z;
    out[8] = 0.546274 * (x * x - y * y);
}
}  // namespace

TEST_F(LightSelection, BonusesOrderTheLights)
{
    Build({{kLightPoint, 2.0f, kLightRenderAuto},
           {kLightPoint, 0.1f, kLightRenderImportant},
           {kLightPoint, 5.0f, kLightRenderNotImportant},
           {kLightPoint, 0.5f, 7},
           {kLightPoint, 0.3f, -4}},
          false);
    dynamic_array<LightImportance> sorted(kMemTempAlloc);
    SortLightsByImportance(sorted, indices.data(), 5, active, Vector3f(0, 0, 0));
    ASSERT_EQ(sorted.size(), 5u);
    EXPECT_EQ(sorted[0].index, 1);
    EXPECT_NEAR(sorted[0].importance, 1000.1f, 1e-3f);
    EXPECT_EQ(sorted[1].index, 0);
    EXPECT_NEAR(sorted[1].importance, 2.0f, 1e-6f);
    // A render mode outside the table counts as automatic.
    EXPECT_EQ(sorted[2].index, 3);
    EXPECT_NEAR(sorted[2].importance, 0.5f, 1e-6f);
    EXPECT_EQ(sorted[3].index, 4);
    EXPECT_NEAR(sorted[3].importance, 0.3f, 1e-6f);
    EXPECT_EQ(sorted[4].index, 2);
    EXPECT_NEAR(sorted[4].importance, -995.0f, 1e-3f);

    // Distance and shadows: a point light 5 units away with range 10 has 1/(1 + 25 * 25 / 100);
    // a shadowed directional light counts 16 times.
    Light& far = *active.lights[0].light;
    active.lights[0].light->SetType(kLightPoint);
    SortLightsByImportance(sorted, indices.data(), 1, active, Vector3f(5, 0, 0));
    EXPECT_NEAR(sorted[0].importance, 2.0f / (1.0f + 6.25f), 1e-6f);
    far.SetType(kLightDirectional);
    far.GetShadows().m_Type = 1;
    SortLightsByImportance(sorted, indices.data(), 1, active, Vector3f(5, 0, 0));
    EXPECT_NEAR(sorted[0].importance, 32.0f, 1e-5f);
}

TEST_F(LightSelection, RolesPerCase)
{
    struct Case
    {
        const char* name;
        std::vector<LightSetup> lights;
        bool hasMainLight;
        ForwardLightsOptions options;
        float mainIntensity;  // 0: no main light
        std::vector<float> add;
        std::vector<float> vertex;
    };
    ForwardLightsOptions plain;
    plain.pixelLightCount = 1;
    ForwardLightsOptions noPixel;
    noPixel.pixelLightCount = 0;
    ForwardLightsOptions noAdditive = plain;
    noAdditive.noAdditivePass = true;
    ForwardLightsOptions lightmapped = plain;
    lightmapped.lightmapped = true;
    const Case cases[] = {
        {"main light and one pixel light", {{kLightDirectional, 2.0f, 0}, {kLightPoint, 3.0f, 0}, {kLightPoint, 1.0f, 0}},
         true, plain, 2.0f, {3.0f}, {1.0f}},
        {"pixel light count 0", {{kLightPoint, 3.0f, 0}, {kLightPoint, 1.0f, 1}, {kLightPoint, 2.0f, 0}}, false,
         noPixel, 0.0f, {1.0f}, {3.0f, 2.0f}},
        {"no additive pass", {{kLightPoint, 3.0f, 1}, {kLightPoint, 2.0f, 0}}, false, noAdditive, 0.0f, {},
         {3.0f, 2.0f}},
        {"fifth vertex candidate to the SH",
         {{kLightPoint, 6.0f, 0}, {kLightPoint, 5.0f, 2}, {kLightPoint, 4.0f, 2}, {kLightPoint, 3.0f, 2},
          {kLightPoint, 2.0f, 2}},
         false, noPixel, 0.0f, {}, {6.0f, 5.0f, 4.0f, 3.0f}},
        {"directional never a vertex light", {{kLightDirectional, 3.0f, 2}, {kLightPoint, 1.0f, 0}}, false, noPixel,
         0.0f, {}, {1.0f}},
        // Not the main light (baked into the lightmap), but still per pixel; nothing per vertex.
        {"lightmapped object", {{kLightDirectional, 3.0f, 0}, {kLightPoint, 2.0f, 0}, {kLightPoint, 1.0f, 0}}, false,
         lightmapped, 0.0f, {3.0f}, {}},
    };
    for (const Case& c : cases)
    {
        Build(c.lights, c.hasMainLight);
        const ForwardLightsBlock& block = Select(c.options);
        if (c.mainIntensity == 0.0f)
            EXPECT_EQ(block.mainLight, nullptr) << c.name;
        else
        {
            ASSERT_NE(block.mainLight, nullptr) << c.name;
            EXPECT_EQ(block.mainLight->light->GetIntensity(), c.mainIntensity) << c.name;
        }
        EXPECT_EQ(Intensities(block, 0, block.numAddLights), c.add) << c.name;
        EXPECT_EQ(Intensities(block, block.numAddLights, block.numVertexLights), c.vertex) << c.name;
        EXPECT_EQ(block.lastAddLightBlend, 1.0f) << c.name;
        for (auto& a : active.lights)
            a.light->SetEnabled(false);
    }
}

TEST_F(LightSelection, NoLightsGiveTheAmbientAlone)
{
    Build({}, false);
    ForwardLightsOptions options;
    options.ambient = ColorRGBAf(0.1f, 0.2f, 0.3f, 1.0f);
    const ForwardLightsBlock& block = Select(options);
    const double twoRootPi = 2.0 * std::sqrt(3.14159265358979323846);
    EXPECT_NEAR(block.sh[0][0], 0.1 * twoRootPi, 1e-6);
    EXPECT_NEAR(block.sh[0][1], 0.2 * twoRootPi, 1e-6);
    EXPECT_NEAR(block.sh[0][2], 0.3 * twoRootPi, 1e-6);
    for (int n = 1; n < 9; ++n)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(block.sh[n][c], 0.0f);
    EXPECT_EQ(block.mainLight, nullptr);
    EXPECT_EQ(block.numAddLights, 0);
    EXPECT_EQ(block.numVertexLights, 0);
    EXPECT_EQ(block.lastAddLightBlend, 1.0f);
    EXPECT_EQ(block.lastVertexLightBlend, 1.0f);
    EXPECT_EQ(buffer.size(), sizeof(ForwardLightsBlock));
}

// One cell whose four probes carry the same coefficients: any point inside gets exactly them.
TEST_F(LightSelection, ProbeLightingAddsToTheAmbientAndTakesOverTheBakedMainLight)
{
    LightProbes probes;
    const Vector3f corners[] = {Vector3f(-2, -2, -2), Vector3f(4, -2, -2), Vector3f(-2, 4, -2), Vector3f(-2, -2, 4)};
    for (const Vector3f& p : corners)
    {
        probes.GetPositions().push_back(p);
        probes.GetHullRays().push_back(Vector3f(0, 0, 0));
        for (int k = 0; k < kLightProbeCoefficientCount; ++k)
            probes.GetCoefficients().push_back(0.01f * (k + 1));
    }
    // Weights w = M^-1 (x - p3) with M's columns p0 - p3, p1 - p3 and p2 - p3.
    LightProbeTetrahedron cell = {{0, 1, 2, 3}, {-1, -1, -1, -1}, {}};
    // Columns p0 - p3 = (0,0,-6), p1 - p3 = (6,0,-6), p2 - p3 = (0,6,-6); their inverse by hand.
    const float inverse[3][3] = {{-1.0f / 6, -1.0f / 6, -1.0f / 6}, {1.0f / 6, 0, 0}, {0, 1.0f / 6, 0}};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            cell.matrix[col * 3 + row] = inverse[row][col];
    probes.GetTetrahedra().push_back(cell);

    // A not-important directional light is the main light only through the first-light rule;
    // baked for rendering (1), a probe-lit object takes it from the probes instead.
    Build({{kLightDirectional, 1.0f, kLightRenderNotImportant}}, true);
    active.lights[0].lightmappingForRender = 1;
    int32_t remembered = -1;
    object.useLightProbes = true;
    object.lightProbePosition = Vector3f(0, 0, 0);
    object.lightProbeTetIndex = &remembered;
    ForwardLightsOptions options;
    options.ambient = ColorRGBAf(0.1f, 0.2f, 0.3f, 1.0f);
    options.lightProbes = &probes;
    EXPECT_EQ(Select(options).mainLight, nullptr);
    EXPECT_EQ(remembered, 0);
    object.useLightProbes = false;
    EXPECT_EQ(Select(options).mainLight, &active.lights[0]);
    const double twoRootPi = 2.0 * std::sqrt(3.14159265358979323846);

    // Without a light the block is the ambient plus the probes exactly.
    Build({}, false);
    object.useLightProbes = true;
    object.lightProbePosition = Vector3f(-1, -1, -1);
    object.lightProbeTetIndex = &remembered;
    const ForwardLightsBlock& lit = Select(options);
    for (int n = 0; n < 9; ++n)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(lit.sh[n][c], 0.01 * (n * 3 + c + 1) + (n == 0 ? (c + 1) * 0.1 * twoRootPi : 0.0), 1e-5)
                << n << "," << c;
    // The flag off: no probe lighting.
    object.useLightProbes = false;
    const ForwardLightsBlock& unlit = Select(options);
    EXPECT_EQ(unlit.sh[1][0], 0.0f);
}

TEST_F(LightSelection, CrossFadesWorkedByHand)
{
    // Pixel light count 2: 7 and 6 per pixel (6 fills the last slot, E = 1); 5.5, 4, 3.5 and 2.5
    // per vertex; 1 to the SH. Add blend (6 - 5.5) / (7 - 5.5 + 0.001); the pixel light 6 also
    // becomes the first vertex light, 2.5 drops off; vertex blend from k = 6 - 2 = 4:
    // (3.5 - 2.5) / (4 - 2.5 + 0.001).
    Build({{kLightPoint, 7.0f, 0}, {kLightPoint, 6.0f, 0}, {kLightPoint, 5.5f, 0}, {kLightPoint, 4.0f, 0},
           {kLightPoint, 3.5f, 0}, {kLightPoint, 2.5f, 0}, {kLightPoint, 1.0f, 0}},
          false);
    ForwardLightsOptions options;
    options.pixelLightCount = 2;
    const ForwardLightsBlock& block = Select(options);
    EXPECT_EQ(Intensities(block, 0, block.numAddLights), (std::vector<float>{7.0f, 6.0f}));
    EXPECT_EQ(Intensities(block, 2, block.numVertexLights), (std::vector<float>{6.0f, 5.5f, 4.0f, 3.5f}));
    EXPECT_NEAR(block.lastAddLightBlend, 0.5 / 1.501, 1e-5);
    EXPECT_NEAR(block.lastVertexLightBlend, 1.0 / 1.501, 1e-5);

    // An important light next to automatic ones: the difference reaches 1000, no cross-fade.
    for (auto& a : active.lights)
        a.light->SetEnabled(false);
    Build({{kLightPoint, 1.0f, 1}, {kLightPoint, 3.0f, 0}, {kLightPoint, 1.0f, 0}}, false);
    const ForwardLightsBlock& important = Select(options);
    EXPECT_EQ(important.numAddLights, 2);
    EXPECT_EQ(important.lastAddLightBlend, 1.0f);
}

TEST_F(LightSelection, VertexLitListsTheMostImportantEight)
{
    std::vector<LightSetup> setups;
    for (int i = 0; i < 10; ++i)
        setups.push_back({kLightPoint, float(i + 1), 0});
    Build(setups, false);
    buffer.clear();
    const size_t offset = SelectVertexLitLights(buffer, indices.data(), 10, active, object);
    const auto& record = *reinterpret_cast<const VertexLitLights*>(buffer.data() + offset);
    ASSERT_EQ(record.count, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(record.GetLights()[i]->light->GetIntensity(), float(10 - i));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(record.GetLights()) % alignof(void*), 0u);
}

TEST_F(LightSelection, AddLightToSHMatchesTheRealBasis)
{
    // Directional light turned so that it points along -d: the direction towards it is d.
    Build({{kLightDirectional, 1.5f, 0}, {kLightPoint, 2.0f, 0}}, false);
    Light& dir = *active.lights[0].light;

    {
        Corva::GameObject* go = dir.GetGameObject();
        Transform* t = go->GetTransform();
        // Forward (0, 0, 1) turned 60 degrees about x: (0, -sin 60, cos 60); towards the light is
        // its negation.
        t->SetLocalRotation(AxisAngle(Vector3f(1, 0, 0), 60.0f));
        dir.OnTransformChanged();
    }
    dir.SetColor(ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f));
    const double s60 = std::sin(60.0 * 3.14159265358979323846 / 180.0), c60 = 0.5;
    const double d[3] = {0.0, s60, -c60};
    float sh[9][3] = {};
    AddLightToSH(object, active.lights[0], sh, 0.5f);
    double Y[9];
    RealSH(d[0], d[1], d[2], Y);
    const double colour[3] = {0.5, 0.25, 1.0};
    for (int n = 0; n < 9; ++n)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(sh[n][c], colour[c] * 1.5 * 2 * 0.5 * 2.956793 * Y[n], 1e-5) << n << " " << c;

    // A point light 3 units up and 4 along x, range 10, object extents 0.5: s^2 = 0.75, distance^2 25,
    // intensity 2 / (1 + 25 * 25 / 100); direction (0.8, 0.6, 0).
    Light& point = *active.lights[1].light;
    point.GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(4, 3, 0));
    point.OnTransformChanged();
    float sh2[9][3] = {};
    AddLightToSH(object, active.lights[1], sh2, 1.0f);
    RealSH(0.8, 0.6, 0.0, Y);
    const double intensity = 2.0 / (1.0 + 6.25);
    for (int n = 0; n < 9; ++n)
        EXPECT_NEAR(sh2[n][0], intensity * 2 * 2.956793 * Y[n], 1e-5) << n;

    // A light whose range is below the object's size is scaled down by range^2 / s^2.
    point.SetRange(0.5f);
    object.scale = 2.0f;  // s^2 = 3
    float sh3[9][3] = {};
    AddLightToSH(object, active.lights[1], sh3, 1.0f);
    const double scaled = 2.0 * (0.25 / 3.0) / (1.0 + 25.0 * 25.0 / 0.25);
    EXPECT_NEAR(sh3[0][0], scaled * 2 * 2.956793 * 0.282095, 1e-7);
}
