// Skinned renderers drawn through the real GL ES device, pixels read back: a skeleton turned by
// quarter turns draws what the reference loop's geometry draws as a plain mesh, a renderer that
// became visible is skinned at its first draw, and on ES 3.0 the transform-feedback path gives
// the CPU path's vertices (buffer read back) while ES 2.0 has no GPU record.

#include <gtest/gtest.h>

#if CORVA_TEST_GLES_API == 3
#include <GLES3/gl3.h>
#endif

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Camera/Renderers/SkinningDeform.h"
#include "Runtime/Camera/Renderers/Tests/SkinnedMeshRendererTestSupport.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/PlayerSettings.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/GfxDevice/VBO.h"
#if CORVA_TEST_GLES_API == 3
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES30/GLES3VBO.h"
#endif

using namespace SkinnedMeshTesting;
using GameObjectTesting::TransformOf;

namespace
{
// Alpha is 1, so a pixel nothing was drawn on reads back as 0, 0, 0, 255.
const float kBlack[4] = {0, 0, 0, 1};
// A quarter turn about z: (x, y) -> (-y, x).
const Quaternionf kQuarterTurn(0, 0, 0.70710678f, 0.70710678f);

// The quads carry just positions and colours, and both the plain and the skinned renderer draw
// with these same bindings, so a pixel difference can come only from the vertices.
ShaderChannelBindings PositionAndColor()
{
    ShaderChannelBindings bindings;
    bindings.Bind(kShaderChannelVertex, 1);
    bindings.Bind(kShaderChannelColor, 2);
    return bindings;
}

// Creates the settings on first use and installs them as the global manager, so later calls find
// the same object. Changes therefore outlast a test unless they are undone.
PlayerSettings& UsePlayerSettings()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (!settings)
    {
        settings = static_cast<PlayerSettings*>(CreateGameManagerFromCode(PlayerSettings::ClassID));
        SetGlobalManager(kPlayerSettingsSlot, settings);
    }
    return *settings;
}

// Objects made through Make are recorded and destroyed after each test. Tests start with GPU
// skinning off and with four blend weights allowed.
class SkinnedMeshRendererGLTest : public GfxDeviceGLTest
{
protected:
    void SetUp() override
    {
        GfxDeviceGLTest::SetUp();
        SkinnedMeshTesting::EnsureEngineInitialized();
        // The random mesh has four influences a vertex, so a lower limit would drop some of them.
        UseQualityBlendWeights(4);
        // The settings object is shared between tests and the last one turns this on, so each test
        // starts by turning it off.
        UsePlayerSettings().gpuSkinning = false;
    }
    void TearDown() override
    {
        // The roots are gathered before anything is destroyed. Destroying a hierarchy also removes
        // its children, so asking a child for its parent during the destruction could touch a dead
        // object.
        std::vector<Corva::GameObject*> roots;
        for (Corva::GameObject* gameObject : objects)
            if (!TransformOf(*gameObject).GetParent())
                roots.push_back(gameObject);
        for (Corva::GameObject* gameObject : roots)
            GameObjectTesting::DestroyHierarchy(*gameObject);
        objects.clear();
        // Comes last, so the scene objects are gone before the base fixture shuts down.
        GfxDeviceGLTest::TearDown();
    }

    // Begins each picture from the same state and a cleared target, so that what an earlier draw
    // left in colour or depth cannot affect the next comparison.
    void StartScene()
    {
        BeginFrame();
        ResetSceneState(*device, width, height);
        device->Clear(kGfxClearAll, kBlack, 1.0f, 0);
    }
    Corva::GameObject& Make(const char* name, const Vector3f& position = Vector3f(0, 0, 0))
    {
        Corva::GameObject& gameObject = MakeBone(name, position);
        // Bones and renderer objects alike are recorded here, which is what lets TearDown find
        // them.
        objects.push_back(&gameObject);
        return gameObject;
    }

    std::vector<Corva::GameObject*> objects;
};

