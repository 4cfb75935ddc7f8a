// Skinning through transform feedback on the ES 3.0 device on Mesa: the destination buffer, mapped for
// reading, against the CPU kernels' plain versions on the same random data, for each way of handing
// the bones to the shader, each bone count per vertex and each channel set; then a skinned mesh drawn.
#include <GLES3/gl3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES30/GLES3VBO.h"
#include "Runtime/GfxDevice/GLES30/TFMethodGLES30.h"
#include "Runtime/GfxDevice/GLES30/TFSkinProgramsGLES30.h"
#include "Runtime/GfxDevice/GLES30/TFSkinQueueGLES30.h"
#include "Runtime/GfxDevice/GLES30/TransformFeedbackSkinningInfo.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Kernels/SkinningKernels.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
// Channel mask bits: each is 1 shifted by the channel's index in VertexBufferData, so tangents,
// 32, are channel 5.
constexpr uint32_t kPosition = 1u, kNormal = 2u, kTangent = 32u;
// Not a multiple of 8 on purpose of coverage: the bone count is rounded up, here to 24, when a
// method and a program are picked.
constexpr int kBones = 20;

// One random or hand-made skinning problem, with its input laid out twice: interleaved with a UV
// pair for the GPU path, and tightly packed for the CPU kernel. Both paths read the same
// influences and bones, so their results can be compared float by float.
struct SkinData
{
    int bonesPerVertex;
    bool normals, tangents;
    int vertexCount;
    // Floats per vertex without the UV: 3 for a position, 6 with a normal, 10 with a four-float
    // tangent as well.
    int recordFloats;
    // The renderer's vertices: the channels, then a UV pair the skin must leave behind.
    std::vector<float> vertices;
    std::vector<float> packed;  // the channels alone, as the CPU kernel reads them
    // With one bone, a single index per vertex. With 2 or 4, the weights of a vertex as raw float
    // bits, followed by its indices: 4 or 8 words.
    std::vector<uint32_t> influences;
    std::vector<Matrix4x4f> bones;

    // Bytes from one source vertex to the next, UV included: 20 for positions alone, 48 with
    // normals and tangents.
    int Stride() const { return (recordFloats + 2) * 4; }
    uint32_t Mask() const { return kPosition | (normals ? kNormal : 0u) | (tangents ? kTangent : 0u); }
};

// Draws all its values from one generator seeded with `seed`, so a failing combination can be
// repeated. Adding or reordering a draw changes the data that follows it.
SkinData MakeSkinData(int bonesPerVertex, bool normals, bool tangents, int vertexCount, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f), scale(0.5f, 1.5f), weight(0.1f, 0.9f);
    std::uniform_int_distribution<int> bone(0, kBones - 1);
    SkinData d{bonesPerVertex, normals, tangents, vertexCount, 3 + (normals ? 3 : 0) + (tangents ? 4 : 0), {}, {}, {}, {}};
    for (int b = 0; b < kBones; ++b)
    {
        // A rotation about z, non-uniform scale and a translation.
        const float angle = value(random);
        const float sx = scale(random), sy = scale(random), sz = scale(random);
        Matrix4x4f m;
        m.SetIdentity();
        // Matrices are column-major: elements 0-1 and 4-5 hold the rotated x and y axes times
        // their scales, and 12-14 the translation. The rest stays as SetIdentity left it, which
        // keeps the last row 0, 0, 0, 1.
        m.m_Data[0] = std::cos(angle) * sx;
        m.m_Data[1] = std::sin(angle) * sx;
        m.m_Data[4] = -std::sin(angle) * sy;
        m.m_Data[5] = std::cos(angle) * sy;
        m.m_Data[10] = sz;
        m.m_Data[12] = value(random);
        m.m_Data[13] = value(random);
        m.m_Data[14] = value(random);
        d.bones.push_back(m);
    }
    for (int v = 0; v < vertexCount; ++v)
    {
        std::vector<float> record;
        for (int k = 0; k < d.recordFloats; ++k)
            record.push_back(value(random));
        // The tangent's w is a sign, not a length, so the random value is replaced by 1 on even
        // vertices and -1 on odd ones.
        if (tangents)
            record.back() = (v & 1) != 0 ? -1.0f : 1.0f;
        d.packed.insert(d.packed.end(), record.begin(), record.end());
        d.vertices.insert(d.vertices.end(), record.begin(), record.end());
        // Far outside the channels' range of -2 to 2, so a UV read as a channel through a wrong
        // stride or offset shows up in the comparison.
        d.vertices.push_back(1000.0f + v);  // UV
        d.vertices.push_back(-1000.0f - v);
        float weights[4];
        int32_t indices[4];
        for (int k = 0; k < bonesPerVertex; ++k)
        {
            weights[k] = weight(random);  // they need not sum to 1
            indices[k] = bone(random);
        }
        // A one-bone influence carries no weight. The weight drawn above is discarded.
        if (bonesPerVertex == 1)
        {
            d.influences.push_back(static_cast<uint32_t>(indices[0]));
            continue;
        }
        for (int k = 0; k < bonesPerVertex; ++k)
        {
            uint32_t bits;
            // Copies the bit pattern. A cast to an integer would turn the weights, which lie
            // between 0.1 and 0.9, into 0.
            std::memcpy(&bits, &weights[k], 4);
            d.influences.push_back(bits);
        }
        for (int k = 0; k < bonesPerVertex; ++k)
            d.influences.push_back(static_cast<uint32_t>(indices[k]));
    }
    return d;
}

