// Meshes drawn through the real GL ES device of the binary: the vertex and index buffers the mesh
// fills are drawn and the pixels read back; edits reach the buffers only when something changed,
// and a mesh that gave its CPU copy up still draws from the device's buffers.
#include <GLES2/gl2.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Mesh/Tests/MeshTestSupport.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/GfxDevice/VBO.h"

#if CORVA_TEST_GLES_API == 3
#include <GLES3/gl3.h>

#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES30/GLES3VBO.h"
#endif

namespace
{
using MeshTesting::DestroyMesh;
using MeshTesting::NewMesh;

const float kBlack[4] = {0, 0, 0, 1};
constexpr UInt32 kPositionAndColor = (1u << kChannelPosition) | (1u << kChannelColor);

// Positions straight into clip space (the scene's transforms are identities) and colours drawn by
// the generated fixed-function program.
ShaderChannelBindings PositionAndColor()
{
    ShaderChannelBindings bindings;
    bindings.Bind(kShaderChannelVertex, 1);
    bindings.Bind(kShaderChannelColor, 2);
    return bindings;
}

class MeshDrawGLTest : public GfxDeviceGLTest
{
public:
    int Width() const { return width; }
    int Height() const { return height; }
    std::vector<int> PixelAt(int x, int y) const { return Pixel(x, y); }

protected:
    void SetUp() override
    {
        GfxDeviceGLTest::SetUp();
        MeshTesting::EnsureEngineInitialized();
    }

    void StartScene()
    {
        BeginFrame();
        ResetSceneState(*device, width, height);
        device->Clear(kGfxClearAll, kBlack, 1.0f, 0);
    }

    // Two quads, the left half of the target and the right half, each its own submesh of two
    // triangles; vertex colours per quad.
    static constexpr float kPositions[8][3] = {{-1, -1, 0}, {0, -1, 0}, {0, 1, 0}, {-1, 1, 0},
                                               {0, -1, 0},  {1, -1, 0}, {1, 1, 0}, {0, 1, 0}};

    static Mesh& TwoQuadMesh(const ColorRGBA32& left, const ColorRGBA32& right)
    {
        Mesh& mesh = NewMesh("quads");
        Vector3f positions[8];
        for (int i = 0; i < 8; ++i)
            positions[i] = Vector3f(kPositions[i][0], kPositions[i][1], kPositions[i][2]);
        mesh.SetVertices(positions, 8);
        SetQuadColors(mesh, left, right);
        mesh.SetSubMeshCount(2);
        const SInt32 first[6] = {0, 1, 2, 0, 2, 3};
        const SInt32 second[6] = {4, 5, 6, 4, 6, 7};
        EXPECT_TRUE(mesh.SetIndicesFromScript(first, 6, 0, kTopologyTriangles));
        EXPECT_TRUE(mesh.SetIndicesFromScript(second, 6, 1, kTopologyTriangles));
        return mesh;
    }

    static void SetQuadColors(Mesh& mesh, const ColorRGBA32& left, const ColorRGBA32& right)
    {
        const ColorRGBA32 colors[8] = {left, left, left, left, right, right, right, right};
        mesh.SetColors32(colors, 8);
    }

    // The submesh drawn from the mesh's buffer.
    static void DrawSubMesh(Mesh& mesh, VBO& vbo, UInt32 submesh)
    {
        const SubMesh& record = mesh.GetSubMesh(submesh);
        vbo.DrawVBO(PositionAndColor(), record.firstByte, record.indexCount, kPrimitiveTriangles, 0, 8);
    }

    void ExpectHalves(const std::vector<int>& left, const std::vector<int>& right, const std::string& what)
    {
        for (int y : {1, height / 2, height - 2})
        {
            EXPECT_EQ(Pixel(2, y), left) << what << ", left half, row " << y;
            EXPECT_EQ(Pixel(width - 3, y), right) << what << ", right half, row " << y;
        }
    }