// Two coloured quads in clip space: red on bone 0, green on bone 1. Quad corners and moves are
// multiples of a quarter, so every edge falls on a pixel boundary of the 16 x 16 target.
struct TwoQuads
{
    // Vertices 0 to 3 are the red quad and 4 to 7 the green one; colours, indices and bone weights
    // rely on this order. On 16 pixels, x = -0.5 falls at (-0.5 + 1) / 2 * 16 = 4.
    std::vector<Vector3f> positions = {
        Vector3f(-0.5f, -0.5f, 0), Vector3f(0, -0.5f, 0), Vector3f(0, 0, 0), Vector3f(-0.5f, 0, 0),
        Vector3f(0, 0, 0),         Vector3f(0.5f, 0, 0),  Vector3f(0.5f, 0.5f, 0), Vector3f(0, 0.5f, 0)};
    std::vector<ColorRGBA32> colors = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(255, 0, 0, 255),
                                       ColorRGBA32(255, 0, 0, 255), ColorRGBA32(255, 0, 0, 255),
                                       ColorRGBA32(0, 255, 0, 255), ColorRGBA32(0, 255, 0, 255),
                                       ColorRGBA32(0, 255, 0, 255), ColorRGBA32(0, 255, 0, 255)};
    std::vector<SInt32> indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};

    // Positions are passed in, so the skinned mesh and the reference mesh share colours and
    // indices and differ only in where the vertices are. The array must hold eight positions to
    // match the colours.
    void Fill(Mesh& mesh, const std::vector<Vector3f>& at) const
    {
        mesh.SetVertices(at.data(), UInt32(at.size()));
        mesh.SetColors32(colors.data(), UInt32(colors.size()));
        // The submesh has to exist before indices are assigned to submesh 0.
        mesh.SetSubMeshCount(1);
        mesh.SetIndicesFromScript(indices.data(), UInt32(indices.size()), 0, kTopologyTriangles);
    }
};

Mesh& SkinnedTwoQuads(const TwoQuads& quads)
{
    Mesh& mesh = MeshRendererTesting::NewMesh("two quads");
    quads.Fill(mesh, quads.positions);
    std::vector<BoneInfluence> skin(8);
    // Each vertex follows a single bone with full weight, so no blending takes place and the
    // expected positions can be written down exactly.
    for (size_t v = 0; v < 8; ++v)
        skin[v] = BoneInfluence{{1, 0, 0, 0}, {v < 4 ? 0 : 1, 0, 0, 0}};
    mesh.SetBoneWeights(skin.data(), 8);
    // With identity bind poses, and the renderer's object at the origin, a bone's own transform is
    // what moves the vertices.
    const Matrix4x4f poses[2] = {Matrix4x4f().SetIdentity(), Matrix4x4f().SetIdentity()};
    mesh.SetBindposes(poses, 2);
    return mesh;
}
} // namespace

