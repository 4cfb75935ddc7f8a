// The drawable parts of the culled casters: one per material whose chosen sub-shader has a
// shadow-caster pass, chosen through the camera's replacement shader when it has one, and the
// box of the casters in view.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Shadows/ShadowCasterCulling.h"
#include "Runtime/Camera/Shadows/ShadowCasterDraw.h"
#include "Runtime/Camera/Shadows/ShadowRenderContext.h"
#include "Runtime/Camera/Shadows/Tests/ShadowTestSupport.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/VertexLightParams.h"
#include "Runtime/Shaders/Lumacrest/ShaderTags.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

using namespace ShadowTesting;

namespace
{
const char* kCasterShader = R"(Shader "Test/Caster" {
    SubShader { Tags { "RenderType"="Opaque" } Pass { Name "BASE" } Pass { Name "CASTER" Tags { "LightMode"="ShadowCaster" } } } })";
const char* kPlainShader = R"(Shader "Test/Plain" { SubShader { Tags { "RenderType"="Opaque" } Pass { Name "BASE" } } })";
const char* kUntaggedCasterShader = R"(Shader "Test/Untagged" {
    SubShader { Pass { Name "CASTER" Tags { "LightMode"="ShadowCaster" } } } })";
const char* kTransparentShader = R"(Shader "Test/Transparent" {
    SubShader { Tags { "RenderType"="Transparent" } Pass { Name "BASE" } } })";
// Sub-shader 0 for opaque objects casts, sub-shader 1 for transparent ones does not (without the
// flag it would take the shader's caster pass found in sub-shader 0).
const char* kReplacementShader = R"(Shader "Test/Replacement" {
    SubShader { Tags { "RenderType"="Opaque" } Pass { Name "CASTER" Tags { "LightMode"="ShadowCaster" } } }
    SubShader { Tags { "RenderType"="Transparent" "ForceNoShadowCasting"="true" } Pass { Name "BASE" } }
    SubShader { Tags { "RenderType"="Cutout" } Pass { Name "CASTER" Tags { "LightMode"="ShadowCaster" } } } })";