// Runs the kernel's plain version for this bone count and channel set. The kernel takes the packed
// vertices as a begin and end pointer, and the output has the same layout and size as that input.
std::vector<float> SkinOnCPU(const SkinData& d)
{
    std::vector<float> out(d.packed.size());
    const SkinKernelEntry& entry = GetSkinKernelEntry(d.bonesPerVertex, d.normals, d.tangents);
    entry.reference(d.bones.data(), d.packed.data(), d.packed.data() + d.packed.size(), d.influences.data(), out.data());
    return out;
}

// Scales three floats to unit length in place. The vector must not be zero, as its length is the
// divisor.
void Normalize(float* v)
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int k = 0; k < 3; ++k)
        v[k] /= length;
}

// The helpers follow the order of use: make a destination buffer for the skinned vertices,
// configure a skin that writes to it, then map the buffer to see the result. Bone poses and the
// skinning call itself are left to each test, which also deletes the info and the buffer.
class TransformFeedbackSkinningTest : public GfxDeviceGLTest
{
protected:
    // Creates the vertex buffer that receives the skinned channels, without the UV. It starts out
    // as zeros, so vertices the skin did not write are easy to tell from skinned ones.
    VBO* MakeDestination(const SkinData& d)
    {
        VBO* vbo = device->CreateVBO();
        std::vector<float> zeros(static_cast<size_t>(d.recordFloats) * d.vertexCount, 0.0f);
        VertexBufferData data;
        data.channels[0] = {0, 0, 0, 3};
        if (d.normals)
            data.channels[1] = {0, 12, 0, 3};
        // Byte 24 is right when normals are present, after 12 bytes of position and 12 of normal.
        // The tests ask for tangents together with normals.
        if (d.tangents)
            data.channels[5] = {0, 24, 0, 4};
        data.streams[0].channelMask = d.Mask();
        data.streams[0].stride = static_cast<uint8_t>(d.recordFloats * 4);
        data.buffer = reinterpret_cast<uint8_t*>(zeros.data());
        data.vertexCount = d.vertexCount;
        vbo->UpdateVertexData(data);
        return vbo;
    }

    GPUSkinningInfo* Configure(const SkinData& d, VBO* destination)
    {
        GPUSkinningInfo* info = device->CreateGPUSkinningInfo();
        info->SetVertexCount(d.vertexCount);
        info->SetChannelMap(d.Mask());
        // The stride of the source vertices, with the UV pair. The destination has its own,
        // smaller stride, set in MakeDestination.
        info->SetStride(d.Stride());
        info->SetDestVBO(destination);
        info->SetBonesPerVertex(d.bonesPerVertex);
        device->UpdateSkinSourceData(info, d.vertices.data(), d.influences.data(), true);
        return info;
    }

    std::vector<float> ReadDestination(VBO* vbo, size_t floats)
    {
        const unsigned name = static_cast<GLES3VBO*>(vbo)->StreamBuffer(0)->GetName();
        glBindBuffer(GL_ARRAY_BUFFER, name);
        // Mapping without the unsynchronised flag makes GL finish earlier commands that write the
        // buffer, so the skinned data is complete when it is read.
        const void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(floats * 4), GL_MAP_READ_BIT);
        std::vector<float> out(floats);
        if (mapped != nullptr)
            std::memcpy(out.data(), mapped, floats * 4);
        glUnmapBuffer(GL_ARRAY_BUFFER);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        // Checked after unmapping and unbinding, so a failed mapping is reported without leaving
        // the buffer bound. The caller then gets zeros.
        EXPECT_NE(mapped, nullptr);
        return out;
    }
};

