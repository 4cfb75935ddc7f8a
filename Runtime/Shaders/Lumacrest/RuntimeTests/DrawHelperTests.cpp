/*
 * Tests the mesh drawing helpers and the helpers that pass fixed-function state to the device.
 * Fake meshes hand out vertex buffers that note each draw, and one of them also reads the device's
 * matrices while the draw is running. The state helpers are run twice, first on a device that
 * takes resolved values and then on a recording one, which is given property IDs and the sheet.
 * Device and draw services are process-wide, so each test installs its own device and the services
 * are reset after use.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Graphics/DrawUtilServices.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Shaders/Lumacrest/ParserValue.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/RuntimeTests/ShaderTestDevice.h"

namespace
{
using namespace Lumacrest;

// Keeps each draw's first index byte and index count.
class CountingVBO : public VBO
{
public:
    void UpdateVertexData(const VertexBufferData&) override {}
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const ShaderChannelBindings&, uint32_t firstIndexByte, uint32_t indexCount, GfxPrimitiveType,
                 uint32_t, uint32_t) override
    {
        draws.push_back({firstIndexByte, indexCount});
    }
    // Not noted in draws, so a helper that took this route would fail the size checks.
    void DrawCustomIndexed(const ShaderChannelBindings&, const uint16_t*, uint32_t, GfxPrimitiveType, uint32_t,
                           uint32_t, uint32_t) override
    {
    }
    bool MapVertexStream(VertexStreamData&, unsigned) override { return false; }
    void UnmapVertexStream(unsigned) override {}
    bool IsVertexBufferLost() const override { return false; }
    int GetRuntimeMemorySize() const override { return 0; }

    std::vector<std::pair<uint32_t, uint32_t>> draws;
};

// A mesh of three submeshes with 6 indices each. Submesh i starts at byte i * 12, so the first
// byte of a recorded draw (0, 12 or 24) tells which submesh was drawn.
class ThreeSubmeshMesh : public DrawableMesh
{
public:
    ThreeSubmeshMesh()
    {
        for (uint32_t i = 0; i < 3; ++i)
        {
            submeshes[i].firstByte = i * 12;
            submeshes[i].indexCount = 6;
        }
    }
    uint32_t GetSubMeshCount() const override { return 3; }
    const DrawSubMesh& GetSubMesh(uint32_t index) const override { return submeshes[index]; }
    // Remembers the channel mask it was asked for and can play a mesh without a buffer. The buffer
    // stays owned by the mesh.
    VBO* GetOrCreateVBO(uint32_t channels) override
    {
        requested = channels;
        return hasVBO ? &vbo : nullptr;
    }

    DrawSubMesh submeshes[3];
    CountingVBO vbo;
    bool hasVBO = true;
    uint32_t requested = 0;
};

// Element 12 is the x translation, so reading that one float back tells which matrix is set.
Matrix4x4f Translation(float x)
{
    Matrix4x4f m;
    m.SetIdentity();
    m.m_Data[12] = x;
    return m;
}

TEST(DrawUtil, SubmeshIndexIsClampedAndMinusOneDrawsAll)
{
    ScopedShaderTestDevice device;
    ThreeSubmeshMesh mesh;
    ShaderChannelBindings channels;
    channels.Bind(0, 1);
    channels.Bind(3, 5);
    // Index 7 is past the last of three submeshes and is clamped to 2, whose first byte is 2 * 12
    // = 24.
    DrawUtil::DrawMeshRaw(channels, mesh, 7);
    ASSERT_EQ(mesh.vbo.draws.size(), 1u);
    EXPECT_EQ(mesh.vbo.draws[0].first, 24u) << "submesh 2";
    EXPECT_EQ(mesh.requested, channels.GetSourceMap());
    // The count stays at 1, showing that a null buffer ends the draw quietly.
    mesh.hasVBO = false;
    DrawUtil::DrawMeshRaw(channels, mesh, 0);
    EXPECT_EQ(mesh.vbo.draws.size(), 1u) << "no vertex buffer, nothing drawn";
    mesh.hasVBO = true;

    // World 1, view 2 and object 5 all differ, so a matrix that was not put back would show up by
    // its value.
    const Matrix4x4f world = Translation(1), view = Translation(2);
    device->SetWorldMatrix(world.m_Data);
    device->SetViewMatrix(view.m_Data);
    // Emptied so that the size of 3 below counts this call alone.
    mesh.vbo.draws.clear();
    DrawUtil::DrawMesh(channels, mesh, Translation(5), -1);
    ASSERT_EQ(mesh.vbo.draws.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(mesh.vbo.draws[i].first, i * 12);
    float after[16];
    device->GetWorldMatrix(after);
    EXPECT_FLOAT_EQ(after[12], 1) << "world matrix restored";
    device->GetViewMatrix(after);
    EXPECT_FLOAT_EQ(after[12], 2) << "view matrix restored";
}

// Each draw sees the matrices the helper set; without a camera the view stays.
struct MatrixSeen
{
    // Static, so that both the buffer and the captureless lambdas can write here. The values
    // outlive a test, which is why the vectors are cleared before use.
    static std::vector<float> worldX, viewX;
    static int transformType;
};
std::vector<float> MatrixSeen::worldX, MatrixSeen::viewX;
int MatrixSeen::transformType = -1;

// Reads the matrices inside the draw, because the helper puts the old ones back before it returns
// and a later look would miss them. It asks the current device, so one must be installed.
class WatchingVBO : public CountingVBO
{
public:
    void DrawVBO(const ShaderChannelBindings& c, uint32_t first, uint32_t count, GfxPrimitiveType t, uint32_t v,
                 uint32_t n) override
    {
        float m[16];
        GetGfxDevice().GetWorldMatrix(m);
        MatrixSeen::worldX.push_back(m[12]);
        GetGfxDevice().GetViewMatrix(m);
        MatrixSeen::viewX.push_back(m[12]);
        CountingVBO::DrawVBO(c, first, count, t, v, n);
    }
};

TEST(DrawUtil, CameraViewAndObjectMatrixDuringTheDraw)
{
    ScopedShaderTestDevice device;
    struct WatchedMesh : ThreeSubmeshMesh
    {
        WatchingVBO watching;
        // Ignores the mask and the base class's switch, so each draw goes to the watching buffer.
        VBO* GetOrCreateVBO(uint32_t) override { return &watching; }
    } mesh;
    ShaderChannelBindings channels;
    const Matrix4x4f view = Translation(2);
    device->SetViewMatrix(view.m_Data);
    MatrixSeen::worldX.clear();
    MatrixSeen::viewX.clear();
    // The quaternion (0, 0, 0, 1) is no rotation, which leaves a plain translation by 4 as the
    // object matrix.
    DrawUtil::DrawMesh(channels, mesh, Vector3f(4, 0, 0), Quaternionf(0, 0, 0, 1), 0);
    ASSERT_EQ(MatrixSeen::worldX.size(), 1u);
    EXPECT_FLOAT_EQ(MatrixSeen::worldX[0], 4);
    EXPECT_FLOAT_EQ(MatrixSeen::viewX[0], 2) << "no camera: the view is left as it is";

    DrawUtilServices services;
    // The hook has to set the world matrix itself; it also notes the transform type that the
    // helper passes.
    services.setupObjectMatrix = [](const Matrix4x4f& m, int type) {
        MatrixSeen::transformType = type;
        GetGfxDevice().SetWorldMatrix(m.m_Data);
    };
    // Returns true along with a view of 9, which must be in force during the draw, while the
    // device's own view of 2 is back afterwards.
    services.getCurrentCameraWorldToCamera = [](Matrix4x4f& out) {
        out = Translation(9);
        return true;
    };
    SetDrawUtilServices(services);
    DrawUtil::DrawMesh(channels, mesh, Translation(6), 1);
    // Reset straight after the draw, so that the hooks don't stay installed for later tests.
    SetDrawUtilServices(DrawUtilServices{nullptr, nullptr});
    EXPECT_EQ(MatrixSeen::transformType, 1);
    EXPECT_FLOAT_EQ(MatrixSeen::viewX.back(), 9) << "the camera's world-to-camera matrix";
    EXPECT_FLOAT_EQ(MatrixSeen::worldX.back(), 6);
    float after[16];
    device->GetViewMatrix(after);
    EXPECT_FLOAT_EQ(after[12], 2);
}

// A colour or value can be a literal or a reference to a property. The first half checks that
// references are looked up in the sheet; the second checks that a recording device gets the
// reference itself.
TEST(GraphicsHelper, ResolvesValuesOrHandsARecordingDeviceTheSheet)
{
    ScopedShaderTestDevice device;
    PropertySheet* sheet = new PropertySheet();
    ShaderPropertyName tint, shine;
    tint.Init("_Tint");
    shine.Init("_Shininess");
    sheet->SetVector(tint.index, 0.1f, 0.2f, 0.3f, 0.4f);
    sheet->SetFloat(shine.index, 0.7f);
    const ParserColor byProperty = ParserColor::Reference(tint.index);
    // Red as literals, with green then replaced by a reference to the 0.7 float, so it resolves to
    // (1, 0.7, 0, 1).
    ParserColor mixed = ParserColor::Literal(1, 0, 0, 1);
    mixed.g = ParserValue::Reference(shine.index);
    GraphicsHelper::SetColor(byProperty, sheet);
    EXPECT_FLOAT_EQ(device->color[2], 0.3f);
    GraphicsHelper::SetColor(mixed, sheet);
    EXPECT_FLOAT_EQ(device->color[1], 0.7f) << "a component that names a float property";
    // The second colour ends up as diffuse, so its fourth component is the tint's 0.4.
    GraphicsHelper::SetMaterial(mixed, byProperty, mixed, mixed, ParserValue::Reference(shine.index), sheet);
    EXPECT_FLOAT_EQ(device->diffuse[3], 0.4f);
    EXPECT_FLOAT_EQ(device->shininess, 0.7f);
    GraphicsHelper::EnableFog(3, ParserValue::Literal(1), ParserValue::Literal(9), ParserValue::Reference(shine.index),
                              byProperty, sheet);
    EXPECT_EQ(device->fog.mode, 3);
    EXPECT_FLOAT_EQ(device->fog.end, 9);
    EXPECT_FLOAT_EQ(device->fog.density, 0.7f);
    EXPECT_FLOAT_EQ(device->fog.color[0], 0.1f);
    GraphicsHelper::SetBlendState(nullptr, ParserValue::Reference(shine.index), sheet);
    EXPECT_FLOAT_EQ(device->alphaRef, 0.7f);

    device->SetRecording(true);
    // Emptied so that the comparison below sees just the calls made while recording, in their
    // order.
    device->calls.clear();
    GraphicsHelper::SetBlendState(nullptr, ParserValue::Reference(shine.index), sheet);
    // The property's ID arrives, not 0.7, so the value can still be looked up later from the sheet
    // passed with it.
    EXPECT_EQ(device->recordedAlphaRefID, shine.index);
    EXPECT_EQ(device->recordedSheet, sheet);
    GraphicsHelper::SetColor(byProperty, sheet);
    GraphicsHelper::SetMaterial(mixed, byProperty, mixed, mixed, ParserValue::Literal(0), sheet);
    GraphicsHelper::EnableFog(1, ParserValue::Literal(1), ParserValue::Literal(9), ParserValue::Literal(0), mixed, sheet);
    const std::vector<std::string> expected = {"RecordSetBlendState", "RecordSetColor", "RecordSetMaterial",
                                               "RecordEnableFog 1"};
    EXPECT_EQ(device->calls, expected);
    device->SetRecording(false);
    sheet->Release();
}
} // namespace