class CasterPartCollection : public ShaderTesting::ShaderWorld
{
protected:
    void SetUp() override
    {
        static const bool registered = [] {
            RegisterMaterialClass();
            RegisterLightClass();
            return true;
        }();
        (void)registered;
        ShaderWorld::SetUp();
        QualitySetting quality;
        quality.shadowDistance = 50.0f;
        camera = MakeCamera(Vector3f(0, 0, 0), Quaternionf::identity(), 60.0f, 0.5f, 100.0f);
        SetupShadowCullData(camera, quality, camera.position, ShadowReplacementShader{}, &parameters, data);
        for (const char* text : {kCasterShader, kPlainShader, kUntaggedCasterShader, kTransparentShader})
            materialShaders.push_back(MakeShader(text));
        replacement = MakeShader(kReplacementShader);
        for (Shader* shader : materialShaders)
        {
            ASSERT_TRUE(shader->IsSupported());
            materials.push_back(Corva::Material::CreateMaterial(*shader, 0));
        }
        ASSERT_NE(materialShaders[0]->GetShadowCasterPass(0), nullptr);
        ASSERT_EQ(materialShaders[1]->GetShadowCasterPass(0), nullptr);
        light = static_cast<Light*>(Object::Produce(Light::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        light->ResetToDefaults();
    }
    void TearDown() override
    {
        for (Corva::Material* material : materials)
            DestroySingleObject(material);
        DestroySingleObject(light);
        ShaderWorld::TearDown();
    }

    Corva::Material* caster() { return materials[0]; }
    Corva::Material* plain() { return materials[1]; }
    Corva::Material* untagged() { return materials[2]; }
    Corva::Material* transparent() { return materials[3]; }

    FakeCaster& AddRenderer(const std::vector<Corva::Material*>& slots, const Vector3f& center)
    {
        renderers.push_back(std::make_unique<FakeCaster>());
        FakeCaster& renderer = *renderers.back();
        renderer.materials = slots;
        renderer.subsetOffset = 10;
        SceneNode node;
        node.renderer = &renderer;
        nodes.push_back(node);
        bounds.push_back(AABB(center, Vector3f(1, 1, 1)));
        return renderer;
    }

    // Every node survived the cull, all in the dynamic list.
    void Collect(int lightType)
    {
        parameters.nodeLists[kDynamicSceneNodes].nodes = nodes.data();
        parameters.nodeLists[kDynamicSceneNodes].bounds = bounds.data();
        parameters.nodeLists[kDynamicSceneNodes].count = (int)nodes.size();
        indices.resize(nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i)
            indices[i] = (int)i;
        CullingOutput output;
        output.visible[kDynamicSceneNodes].indices = indices.data();
        output.visible[kDynamicSceneNodes].size = (int)indices.size();
        light->SetType(lightType);
        inView = MinMaxAABB();
        casters.clear();
        parts.clear();
        PrepareShadowCasterArrays(casters, parts);
        CollectShadowCasterParts(*light, data, output, inView, casters, parts);
    }

    ShadowCullCameraInput camera;
    SceneCullingParameters parameters;
    ShadowCullData data;
    std::vector<Shader*> materialShaders;
    Shader* replacement = nullptr;
    std::vector<Corva::Material*> materials;
    Light* light = nullptr;
    std::vector<std::unique_ptr<FakeCaster>> renderers;
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    std::vector<int32_t> indices;
    MinMaxAABB inView;
    ShadowCasters casters{kMemTempAlloc};
    ShadowCasterParts parts{kMemTempAlloc};
};
}  // namespace

TEST_F(CasterPartCollection, OnePartPerMaterialWithACasterPass)
{
    AddRenderer({caster(), plain(), nullptr, untagged()}, Vector3f(0, 0, -10));
    // No material with a caster pass: no caster at all.
    AddRenderer({plain(), transparent()}, Vector3f(10, 0, -20));
    AddRenderer({caster()}, Vector3f(0, 2, -20));
    Collect(kLightDirectional);

    ASSERT_EQ(casters.size(), 2u);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(casters[0].node, &nodes[0]);
    EXPECT_EQ(casters[0].worldAABB, &bounds[0]);
    EXPECT_EQ(casters[0].beginPart, 0);
    EXPECT_EQ(casters[0].endPart, 2);
    EXPECT_EQ(casters[0].cascadeMask, 1u);
    EXPECT_EQ(casters[1].node, &nodes[2]);
    EXPECT_EQ(casters[1].beginPart, 2);
    EXPECT_EQ(casters[1].endPart, 3);
    // Slots 0 and 3 of the first renderer, their subsets and materials' own shaders.
    EXPECT_EQ(parts[0].subsetIndex, 10);
    EXPECT_EQ(parts[0].material, caster());
    EXPECT_EQ(parts[0].shader, materialShaders[0]);
    EXPECT_EQ(parts[0].subShaderIndex, 0);
    EXPECT_EQ(parts[1].subsetIndex, 13);
    EXPECT_EQ(parts[1].material, untagged());
    EXPECT_EQ(parts[2].material, caster());

    // The in-view box holds the two casters, not the renderer without parts (at x 9..11, also
    // in view).
    EXPECT_EQ(inView.m_Min, Vector3f(-1, -1, -21));
    EXPECT_EQ(inView.m_Max, Vector3f(1, 3, -9));
}

TEST_F(CasterPartCollection, InViewBoxOnlyForDirectionalLightsAndCastersInView)
{
    AddRenderer({caster()}, Vector3f(0, 0, -10));
    // Behind the camera.
    AddRenderer({caster()}, Vector3f(0, 0, 20));
    Collect(kLightDirectional);
    EXPECT_EQ(casters.size(), 2u);
    EXPECT_EQ(inView.m_Min, Vector3f(-1, -1, -11));
    EXPECT_EQ(inView.m_Max, Vector3f(1, 1, -9));
    for (int type : {kLightSpot, kLightPoint})
    {
        Collect(type);
        EXPECT_EQ(casters.size(), 2u);
        EXPECT_EQ(inView.m_Min.x, INFINITY) << type;
        EXPECT_EQ(inView.m_Max.x, -INFINITY) << type;
    }
}

// With a replacement shader and a tag, the material shader's value of the tag picks the
// replacement's sub-shader; without the tag, sub-shader 0 serves every material.
TEST_F(CasterPartCollection, ReplacementShaderWithAndWithoutTag)
{
    AddRenderer({caster(), untagged(), transparent(), plain()}, Vector3f(0, 0, -10));
    data.replacementShader = replacement;
    data.replacementTag = Lumacrest::GetShaderTagID("RenderType");
    data.useReplacementTag = true;
    Collect(kLightDirectional);
    // caster and plain are "Opaque": sub-shader 0 casts. untagged has no value: skipped.
    // transparent picks sub-shader 1, which has no caster pass.
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].material, caster());
    EXPECT_EQ(parts[0].shader, replacement);
    EXPECT_EQ(parts[0].subShaderIndex, 0);
    EXPECT_EQ(parts[1].material, plain());
    EXPECT_EQ(parts[1].shader, replacement);
    EXPECT_EQ(parts[1].subsetIndex, 13);

    // A tag value the replacement does not have: nothing.
    data.replacementTag = Lumacrest::GetShaderTagID("Queue");
    Collect(kLightDirectional);
    EXPECT_EQ(parts.size(), 0u);
    EXPECT_EQ(casters.size(), 0u);

    data.useReplacementTag = false;
    Collect(kLightDirectional);
    ASSERT_EQ(parts.size(), 4u);
    for (const ShadowCasterPart& part : parts)
    {
        EXPECT_EQ(part.shader, replacement);
        EXPECT_EQ(part.subShaderIndex, 0);
    }
}