// Runs 27 combinations: 3 methods, 3 bone counts and 3 channel sets, each with its own seed,
// buffer and skin.
TEST_F(TransformFeedbackSkinningTest, EachMethodBoneCountAndChannelSetMatchesTheCPUKernels)
{
    CORVA_DEVICE_TEST_READY();
    ASSERT_TRUE(GetGraphicsCaps().hasTransformFeedbackSkinning);
    struct Method
    {
        const char* name;
        int kind;
        int uniformComponents;
        bool uniformBuffers;
    };
    // A copy, since the loop overwrites the live caps: the uniform method needs the limit the
    // context really reported.
    const GraphicsCaps probed = GetGraphicsCaps();
    // The limits steer the choice of method. 64 components are 16 vectors, and (16 - 10) / 3
    // leaves room for 2 bones, too few for the 24 that 20 rounds to. The bones then go to a
    // uniform buffer, or to a texture when uniform buffers are turned off.
    const Method methods[] = {{"uniform", kTFMethodUniform, probed.maxVertexUniformComponents, true},
                              {"uniform buffer", kTFMethodUniformBuffer, 64, true},
                              {"texture", kTFMethodTexture, 64, false}};
    uint32_t seed = 1;
    for (const Method& method : methods)
        for (int bones : {1, 2, 4})
            for (int channels = 0; channels < 3; ++channels)
            {
                GetGraphicsCaps().maxVertexUniformComponents = method.uniformComponents;
                GetGraphicsCaps().useUniformBufferSkinning = method.uniformBuffers;
                const SkinData d = MakeSkinData(bones, channels >= 1, channels == 2, 37, seed++);
                const std::string what = std::string(method.name) + ", " + std::to_string(bones) + " bones, " +
                                         (channels == 0 ? "positions" : channels == 1 ? "normals" : "tangents");
                VBO* destination = MakeDestination(d);
                GPUSkinningInfo* info = Configure(d, destination);
                device->UpdateSkinBonePoses(info, kBones, d.bones.data());
                const auto* tf = static_cast<TransformFeedbackSkinningInfo*>(info);
                ASSERT_NE(tf->GetMethod(), nullptr) << what;
                // Without this check a combination could fall back to another method and still
                // match the CPU, leaving the intended one untested.
                EXPECT_EQ(tf->GetMethod()->GetKind(), method.kind) << what;
                ASSERT_NE(tf->GetProgram(), nullptr) << what;
                device->SkinOnGPU(info, true);
                const std::vector<float> gpu = ReadDestination(destination, d.packed.size());
                const std::vector<float> cpu = SkinOnCPU(d);
                for (int v = 0; v < d.vertexCount; ++v)
                {
                    // Ten floats hold the largest record: position, normal and tangent.
                    float g[10], c[10];
                    std::copy(gpu.begin() + v * d.recordFloats, gpu.begin() + (v + 1) * d.recordFloats, g);
                    std::copy(cpu.begin() + v * d.recordFloats, cpu.begin() + (v + 1) * d.recordFloats, c);
                    // Normals and tangents are normalised by the shader: directions are compared.
                    for (int offset : {3, 6})
                        if (offset + 3 <= d.recordFloats)
                        {
                            Normalize(g + offset);
                            Normalize(c + offset);
                        }
                    for (int k = 0; k < d.recordFloats; ++k)
                        ASSERT_NEAR(g[k], c[k], 1e-4f * std::max(1.0f, std::fabs(c[k])))
                            << what << ", vertex " << v << ", float " << k;
                }
                device->DeleteGPUSkinningInfo(info);
                device->DeleteVBO(destination);
            }
}