    // Calls that put data into a GL buffer.
    int BufferUploads() const
    {
        return recorder->Count("glBufferData") + recorder->Count("glBufferSubData") +
               recorder->Count("glMapBufferRange") + recorder->Count("glMapBufferOES");
    }
};

std::vector<int> Rgba(const ColorRGBA32& c)
{
    return {c.r, c.g, c.b, c.a};
}

const ColorRGBA32 kRed(255, 0, 0, 255);
const ColorRGBA32 kGreen(0, 255, 0, 255);
const ColorRGBA32 kBlue(0, 0, 255, 255);
const ColorRGBA32 kOdd(10, 200, 30, 255);
} // namespace

TEST_F(MeshDrawGLTest, SubmeshesDrawFromTheUploadedVertexAndIndexBuffers)
{
    CORVA_DEVICE_TEST_READY();
    Mesh& mesh = TwoQuadMesh(kRed, kGreen);
    VBO* vbo = mesh.GetOrCreateVBO(kPositionAndColor);
    ASSERT_NE(vbo, nullptr);
    EXPECT_EQ(mesh.GetChannelsInVBO(), kPositionAndColor);

    StartScene();
    DrawSubMesh(mesh, *vbo, 0);
    DrawSubMesh(mesh, *vbo, 1);
    ExpectHalves(Rgba(kRed), Rgba(kGreen), "both submeshes");

    // The second submesh alone: its indices start 12 bytes into the index buffer.
    StartScene();
    DrawSubMesh(mesh, *vbo, 1);
    ExpectHalves({0, 0, 0, 255}, Rgba(kGreen), "second submesh");

    // Indices edited: the first submesh now names the right quad's vertices.
    const SInt32 moved[6] = {4, 5, 6, 4, 6, 7};
    ASSERT_TRUE(mesh.SetIndicesFromScript(moved, 6, 0, kTopologyTriangles));
    EXPECT_EQ(mesh.GetOrCreateVBO(kPositionAndColor), vbo);
    StartScene();
    DrawSubMesh(mesh, *vbo, 0);
    ExpectHalves({0, 0, 0, 255}, Rgba(kGreen), "edited first submesh");
    DestroyMesh(mesh);
}

TEST_F(MeshDrawGLTest, EditsReachTheDeviceOnlyWhenSomethingChanged)
{
    CORVA_DEVICE_TEST_READY();
    Mesh& mesh = TwoQuadMesh(kRed, kGreen);
    VBO* vbo = mesh.GetOrCreateVBO(kPositionAndColor);
    ASSERT_NE(vbo, nullptr);

    // Nothing dirty and nothing new asked for: not a byte goes to GL.
    recorder->ClearLog();
    EXPECT_EQ(mesh.GetOrCreateVBO(kPositionAndColor), vbo);
    EXPECT_EQ(BufferUploads(), 0);

    // New colours: uploaded at the next request and drawn.
    SetQuadColors(mesh, kBlue, kOdd);
    EXPECT_EQ(mesh.GetOrCreateVBO(kPositionAndColor), vbo);
    EXPECT_GT(BufferUploads(), 0);
    StartScene();
    DrawSubMesh(mesh, *vbo, 0);
    DrawSubMesh(mesh, *vbo, 1);
    ExpectHalves(Rgba(kBlue), Rgba(kOdd), "new colours");
    DestroyMesh(mesh);
}