// The draw items of one cascade: only casters whose mask has its bit, one per part, keyed by mesh,
// transform type and the caster's depth in the camera's clip space, in shader-word-then-key order.
TEST_F(CasterPartCollection, DrawItemsOfACascadeInOrder)
{
    FakeCaster& a = AddRenderer({untagged(), caster()}, Vector3f(0, 0, -10));
    a.meshKey = 0x0007;
    a.transformType = 1;
    FakeCaster& b = AddRenderer({caster()}, Vector3f(0, 0, -40));
    b.meshKey = 0x0003;
    b.transformType = 6;  // only its low two bits count: 2
    FakeCaster& c = AddRenderer({caster()}, Vector3f(0, 0, -20));
    c.meshKey = 0x0003;
    c.transformType = 2;
    FakeCaster& d = AddRenderer({caster()}, Vector3f(0, 0, -15));
    d.meshKey = 0x0001;
    Collect(kLightDirectional);
    ASSERT_EQ(casters.size(), 4u);
    casters[0].cascadeMask = 0x3;
    casters[1].cascadeMask = 0x2;
    casters[2].cascadeMask = 0x6;
    casters[3].cascadeMask = 0x1;  // not in cascade 1

    ShadowRenderContext context;
    context.cullData = data;
    dynamic_array<ShadowCasterDrawItem> items(kMemTempAlloc);
    BuildShadowCasterDrawItems(1, casters, parts, context, items);

    // Depth of a point d ahead of the camera (near 0.5, far 100) in clip space: z / w.
    auto depthBits = [](float d) {
        const double n = 0.5, f = 100.0;
        const double ndc = (f + n) / (f - n) - 2.0 * f * n / ((f - n) * d);
        return (uint32_t)(std::min(1.0, std::max(0.0, ndc)) * 16383.0);
    };
    struct Expected
    {
        uint32_t key;
        int caster;
        int part;
    };
    // The caster material's parts as one group: c and b share mesh 3 and type 2, the nearer (c,
    // depth 20) first; then a's caster part (mesh 7). a's untagged part forms the other group, which
    // comes first when its shader word (the material's instance ID) is the lower.
    const uint32_t keyA = (7u << 16) | (1u << 14) | depthBits(10);
    std::vector<Expected> expected = {
        {(3u << 16) | (2u << 14) | depthBits(20), 2, 3},
        {(3u << 16) | (2u << 14) | depthBits(40), 1, 2},
        {keyA, 0, 1},
    };
    const Expected untaggedPart = {keyA, 0, 0};
    if ((uint32_t)untagged()->GetInstanceID() < (uint32_t)caster()->GetInstanceID())
        expected.insert(expected.begin(), untaggedPart);
    else
        expected.push_back(untaggedPart);
    ASSERT_EQ(items.size(), 4u);
    // Parts: a's untagged (0) and caster-material (1) parts, then b (2), c (3) and d (4).
    ASSERT_EQ(parts.size(), 5u);
    ASSERT_EQ(parts[0].material, untagged());
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(items[i].key, expected[i].key) << "item " << i;
        EXPECT_EQ(items[i].casterIndex, expected[i].caster) << "item " << i;
        EXPECT_EQ(items[i].partIndex, expected[i].part) << "item " << i;
        EXPECT_EQ(items[i].shaderWord, (uint32_t)parts[items[i].partIndex].material->GetInstanceID()) << i;
    }
    // The material sheets were built for the draw.
    EXPECT_NE(caster()->GetPropertySheetIfBuilt(), nullptr);
}