TEST_F(TransformFeedbackSkinningTest, ASkinnedMeshIsDrawnWhereTheSkinnedPositionsPutIt)
{
    CORVA_DEVICE_TEST_READY();
    // A quad over clip (-0.5, -0.5) to (0, 0), moved by (0.5, 0.5) by its one bone: pixels 8-11 of 16.
    SkinData d{1, false, false, 4, 3, {}, {}, {}, {}};
    const float corners[4][2] = {{-0.5f, -0.5f}, {0, -0.5f}, {0, 0}, {-0.5f, 0}};
    for (const auto& c : corners)
        d.vertices.insert(d.vertices.end(), {c[0], c[1], 0.0f, 0.0f, 0.0f});
    d.influences.assign(4, 0u);
    Matrix4x4f bone;
    bone.SetIdentity();
    bone.m_Data[12] = 0.5f;
    bone.m_Data[13] = 0.5f;
    d.bones.assign(1, bone);
    VBO* destination = MakeDestination(d);
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    IndexBufferData index;
    index.indices = indices;
    index.count = 6;
    destination->UpdateIndexData(index);
    GPUSkinningInfo* info = Configure(d, destination);
    device->UpdateSkinBonePoses(info, 1, d.bones.data());
    // Passing true flushes the queue, so the positions are skinned before the frame that draws
    // them begins.
    device->SkinOnGPU(info, true);

    BeginFrame();
    ResetSceneState(*device, width, height);
    const float black[4] = {0, 0, 0, 1};
    device->Clear(kGfxClearAll, black, 1.0f, 0);
    const float red[4] = {1, 0, 0, 1};
    device->SetColor(red);
    ShaderChannelBindings bindings;
    bindings.Bind(kShaderChannelVertex, 1);
    destination->DrawVBO(bindings, 0, 6, kPrimitiveTriangles, 0, 4);
    // On the 16-pixel target, clip x from 0 to 0.5 is pixel (0 + 1) * 8 = 8 up to, but not
    // including, 12. The samples at 9 and 11 lie inside, 12 is the first pixel outside, and 5 lies
    // in the unmoved quad's range of 4-7.
    EXPECT_EQ(Pixel(9, 9), (std::vector<int>{255, 0, 0, 255})) << "inside the skinned quad";
    EXPECT_EQ(Pixel(11, 11), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(5, 5), (std::vector<int>{0, 0, 0, 255})) << "where the unskinned quad lies";
    EXPECT_EQ(Pixel(12, 12), (std::vector<int>{0, 0, 0, 255}));
    device->EndFrame();
    device->DeleteGPUSkinningInfo(info);
    device->DeleteVBO(destination);
}