TEST_F(MeshDrawGLTest, AMeshThatGaveUpItsCPUCopyStillDrawsFromTheDevice)
{
    CORVA_DEVICE_TEST_READY();
    Mesh& mesh = TwoQuadMesh(kOdd, kBlue);
    mesh.UploadMeshData(true);
    VBO* vbo = mesh.GetSharedVBO();
    ASSERT_NE(vbo, nullptr);
    ASSERT_FALSE(vbo->IsUsingSourceVertices()) << "the device keeps the vertices in a buffer of its own";
    EXPECT_EQ(mesh.GetVertexData().GetDataPtr(), nullptr) << "the CPU vertex block is freed";
    // Without m_KeepIndices the indices go too, unless the device's buffer reads them from the mesh
    // (the ES 3.0 buffer does).
    EXPECT_EQ(mesh.GetIndexBuffer().empty(), !vbo->IsUsingSourceIndices());

    // The buffer comes back untouched, and its contents are still the mesh's.
    recorder->ClearLog();
    EXPECT_EQ(mesh.GetOrCreateVBO(kPositionAndColor), vbo);
    EXPECT_EQ(BufferUploads(), 0);
    StartScene();
    vbo->DrawVBO(PositionAndColor(), 0, 6, kPrimitiveTriangles, 0, 8);
    vbo->DrawVBO(PositionAndColor(), 12, 6, kPrimitiveTriangles, 0, 8);
    ExpectHalves(Rgba(kOdd), Rgba(kBlue), "after the CPU copy is gone");
    DestroyMesh(mesh);
}

TEST_F(MeshDrawGLTest, ASkinnedMeshKeepsItsCPUDataAndStillDraws)
{
    CORVA_DEVICE_TEST_READY();
    Mesh& mesh = TwoQuadMesh(kGreen, kRed);
    BoneInfluence influences[8] = {};
    for (BoneInfluence& influence : influences)
        influence.weight[0] = 1.0f;
    ASSERT_TRUE(mesh.SetBoneWeights(influences, 8));
    mesh.UploadMeshData(true);
    EXPECT_NE(mesh.GetVertexData().GetDataPtr(), nullptr) << "deformation reads the CPU vertices";
    EXPECT_FALSE(mesh.GetIndexBuffer().empty());
    VBO* vbo = mesh.GetOrCreateVBO(kPositionAndColor);
    ASSERT_NE(vbo, nullptr);
    StartScene();
    DrawSubMesh(mesh, *vbo, 0);
    DrawSubMesh(mesh, *vbo, 1);
    ExpectHalves(Rgba(kGreen), Rgba(kRed), "skinned mesh");
    DestroyMesh(mesh);
}

namespace
{
// A 2 x 2 texture, one colour a texel, bottom row first; nearest filtering and clamping.
const std::vector<uint8_t> kTexels = {200, 10, 10, 255, 10, 200, 10, 255, 10, 10, 200, 255, 200, 200, 10, 255};

// One environment per texture, each texture times the stage before. The combiners keep the address of
// the environments, as of a shader's: `environments` must outlive them.
TextureCombiners* UnitsSampling(GfxDevice& device, const std::vector<TextureID>& textures,
                                std::vector<ShaderTexEnvDesc>& environments)
{
    environments.assign(textures.size(), ShaderTexEnvDesc{});
    for (size_t i = 0; i < textures.size(); ++i)
    {
        environments[i].binding.textureID = textures[i];
        environments[i].binding.flags = 2 | 0x100;
        environments[i].binding.matrix.SetIdentity();
        // Texture (source 1) modulated (1) with the previous stage (0), enabled.
        environments[i].combinerRGB = environments[i].combinerAlpha = 1u << 16 | 1u << 8 | 1u << 24;
    }
    return device.CreateTextureCombiners(int(textures.size()), environments.data());
}

// The quadrant centres of the target show the texels of the 2 x 2 texture drawn over it.
void ExpectTexelsInQuadrants(const MeshDrawGLTest& test, const std::string& what, bool squared);
} // namespace