TEST_F(SkinnedMeshRendererGLTest, AQuarterTurnedSkeletonDrawsTheReferenceLoopsGeometry)
{
    CORVA_DEVICE_TEST_READY();
    const TwoQuads quads;
    Mesh& mesh = SkinnedTwoQuads(quads);
    // Bone 0 turns a quarter and moves by (0, 1); bone 1 moves by (-1, -1).
    Corva::GameObject& bone0 = Make("bone 0", Vector3f(0, 1, 0));
    TransformOf(bone0).SetRotation(kQuarterTurn);
    Corva::GameObject& bone1 = Make("bone 1", Vector3f(-1, -1, 0));
    SkinnedMeshRenderer& renderer = MeshRendererTesting::AddSkinnedRenderer(Make("skinned"), &mesh);
    renderer.SetBones(BoneReferences({&bone0, &bone1}));

    // The reference loop: bone 0 maps (x, y) to (-y, x + 1), bone 1 to (x - 1, y - 1).
    std::vector<Vector3f> expected;
    // Traced for bone 0, (-0.5, -0.5) goes to (0.5, 0.5) and (0, 0) to (0, 1), so the red quad
    // ends up at x 0 to 0.5 and y 0.5 to 1.
    for (size_t v = 0; v < quads.positions.size(); ++v)
    {
        const Vector3f& p = quads.positions[v];
        expected.push_back(v < 4 ? Vector3f(-p.y, p.x + 1, 0) : Vector3f(p.x - 1, p.y - 1, 0));
    }
    Mesh& reference = MeshRendererTesting::NewMesh("reference");
    quads.Fill(reference, expected);
    Corva::GameObject& plainObject = Make("plain");
    MeshRendererTesting::AddFilter(plainObject, &reference);
    MeshRenderer& plain = MeshRendererTesting::AddRenderer(plainObject);

    // The two renderers are drawn in separate frames, each read back before the next clear, so
    // neither picture contains the other.
    StartScene();
    plain.Render(0, PositionAndColor());
    const std::vector<uint8_t> referencePixels = ReadBackBuffer();
    StartScene();
    renderer.Render(0, PositionAndColor());
    const std::vector<uint8_t> skinnedPixels = ReadBackBuffer();
    // Exact equality is possible because the moved edges still fall on pixel boundaries, where
    // rounding in the quarter turn does not change which pixel centres are covered.
    EXPECT_EQ(skinnedPixels, referencePixels);
    // The moved quads: red in the top-right quarter's left half, green in the bottom-left corner.
    EXPECT_EQ(Pixel(width / 2 + 2, height - 3), std::vector<int>({255, 0, 0, 255}));
    EXPECT_EQ(Pixel(1, 1), std::vector<int>({0, 255, 0, 255}));
    // Pixel (6, 6) lies inside the red quad's unmoved place, pixels 4 to 7, so it would be red if
    // the bones had been ignored.
    EXPECT_EQ(Pixel(width / 2 - 2, height / 2 - 2), std::vector<int>({0, 0, 0, 255})) << "nothing left in place";
#if CORVA_TEST_GLES_API == 2
    EXPECT_EQ(renderer.GetGPUSkinningInfo(), nullptr) << "the ES 2.0 device has no GPU skinning";
#else
    // The record exists although the fixture turned GPU skinning off, so its presence alone does
    // not mean that the GPU did the skinning.
    EXPECT_NE(renderer.GetGPUSkinningInfo(), nullptr);
#endif
}

TEST_F(SkinnedMeshRendererGLTest, ARendererThatBecameVisibleIsSkinnedAtItsFirstDraw)
{
    CORVA_DEVICE_TEST_READY();
    const TwoQuads quads;
    Mesh& mesh = SkinnedTwoQuads(quads);
    Corva::GameObject& bone0 = Make("bone 0");
    Corva::GameObject& bone1 = Make("bone 1");
    SkinnedMeshRenderer& renderer = MeshRendererTesting::AddSkinnedRenderer(Make("skinned"), &mesh);
    renderer.SetBones(BoneReferences({&bone0, &bone1}));
    const std::vector<int> red = {255, 0, 0, 255}, black = {0, 0, 0, 255};

    StartScene();
    // The first draw has to skin without a visibility call before it, since no skinned buffer
    // exists yet.
    renderer.Render(0, PositionAndColor());
    EXPECT_EQ(Pixel(width / 2 - 2, height / 2 - 2), red) << "the bind pose";

    // Moving a bone alone changes nothing drawn until the renderer is skinned again.
    TransformOf(bone0).SetPosition(Vector3f(0.5f, -0.5f, 0));
    StartScene();
    renderer.Render(0, PositionAndColor());
    EXPECT_EQ(Pixel(width / 2 - 2, height / 2 - 2), red) << "the buffer from the last skin";

    // Marks the renderer as needing a skin; the work itself waits for the next Render, which then
    // clears the mark.
    renderer.BecameVisible();
    ASSERT_TRUE(renderer.IsSkinNeeded());
    StartScene();
    renderer.Render(0, PositionAndColor());
    EXPECT_FALSE(renderer.IsSkinNeeded());
    EXPECT_EQ(Pixel(width / 2 - 2, height / 2 - 2), black) << "skinned at the draw after becoming visible";
    // Moving by (0.5, -0.5) puts the red quad at x 0 to 0.5 and y -1 to -0.5, which is pixels 8 to
    // 11 across and 0 to 3 up, so (10, 2) is inside it.
    EXPECT_EQ(Pixel(width / 2 + 2, 2), red);
    // Pairs with BecameVisible, so the renderer is not left visible when TearDown destroys it.
    renderer.BecameInvisible();
}