// Checks the choice of method and the shader text by themselves first, then follows one skin
// through changes of its bone count and through the queue.
TEST_F(TransformFeedbackSkinningTest, MethodsProgramsAndRecordsFollowTheBoneCountAndTheLimits)
{
    CORVA_DEVICE_TEST_READY();
    const GraphicsCaps probed = GetGraphicsCaps();
    // 20 bones with 1,024 components: 24 < (256 - 10) / 3 = 82, the uniform method.
    GetGraphicsCaps().maxVertexUniformComponents = 1024;
    EXPECT_EQ(ChooseTFMethodKind(24), kTFMethodUniform);
    TFSkinProgramKey key;
    key.channelMask = kPosition | kNormal;
    key.bonesPerVertex = 4;
    key.methodKind = kTFMethodUniform;
    key.roundedBoneCount = 24;
    const std::string text = BuildTFSkinVertexShaderText(key);
    EXPECT_NE(text.find("const int max_bone_count = 24;"), std::string::npos) << text;
    EXPECT_NE(text.find("uniform vec4 bones[max_bone_count*3];\n"), std::string::npos) << text;
    // Weights of zero are skipped, here for the last of the four bones.
    EXPECT_NE(text.find("\tif(in_boneWeights[3] > 0.0)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\tout_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;\n"),
              std::string::npos)
        << text;
    // 100 bones: 104 rounded; a 16,384-byte block holds 341.
    GetGraphicsCaps().maxUniformBlockSize = 16384;
    GetGraphicsCaps().useUniformBufferSkinning = true;
    // The component limit is still 1,024, so 104 bones exceed the 82 that plain uniforms hold and
    // the choice falls to the next method.
    EXPECT_EQ(ChooseTFMethodKind(104), kTFMethodUniformBuffer);
    GetGraphicsCaps().useUniformBufferSkinning = false;
    EXPECT_EQ(ChooseTFMethodKind(104), kTFMethodTexture);
    // The real limits come back before a skin is created on the device below.
    GetGraphicsCaps() = probed;
    key.methodKind = kTFMethodTexture;
    EXPECT_NE(BuildTFSkinVertexShaderText(key).find("uniform highp sampler2D bones;\n"), std::string::npos)
        << "bone rows fetched at lowp lose the 1e-4 agreement with the CPU";

    // Position only, 1 bone: 4-word records, 3-float destination, no weights in the shader.
    SkinData d = MakeSkinData(1, false, false, 8, 99);
    VBO* destination = MakeDestination(d);
    GPUSkinningInfo* info = Configure(d, destination);
    auto* tf = static_cast<TransformFeedbackSkinningInfo*>(info);
    // Three position floats and one bone index make 4 words. The UV is not carried over, so 8
    // vertices take 4 * 4 * 8 = 128 bytes.
    EXPECT_EQ(tf->SkinSourceRecordWords(), 4);
    EXPECT_EQ(tf->DestinationRecordFloats(), 3);
    EXPECT_EQ(tf->GetSourceBufferSize(), 4 * 4 * 8);
    key = TFSkinProgramKey{kPosition, 1, kTFMethodUniform, 24};
    EXPECT_EQ(BuildTFSkinVertexShaderText(key).find("in_boneWeights"), std::string::npos);

    // 17 and 23 bones both round to 24: method and program kept; 25 rebuilds the program.
    std::vector<Matrix4x4f> bones(25, d.bones[0]);
    device->UpdateSkinBonePoses(info, 17, bones.data());
    const TFMethod* method = tf->GetMethod();
    const TFSkinProgram* program = tf->GetProgram();
    const unsigned vertexArray = tf->GetVertexArray();
    ASSERT_NE(program, nullptr);
    device->UpdateSkinBonePoses(info, 23, bones.data());
    // Comparing pointers shows that the objects were kept, not rebuilt with equal contents.
    EXPECT_EQ(tf->GetMethod(), method);
    EXPECT_EQ(tf->GetProgram(), program);
    EXPECT_EQ(tf->GetVertexArray(), vertexArray);
    device->UpdateSkinBonePoses(info, 25, bones.data());
    // Counts round up to a multiple of 8, so 25 becomes 32. The bone array in the shader text is
    // sized by the rounded count, which is why the program changes.
    EXPECT_EQ(tf->GetRoundedBoneCount(), 32);
    EXPECT_EQ(tf->GetMethod(), method) << "the uniform method holds 32 bones too";
    EXPECT_NE(tf->GetProgram(), program);

    // Two skins of one info before a flush skin it once.
    device->SkinOnGPU(info, false);
    device->SkinOnGPU(info, false);
    EXPECT_EQ(GetQueuedTFSkinCount(), 1);
    // Empties the queue before the info and its destination buffer are deleted.
    device->SkinOnGPU(info, true);
    EXPECT_EQ(GetQueuedTFSkinCount(), 0);
    device->DeleteGPUSkinningInfo(info);
    device->DeleteVBO(destination);
}

TEST_F(TransformFeedbackSkinningTest, ABoneIndexAtOrBeyondTheBoneCountIsRefusedOncePerChange)
{
    CORVA_DEVICE_TEST_READY();
    SkinData d = MakeSkinData(2, true, false, 6, 7);
    // Vertex 3's second index names bone 20 of 20.
    d.influences[3 * 4 + 3] = 20;
    VBO* destination = MakeDestination(d);
    // Capturing starts before the skin is configured, so a message from any step of the setup
    // would be counted too.
    CoreTesting::LogCapture log;
    GPUSkinningInfo* info = Configure(d, destination);
    device->UpdateSkinBonePoses(info, kBones, d.bones.data());
    device->SkinOnGPU(info, false);
    // The second call repeats the refusal with nothing changed in between, and must stay silent.
    device->SkinOnGPU(info, false);
    EXPECT_EQ(GetQueuedTFSkinCount(), 0) << "not skinned";
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u) << "logged once";
    EXPECT_NE(lines[0].find("bone index 20, but it has 20 bones"), std::string::npos) << lines[0];

    std::vector<Matrix4x4f> bones(21, d.bones[0]);
    // New poses with a larger count have the indices judged again, so the earlier refusal does not
    // stick to the info.
    device->UpdateSkinBonePoses(info, 21, bones.data());
    device->SkinOnGPU(info, false);
    EXPECT_EQ(GetQueuedTFSkinCount(), 1) << "21 bones hold index 20";
    device->SkinOnGPU(info, true);
    // The line from the first refusal is still the sole one: the accepted skin logged nothing.
    EXPECT_EQ(log.Lines().size(), 1u);
    device->DeleteGPUSkinningInfo(info);
    device->DeleteVBO(destination);
}
} // namespace