// A full-screen quad with texture coordinates (0, 0) to (1, 1) and no second set.
static Mesh& FullScreenTexturedQuad(const Vector2f* uvs)
{
    Mesh& mesh = NewMesh("textured");
    const Vector3f positions[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    mesh.SetVertices(positions, 4);
    if (uvs)
        mesh.SetUVChannel(0, uvs, 4);
    const ColorRGBA32 white[4] = {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
    mesh.SetColors32(white, 4);
    const SInt32 triangles[6] = {0, 1, 2, 0, 2, 3};
    EXPECT_TRUE(mesh.SetTrianglesFromScript(triangles, 6));
    return mesh;
}

TEST_F(MeshDrawGLTest, WithoutASecondSetTheSecondUnitReadsTheFirstTextureCoordinates)
{
    CORVA_DEVICE_TEST_READY();
    const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Mesh& mesh = FullScreenTexturedQuad(uvs);
    const UInt32 channels = kPositionAndColor | (1u << kChannelUV) | (1u << kChannelUV2);
    VBO* vbo = mesh.GetOrCreateVBO(channels);
    ASSERT_NE(vbo, nullptr);
    const TextureID pattern = MakeRGBATexture(*device, 2, 2, kTexels);
    StartScene();
    // The pattern on both units, unit 0 at the first set and unit 1 at the second: each quadrant
    // shows its texel squared. Unit 1 reading no coordinates would square with texel 0 instead.
    std::vector<ShaderTexEnvDesc> environments;
    TextureCombiners* combiners = UnitsSampling(*device, {pattern, pattern}, environments);
    ASSERT_NE(combiners, nullptr);
    device->SetTextureCombiners(combiners, nullptr);
    ShaderChannelBindings bindings = QuadMesh::Bindings();
    bindings.Bind(kShaderChannelTexCoord1, 6);
    vbo->DrawVBO(bindings, 0, 6, kPrimitiveTriangles, 0, 4);
    ExpectTexelsInQuadrants(*this, "second unit at the first set", true);
    device->DeleteTextureCombiners(combiners);
    device->DeleteTexture(pattern);
    DestroyMesh(mesh);
}

TEST_F(MeshDrawGLTest, ACompactMeshIsReLaidAsFloatForADeviceWithoutHalfFormats)
{
    CORVA_DEVICE_TEST_READY();
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasHalfVertexFormats = true;
    Mesh& mesh = FullScreenTexturedQuad(nullptr);
    mesh.SetStreamCompression(2);
    // Stored compact: the texture coordinates as halves (0x0000 is 0, 0x3C00 is 1).
    mesh.SetVertexCountAndChannels(4, kPositionAndColor | (1u << kChannelUV));
    const VertexData& data = mesh.GetVertexData();
    ASSERT_EQ(data.GetChannel(kChannelUV).format, kChannelFormatFloat16);
    const Vector3f positions[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    const UInt16 halves[4][2] = {{0x0000, 0x0000}, {0x3C00, 0x0000}, {0x3C00, 0x3C00}, {0x0000, 0x3C00}};
    for (int v = 0; v < 4; ++v)
    {
        data.MakeStrideIterator<Vector3f>(kChannelPosition)[v] = positions[v];
        std::memcpy(&data.MakeStrideIterator<UInt8>(kChannelUV)[v], halves[v], 4);
        data.MakeStrideIterator<ColorRGBA32>(kChannelColor)[v] = ColorRGBA32(255, 255, 255, 255);
    }

    caps.hasHalfVertexFormats = false;
    mesh.UploadMeshData(false);
    ASSERT_EQ(data.GetChannel(kChannelUV).format, kChannelFormatFloat) << "re-laid at the first upload";
    VBO* vbo = mesh.GetSharedVBO();
    ASSERT_NE(vbo, nullptr);
    const TextureID pattern = MakeRGBATexture(*device, 2, 2, kTexels);
    StartScene();
    std::vector<ShaderTexEnvDesc> environments;
    TextureCombiners* combiners = UnitsSampling(*device, {pattern}, environments);
    ASSERT_NE(combiners, nullptr);
    device->SetTextureCombiners(combiners, nullptr);
    ShaderChannelBindings bindings;
    bindings.Bind(kShaderChannelVertex, 1);
    bindings.Bind(kShaderChannelColor, 2);
    bindings.Bind(kShaderChannelTexCoord0, 5);
    vbo->DrawVBO(bindings, 0, 6, kPrimitiveTriangles, 0, 4);
    ExpectTexelsInQuadrants(*this, "compact mesh re-laid", false);
    device->DeleteTextureCombiners(combiners);
    device->DeleteTexture(pattern);
    DestroyMesh(mesh);
}

namespace
{
void ExpectTexelsInQuadrants(const MeshDrawGLTest& test, const std::string& what, bool squared)
{
    const int w = test.Width(), h = test.Height();
    const int at[4][2] = {{w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}};
    for (int t = 0; t < 4; ++t)
    {
        const std::vector<int> pixel = test.PixelAt(at[t][0], at[t][1]);
        ASSERT_EQ(pixel.size(), 4u);
        for (int c = 0; c < 4; ++c)
        {
            const int texel = kTexels[4 * t + c];
            // A product of two bytes is rounded once more: within 1.
            const int expected = squared ? ToByte(texel / 255.0f * (texel / 255.0f)) : texel;
            EXPECT_NEAR(pixel[c], expected, squared ? 1 : 0) << what << ", texel " << t << ", channel " << c;
        }
    }
}
} // namespace

#if CORVA_TEST_GLES_API == 3
// The ES 3.0 buffer read back through a read mapping: each vertex's position and colour where the
// mesh's stream layout puts them, equal to what the test gave the mesh.
TEST_F(MeshDrawGLTest, TheES3VertexBufferHoldsTheMeshsChannels)
{
    CORVA_DEVICE_TEST_READY();
    const ColorRGBA32 left(1, 2, 3, 4), right(250, 251, 252, 253);
    Mesh& mesh = TwoQuadMesh(left, right);
    auto* vbo = static_cast<GLES3VBO*>(mesh.GetOrCreateVBO(kPositionAndColor));
    ASSERT_NE(vbo, nullptr);
    const VertexData& data = mesh.GetVertexData();
    const ChannelInfo& position = data.GetChannel(kChannelPosition);
    const ChannelInfo& color = data.GetChannel(kChannelColor);
    ASSERT_EQ(position.stream, color.stream);
    const StreamInfo& stream = data.GetStream(position.stream);
    DataBufferGLES30* buffer = vbo->StreamBuffer(position.stream);
    ASSERT_NE(buffer, nullptr);
    ASSERT_GE(buffer->GetSize(), int(stream.stride * 8));

    GLint previous = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previous);
    glBindBuffer(GL_ARRAY_BUFFER, buffer->GetName());
    const auto* bytes =
        static_cast<const uint8_t*>(glMapBufferRange(GL_ARRAY_BUFFER, 0, stream.stride * 8, GL_MAP_READ_BIT));
    ASSERT_NE(bytes, nullptr);
    std::vector<uint8_t> contents(bytes, bytes + stream.stride * 8);
    glUnmapBuffer(GL_ARRAY_BUFFER);
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previous));

    for (int v = 0; v < 8; ++v)
    {
        float xyz[3];
        std::memcpy(xyz, &contents[v * stream.stride + position.offset], sizeof(xyz));
        EXPECT_EQ(xyz[0], kPositions[v][0]) << "vertex " << v;
        EXPECT_EQ(xyz[1], kPositions[v][1]) << "vertex " << v;
        EXPECT_EQ(xyz[2], kPositions[v][2]) << "vertex " << v;
        const ColorRGBA32& expected = v < 4 ? left : right;
        const uint8_t* rgba = &contents[v * stream.stride + color.offset];
        EXPECT_EQ(std::vector<int>(rgba, rgba + 4), Rgba(expected)) << "vertex " << v;
    }
    DestroyMesh(mesh);
}
#endif