namespace
{
// A random mesh with unit normals and tangents and four influences a vertex.
struct RandomSkin
{
    std::vector<Vector3f> positions, normals;
    std::vector<Vector4f> tangents;
    std::vector<BoneInfluence> skin;
    std::vector<SInt32> indices;
};

RandomSkin MakeRandomSkin(int vertexCount, int boneCount, unsigned seed)
{
    // A fixed seed gives the same mesh on each run of one build, so a failure can be repeated.
    std::mt19937 random(seed);
    // Weights start at 0.05, so four of them sum to at least 0.2 and the division below never
    // meets a zero.
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), weight(0.05f, 1.0f);
    RandomSkin out;
    for (int v = 0; v < vertexCount; ++v)
    {
        out.positions.push_back(Vector3f(unit(random), unit(random), unit(random)));
        // The added 2 keeps z between 1 and 3, so the vector cannot have zero length when it is
        // normalised. The tangent gets the same treatment along x.
        const Vector3f n = Normalize(Vector3f(unit(random), unit(random), unit(random)) + Vector3f(0, 0, 2));
        const Vector3f t = Normalize(Vector3f(unit(random), unit(random), unit(random)) + Vector3f(2, 0, 0));
        out.normals.push_back(n);
        // The sign in w alternates, so both tangent directions are covered and a path that dropped
        // w would fail on half of the vertices.
        out.tangents.push_back(Vector4f(t.x, t.y, t.z, v % 2 ? 1.0f : -1.0f));
        BoneInfluence influence;
        float sum = 0;
        for (int k = 0; k < 4; ++k)
        {
            influence.weight[k] = weight(random);
            sum += influence.weight[k];
            // The same bone may be drawn more than once for a vertex; its weights then simply add
            // up.
            influence.boneIndex[k] = std::uniform_int_distribution<int>(0, boneCount - 1)(random);
        }
        for (float& w : influence.weight)
            w /= sum;
        out.skin.push_back(influence);
    }
    // Triangles share no vertices, and one or two left over at the end would go unused. The 48
    // vertices here give 16 triangles.
    for (int i = 0; i + 2 < vertexCount; i += 3)
        out.indices.insert(out.indices.end(), {i, i + 1, i + 2});
    return out;
}
} // namespace

TEST_F(SkinnedMeshRendererGLTest, ThePerFramePassSkinsOnTheGPUWhereTheDeviceCanAndMatchesTheCPU)
{
    CORVA_DEVICE_TEST_READY();
    const int vertexCount = 48, boneCount = 5;
    const RandomSkin data = MakeRandomSkin(vertexCount, boneCount, 7);
    Mesh& mesh = MeshRendererTesting::NewMesh("random skin");
    mesh.SetVertices(data.positions.data(), vertexCount);
    mesh.SetNormals(data.normals.data(), vertexCount);
    mesh.SetTangents(data.tangents.data(), vertexCount);
    mesh.SetSubMeshCount(1);
    mesh.SetIndicesFromScript(data.indices.data(), UInt32(data.indices.size()), 0, kTopologyTriangles);
    mesh.SetBoneWeights(data.skin.data(), vertexCount);
    std::vector<Matrix4x4f> poses(boneCount);
    for (Matrix4x4f& pose : poses)
        pose.SetIdentity();
    mesh.SetBindposes(poses.data(), boneCount);
    // A channel of blend shapes with its weight at 0 keeps nothing from the GPU.
    AddBlendShapeChannel(mesh, "unused", 3, {Vector3f(5, 0, 0)}, {100});

    // The device's GPU path renormalises normals and tangents; bones sharing one turn keep the
    // blended unit vectors unit, so both paths must agree to rounding.
    std::vector<Corva::GameObject*> bones;
    for (int b = 0; b < boneCount; ++b)
    {
        Corva::GameObject& bone = Make("bone", Vector3f(0.25f * float(b), -0.5f, 0.125f * float(b)));
        TransformOf(bone).SetRotation(Normalize(Quaternionf(0.1f, 0.2f, -0.3f, 0.9f)));
        bones.push_back(&bone);
    }
    SkinnedMeshRenderer& renderer = MeshRendererTesting::AddSkinnedRenderer(Make("skinned"), &mesh);
    renderer.SetBones(BoneReferences(bones));

    // The CPU's vertices, baked without a buffer.
    SkinMeshInfo cpu;
    // Runs while GPU skinning is still off. PrepareSkin fills in the job, DeformSkinnedMesh
    // carries it out, and the result stays in the renderer's own output buffer.
    ASSERT_TRUE(renderer.PrepareSkin(mesh.GetAvailableChannels(), kSkinNoVertexBuffer | kSkinToCPUBuffer, cpu, nullptr));
    DeformSkinnedMesh(cpu);
    cpu.FreeBuffer();
    // Copied out, because the reference must not change when the same renderer is skinned again
    // below.
    const std::vector<UInt8> cpuVertices(renderer.GetCPUOutputBuffer().begin(), renderer.GetCPUOutputBuffer().end());
    // 40 bytes a vertex are 12 for the position, 12 for the normal and 16 for the tangent, so 48
    // vertices take 1920 bytes.
    ASSERT_EQ(cpuVertices.size(), size_t(vertexCount) * 40);

    UsePlayerSettings().gpuSkinning = true;
    // The per-frame pass is meant for visible renderers, so the renderer is made visible before
    // the update.
    renderer.BecameVisible();
    BeginFrame();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1);
    ASSERT_NE(renderer.GetSkinVBO(), nullptr);
