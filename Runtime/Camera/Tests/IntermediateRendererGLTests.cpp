// One-frame mesh renderers drawn through the real GL ES device: the submesh they draw, read back
// as pixels, and a renderer whose mesh went away drawing nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Culling/IntermediateRendererList.h"
#include "Runtime/Camera/MeshIntermediateRenderer.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Mesh/Tests/MeshTestSupport.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"

namespace
{
// Draws one-frame renderers over a mesh of two coloured quads and judges the result by the pixels
// of the target. A test clears the target with StartScene, queues a renderer on the fixture's list
// with Add, renders it directly and compares both halves with ExpectHalves. Since submesh 0 covers
// the left half and submesh 1 the right, the colours tell which submesh was drawn. The list owns
// the renderers, and the fixture empties it before the device goes away.
const float kBlack[4] = {0, 0, 0, 1};
const ColorRGBA32 kRed(255, 0, 0, 255);
const ColorRGBA32 kGreen(0, 255, 0, 255);

ShaderChannelBindings PositionAndColor()
{
    ShaderChannelBindings bindings;
    // Colour has to be bound along with position, because the vertex colours are what tells the
    // two submeshes apart.
    bindings.Bind(kShaderChannelVertex, 1);
    bindings.Bind(kShaderChannelColor, 2);
    return bindings;
}

class OneFrameRendererGLTest : public GfxDeviceGLTest
{
protected:
    void SetUp() override
    {
        GfxDeviceGLTest::SetUp();
        MeshTesting::EnsureEngineInitialized();
    }
    void TearDown() override
    {
        // Destroys renderers a test left on the list, as the destroyed-mesh test does, while the
        // device still exists.
        list.Resize(0);
        GfxDeviceGLTest::TearDown();
    }

    // Runs before every draw that is checked. Without the clear, the green left by submesh index 1
    // would still fill the right half when index 5 expects black there.
    void StartScene()
    {
        BeginFrame();
        ResetSceneState(*device, width, height);
        device->Clear(kGfxClearAll, kBlack, 1.0f, 0);
    }

    // Submesh 0 fills the left half of the target in red, submesh 1 the right half in green.
    static Mesh& TwoQuadMesh()
    {
        // The edge at x = 0 has its vertices twice (1 and 2, then 4 and 7), because a vertex holds
        // one colour and the quads must not blend into each other.
        static const float positions[8][3] = {{-1, -1, 0}, {0, -1, 0}, {0, 1, 0}, {-1, 1, 0},
                                              {0, -1, 0},  {1, -1, 0}, {1, 1, 0}, {0, 1, 0}};
        Mesh& mesh = MeshTesting::NewMesh("quads");
        Vector3f points[8];
        for (int i = 0; i < 8; ++i)
            points[i] = Vector3f(positions[i][0], positions[i][1], positions[i][2]);
        mesh.SetVertices(points, 8);
        const ColorRGBA32 colors[8] = {kRed, kRed, kRed, kRed, kGreen, kGreen, kGreen, kGreen};
        mesh.SetColors32(colors, 8);
        // The count is raised first so that submesh 1 exists when its indices are set.
        mesh.SetSubMeshCount(2);
        const SInt32 first[6] = {0, 1, 2, 0, 2, 3};
        const SInt32 second[6] = {4, 5, 6, 4, 6, 7};
        EXPECT_TRUE(mesh.SetIndicesFromScript(first, 6, 0, kTopologyTriangles));
        EXPECT_TRUE(mesh.SetIndicesFromScript(second, 6, 1, kTopologyTriangles));
        return mesh;
    }

    // The reference stays valid until the list is emptied; callers must not delete it.
    MeshIntermediateRenderer& Add(Mesh* mesh, int subMeshIndex)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        return *AddMeshIntermediateRenderer(identity, mesh, PPtr<Corva::Material>(), 0, true, true, subMeshIndex, &list);
    }

    void ExpectHalves(const std::vector<int>& left, const std::vector<int>& right, const std::string& what)
    {
        // Samples lie a few pixels inside the borders and far from the middle seam, so the
        // rounding of quad edges does not matter. Three rows catch a missing triangle, since each
        // quad is made of two.
        for (int y : {1, height / 2, height - 2})
        {
            EXPECT_EQ(Pixel(2, y), left) << what << ", left half, row " << y;
            EXPECT_EQ(Pixel(width - 3, y), right) << what << ", right half, row " << y;
        }
    }

    IntermediateRendererList list;
};

const std::vector<int> kRedPixel = {255, 0, 0, 255};
const std::vector<int> kGreenPixel = {0, 255, 0, 255};
const std::vector<int> kBlackPixel = {0, 0, 0, 255};
} // namespace

TEST_F(OneFrameRendererGLTest, ASubmeshIndexPastTheMeshDrawsTheFirstSubmesh)
{
    CORVA_DEVICE_TEST_READY();
    Mesh& mesh = TwoQuadMesh();
    struct Case
    {
        int requested;
        std::vector<int> left, right;
    };
    // Index 1 exists and fills the right half only. Both 5 and -1 lie outside the two submeshes
    // and give the same picture as 0.
    const Case cases[] = {{1, kBlackPixel, kGreenPixel}, {5, kRedPixel, kBlackPixel}, {-1, kRedPixel, kBlackPixel},
                          {0, kRedPixel, kBlackPixel}};
    for (const Case& c : cases)
    {
        StartScene();
        Add(&mesh, c.requested).Render(0, PositionAndColor());
        ExpectHalves(c.left, c.right, "submesh index " + std::to_string(c.requested));
    }
    // Here the renderers go before their mesh; the next test takes the opposite order.
    list.Resize(0);
    MeshTesting::DestroyMesh(mesh);
}

TEST_F(OneFrameRendererGLTest, ARendererWhoseMeshWasDestroyedDrawsNothing)
{
    CORVA_DEVICE_TEST_READY();
    Mesh& mesh = TwoQuadMesh();
    // The renderer asks for a valid submesh, so the black picture comes from the missing mesh and
    // not from the index. The reference outlives the mesh because the list owns the renderer.
    MeshIntermediateRenderer& renderer = Add(&mesh, 1);
    MeshTesting::DestroyMesh(mesh);
    StartScene();
    renderer.Render(0, PositionAndColor());
    ExpectHalves(kBlackPixel, kBlackPixel, "mesh gone");
}