#if CORVA_TEST_GLES_API == 3
    GPUSkinningInfo* gpu = renderer.GetGPUSkinningInfo();
    ASSERT_NE(gpu, nullptr);
    // The destination being the renderer's own buffer is the sign that the GPU path ran; the
    // record by itself would not show it.
    EXPECT_EQ(gpu->GetDestVBO(), renderer.GetSkinVBO()) << "skinned on the GPU";
    EXPECT_EQ(gpu->GetBonesPerVertex(), 4);
    EXPECT_NE(renderer.GetSkinVBO()->GetVertexStreamMode(0), kStreamModeDynamic);
    // Waits until the device has finished the issued commands, so the transform feedback output is
    // complete before it is read.
    glFinish();
    const unsigned name = static_cast<GLES3VBO*>(renderer.GetSkinVBO())->StreamBuffer(0)->GetName();
    glBindBuffer(GL_ARRAY_BUFFER, name);
    const void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, 0, GLsizeiptr(cpuVertices.size()), GL_MAP_READ_BIT);
    ASSERT_NE(mapped, nullptr);
    std::vector<float> gpuFloats(cpuVertices.size() / 4);
    // The floats are copied because the mapped pointer is no longer valid after the unmap.
    std::memcpy(gpuFloats.data(), mapped, cpuVertices.size());
    glUnmapBuffer(GL_ARRAY_BUFFER);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const float* cpuFloats = reinterpret_cast<const float*>(cpuVertices.data());
    // The tolerance is 1e-5 for values up to 1 and grows with larger ones, for example 2e-5 at 2,
    // since float rounding grows with size.
    for (size_t i = 0; i < gpuFloats.size(); ++i)
        ASSERT_NEAR(gpuFloats[i], cpuFloats[i], 1e-5f * std::max(1.0f, std::fabs(cpuFloats[i]))) << "float " << i;

    // A weight above 0 sends the renderer back to the CPU with a dynamic buffer.
    renderer.SetBlendShapeWeight(0, 100);
    // The new weight has no effect on the buffer until the renderer is skinned again, hence the
    // second update.
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1);
    EXPECT_EQ(renderer.GetSkinVBO()->GetVertexStreamMode(0), kStreamModeDynamic);
#else
    // The setting is on here too, but without a record the update falls back to the CPU and a
    // dynamic buffer.
    EXPECT_EQ(renderer.GetGPUSkinningInfo(), nullptr);
    EXPECT_EQ(renderer.GetSkinVBO()->GetVertexStreamMode(0), kStreamModeDynamic) << "skinned on the CPU";
#endif
    renderer.BecameInvisible();
}
