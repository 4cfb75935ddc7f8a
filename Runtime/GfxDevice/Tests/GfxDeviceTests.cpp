/*
 * Drives a RecordingGfxDevice and compares the calls, vertices and state it stored with values
 * worked out in the tests. Tests make their own device on the stack, while the texture ID counter,
 * native texture map, installed device, reload steps, plugin events and job scheduler are global
 * and outlive a test, so a test that installs one takes it out again. The skinning and buffer list
 * tests hand over TestVBO objects, whose counters show what the device did to them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/Tests/RecordingGfxDevice.h"

// Runs first in the binary: the counter is process-wide.
TEST(GfxDeviceTextureIDs, FirstIDsAre11Then12AndThreadedIDsAreDistinct)
{
    RecordingGfxDevice device;
    EXPECT_EQ(11, device.CreateTextureID().m_ID);
    EXPECT_EQ(12, device.CreateTextureID().m_ID);
    // A freed ID is not handed out again: after 12 is released the next one is 13, not 12.
    device.FreeTextureID(TextureID(12));
    EXPECT_EQ(13, device.CreateTextureID().m_ID);

    const int before = 13;
    constexpr int kThreads = 8, kPerThread = 2000;
    std::vector<std::vector<int>> ids(kThreads);
    std::vector<std::thread> threads;
    // Each thread appends only to its own inner vector, and the outer one was sized beforehand and
    // never grows, so the lists need no lock. The index is captured by value because the loop goes
    // on changing it.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                ids[t].push_back(device.CreateTextureID().m_ID);
        });
    for (std::thread& thread : threads)
        thread.join();
    // The set drops duplicates. 16000 distinct values with 14 as the smallest and 16013 as the
    // largest leave no room for a repeated or skipped ID.
    std::set<int> all;
    for (const std::vector<int>& list : ids)
        all.insert(list.begin(), list.end());
    EXPECT_EQ((size_t)(kThreads * kPerThread), all.size());
    EXPECT_EQ(before + kThreads * kPerThread, *all.rbegin());
    EXPECT_EQ(before + 1, *all.begin());
}

// Negation happens in place on the stored matrix, so the test holds a reference to it and reads
// the device's changes directly. Setting an equal flag must do nothing, because a second negation
// would undo the first.
TEST(GfxDevice, InvertProjectionNegatesElements5And13Once)
{
    RecordingGfxDevice device;
    Matrix4x4f& projection = device.GetBuiltinParamValues().GetWritableMatrixParam(kShaderMatProj);
    for (int i = 0; i < 16; ++i)
        projection[i] = 0.1f * (float)(i + 1);
    const float e5 = projection[5], e13 = projection[13];
    // 7 is a value neither setting writes, so finding it unchanged shows that the call left the
    // parameters alone.
    device.GetBuiltinParamValues().GetWritableVectorParam(kShaderVecProjectionParams).x = 7.0f;

    device.SetInvertProjectionMatrix(false);  // equal to the stored flag: nothing changes
    EXPECT_EQ(7.0f, device.GetBuiltinParamValues().GetVectorParam(kShaderVecProjectionParams).x);
    device.SetInvertProjectionMatrix(true);
    device.SetInvertProjectionMatrix(true);
    EXPECT_EQ(-e5, projection[5]);
    EXPECT_EQ(-e13, projection[13]);
    EXPECT_EQ(0.1f * 5.0f, projection[4]);
    EXPECT_EQ(-1.0f, device.GetBuiltinParamValues().GetVectorParam(kShaderVecProjectionParams).x);
    device.SetInvertProjectionMatrix(false);
    EXPECT_EQ(e5, projection[5]);
    EXPECT_EQ(e13, projection[13]);
    EXPECT_EQ(1.0f, device.GetBuiltinParamValues().GetVectorParam(kShaderVecProjectionParams).x);
}

// In these cases the low two bits of the type give the mode and the bit worth 4 gives the backface
// flip: 6 is 4 + 2, so mode 2 with a flip, while 3 is mode 3 without one.
TEST(GfxDevice, SetWorldMatrixAndTypePassesModeAndBackface)
{
    struct Case
    {
        int type, mode;
        bool flip;
    };
    for (const Case& c : {Case{6, 2, true}, Case{1, 1, false}, Case{4, 0, true}, Case{3, 3, false}})
    {
        RecordingGfxDevice device;
        float matrix[16];
        for (int i = 0; i < 16; ++i)
            matrix[i] = (float)i;
        device.SetWorldMatrixAndType(matrix, c.type);
        ASSERT_EQ(2u, device.calls.size());
        EXPECT_EQ("SetWorldMatrix", device.calls[0]);
        EXPECT_EQ("SetNormalizationBackface", device.calls[1]);
        EXPECT_EQ(0, std::memcmp(matrix, device.lastWorld, sizeof(matrix)));
        EXPECT_EQ(c.mode, device.normalizationMode) << c.type;
        EXPECT_EQ(c.flip, device.backfaceFlip) << c.type;
    }
}

TEST(GfxDevice, ImmediateShapeCubeEmits24FaceVerticesInOrder)
{
    RecordingGfxDevice device;
    // These numbers and their sums are exact in binary floating point, which lets the checks below
    // use plain equality. The size is half an edge: x runs from 1.0 to 2.0.
    const float cx = 1.5f, cy = -2.0f, cz = 3.25f, size = 0.5f;
    device.ImmediateShape(cx, cy, cz, size, 0);
    // Signs per face, written from the face list: z-, z+, x-, x+, y-, y+.
    const char* faces[6][4] = {{"+--", "---", "-+-", "++-"}, {"--+", "+-+", "+++", "-++"},
                               {"-+-", "---", "--+", "-++"}, {"+--", "++-", "+++", "+-+"},
                               {"---", "+--", "+-+", "--+"}, {"++-", "-+-", "-++", "+++"}};
    ASSERT_EQ(24u, device.vertices.size());
    ASSERT_EQ(1u, device.normals.size());
    EXPECT_EQ(0.0f, device.normals[0].x);
    for (int f = 0; f < 6; ++f)
        for (int v = 0; v < 4; ++v)
        {
            const char* s = faces[f][v];
            const RecordedVertex& got = device.vertices[f * 4 + v];
            EXPECT_EQ(s[0] == '+' ? cx + size : cx - size, got.x) << f << " " << v;
            EXPECT_EQ(s[1] == '+' ? cy + size : cy - size, got.y) << f << " " << v;
            EXPECT_EQ(s[2] == '+' ? cz + size : cz - size, got.z) << f << " " << v;
        }
    EXPECT_EQ("ImmediateBegin 2", device.calls.front());
    EXPECT_EQ("ImmediateEnd", device.calls.back());
}

// Twelve pentagons, cut into three triangles of three vertices, make 108 vertices. The test has
// its own tables of corners and faces, so the order of the vertices is checked as well as their
// positions.
TEST(GfxDevice, ImmediateShapeSphereEmits108DodecahedronVertices)
{
    RecordingGfxDevice device;
    const float V[20][3] = {{0.607f, 0, 0.795f},     {0.188f, 0.577f, 0.795f},   {-0.491f, 0.357f, 0.795f},
                            {-0.491f, -0.357f, 0.795f}, {0.188f, -0.577f, 0.795f}, {0.982f, 0, 0.188f},
                            {0.795f, 0.577f, -0.188f}, {0.304f, 0.934f, 0.188f},   {-0.304f, 0.934f, -0.188f},
                            {-0.795f, 0.577f, 0.188f}, {-0.982f, 0, -0.188f},      {-0.795f, -0.577f, 0.188f},
                            {-0.304f, -0.934f, -0.188f}, {0.304f, -0.934f, 0.188f}, {0.795f, -0.577f, -0.188f},
                            {0.491f, 0.357f, -0.795f}, {-0.188f, 0.577f, -0.795f}, {-0.607f, 0, -0.795f},
                            {-0.188f, -0.577f, -0.795f}, {0.491f, -0.357f, -0.795f}};
    const int P[12][5] = {{0, 1, 2, 3, 4},      {0, 5, 6, 7, 1},      {1, 7, 8, 9, 2},      {2, 9, 10, 11, 3},
                          {3, 11, 12, 13, 4},   {4, 13, 14, 5, 0},    {15, 16, 8, 7, 6},    {16, 17, 10, 9, 8},
                          {17, 18, 12, 11, 10}, {18, 19, 14, 13, 12}, {19, 15, 6, 5, 14},   {15, 19, 18, 17, 16}};
    const float cx = -1, cy = 2, cz = 0.5f, size = 2;
    device.ImmediateShape(cx, cy, cz, size, 1);
    ASSERT_EQ(108u, device.vertices.size());
    EXPECT_EQ("ImmediateBegin 0", device.calls.front());
    size_t k = 0;
    // The table's corners lie about 1 from the origin, so here they end up about 2.517 from the
    // centre; corner 0 has x = -1 + 2.516816 * 0.607, about 0.528.
    const float r = size * 1.258408f;
    for (const auto& p : P)
    {
        // A fan around the pentagon's first corner: corners 0 1 2, then 0 2 3, then 0 3 4.
        const int order[9] = {p[0], p[1], p[2], p[0], p[2], p[3], p[0], p[3], p[4]};
        for (int index : order)
        {
            const RecordedVertex& got = device.vertices[k++];
            EXPECT_FLOAT_EQ(cx + r * V[index][0], got.x);
            EXPECT_FLOAT_EQ(cy + r * V[index][1], got.y);
            EXPECT_FLOAT_EQ(cz + r * V[index][2], got.z);
        }
    }
}

TEST(GfxDevice, RecordingOperationsAndUnknownShapeLogErrors)
{
    RecordingGfxDevice device;
    CoreTesting::LogCapture log;
    device.ImmediateShape(0, 0, 0, 1, 2);
    EXPECT_TRUE(device.vertices.empty());
    EXPECT_TRUE(log.Contains("Unknown ImmediateShape"));
    device.RecordSetBlendState();
    device.RecordSetMaterial();
    device.RecordSetColor();
    device.RecordEnableFog();
    const std::vector<std::string> lines = log.Lines();
    // One unknown shape plus four recording calls make five messages, so a call that logs twice or
    // not at all breaks the count.
    EXPECT_EQ(5, std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
                  return line.find("GfxDevice does not support recording") != std::string::npos ||
                         line.find("Unknown ImmediateShape") != std::string::npos;
              }));
    device.SetShadersMainThread(nullptr, nullptr);
    EXPECT_TRUE(log.Contains("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead"));
}

namespace
{
std::vector<int> g_ReloadOrder;
}

// The argument is a bit mask: 7 is 4 + 2 + 1 and runs three steps, the highest bit first, while 2
// runs the middle one alone.
TEST(GfxDevice, ReloadGraphicsResourcesRunsStepsInBitOrder2Then1Then0)
{
    ReloadGraphicsResources(7);  // nothing installed: nothing to do
    GraphicsReloadSteps steps;
    steps.reloadTextures = [] { g_ReloadOrder.push_back(2); };
    steps.reloadShadersAndMaterials = [] { g_ReloadOrder.push_back(1); };
    steps.releaseRenderTextures = [] { g_ReloadOrder.push_back(0); };
    SetGraphicsReloadSteps(steps);
    ReloadGraphicsResources(7);
    EXPECT_EQ((std::vector<int>{2, 1, 0}), g_ReloadOrder);
    g_ReloadOrder.clear();
    ReloadGraphicsResources(2);
    EXPECT_EQ((std::vector<int>{1}), g_ReloadOrder);
    SetGraphicsReloadSteps(GraphicsReloadSteps());
}

TEST(GfxDevice, NativeTextureRegistrationReplacesAndAbsentIsZero)
{
    RecordingGfxDevice device;
    const TextureID id = device.CreateTextureID();
    EXPECT_EQ(0, device.GetNativeTextureID(id));
    device.RegisterNativeTexture(id, 41);
    EXPECT_EQ(41, device.GetNativeTextureID(id));
    device.RegisterNativeTexture(id, 77);
    EXPECT_EQ(77, device.GetNativeTextureID(id));
    EXPECT_EQ(0, device.GetNativeTextureID(TextureID(id.m_ID + 100000)));
    // Removing the entry from the shared map changes the device's answer, so the device looks the
    // ID up there. It also keeps the entry from outliving the test.
    TextureIdMap::Remove(id);
    EXPECT_EQ(0, device.GetNativeTextureID(id));
}

TEST(GfxDevice, InverseScaleAndMaterialPropertiesAndPluginEvents)
{
    RecordingGfxDevice device;
    device.SetInverseScale(0.25f);
    EXPECT_EQ(Vector4f(0, 0, 0, 0.25f), device.GetBuiltinParamValues().GetScale());

    MaterialPropertyEntry entries[2] = {{{1, 2, 3, 4}}, {{5, 6, 7, 8}}};
    const float values[3] = {1.5f, 2.5f, 3.5f};
    device.SetMaterialProperties(entries, 2, values, 3);
    ASSERT_EQ(2u, device.GetMaterialPropertyEntries().size());
    EXPECT_EQ(8u, device.GetMaterialPropertyEntries()[1].words[3]);
    ASSERT_EQ(3u, device.GetMaterialPropertyValues().size());
    EXPECT_EQ(3.5f, device.GetMaterialPropertyValues()[2]);
    device.SetMaterialProperties(nullptr, 0, nullptr, 0);
    EXPECT_TRUE(device.GetMaterialPropertyEntries().empty());

    struct Events : RenderPluginEvents
    {
        RecordingGfxDevice* device;
        int GetEventCallbackCount() const override { return 2; }
        void InvokeEventCallback(int index, int eventID) override
        {
            device->calls.push_back("event " + std::to_string(index) + " " + std::to_string(eventID));
        }
    } events;
    events.device = &device;
    device.InvokeNativePluginEvent(3);  // nothing installed
    EXPECT_TRUE(device.calls.empty());
    SetRenderPluginEvents(&events);
    device.InvokeNativePluginEvent(9);
    // The events object is a local, so the global pointer to it must be cleared before the test
    // returns.
    SetRenderPluginEvents(nullptr);
    // State is invalidated before and after each callback, so two callbacks give six entries, and
    // the second does not rely on the invalidation that followed the first.
    EXPECT_EQ((std::vector<std::string>{"InvalidateState", "event 0 9", "InvalidateState", "InvalidateState",
                                        "event 1 9", "InvalidateState"}),
              device.calls);
    const int serial = device.NextDeviceSerial();
    EXPECT_EQ(serial + 1, device.NextDeviceSerial());
}

// Needs no device installed at the start, so other tests must leave none behind. Until one is set
// the getter returns a usable default object, and the same object comes back once the device is
// removed.
TEST(GfxDevice, NullDeviceAnswersUntilADeviceIsSet)
{
    EXPECT_FALSE(IsGfxDeviceCreated());
    GfxDevice& null = GetGfxDevice();
    EXPECT_TRUE(null.IsValidState());
    EXPECT_TRUE(null.IsThreadable());
    EXPECT_TRUE(null.HandleInvalidState());
    null.BeginFrame();
    EXPECT_TRUE(null.IsInsideFrame());
    null.EndFrame();
    EXPECT_FALSE(null.IsInsideFrame());
    null.PresentFrame();
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    EXPECT_TRUE(IsGfxDeviceCreated());
    EXPECT_EQ(&device, &GetGfxDevice());
    EXPECT_EQ(&device, &GetGfxDevice2());
    EXPECT_EQ(&device, &GetRealGfxDevice());
    EXPECT_EQ(&device, &GetRealGfxDevice2());
    device.SetInvertProjectionMatrix(true);
    EXPECT_TRUE(GfxDevice::GetInvertProjectionMatrix());
    SetGfxDevice(nullptr);
    EXPECT_EQ(&null, &GetGfxDevice());
    EXPECT_FALSE(GfxDevice::GetInvertProjectionMatrix());
}

TEST(GraphicsCaps, StartingValues)
{
    const GraphicsCaps caps;
    EXPECT_EQ(20, caps.shaderCapsLevel);
    EXPECT_EQ(8, caps.maxLights);
    EXPECT_EQ(1, caps.maxAnisoLevel);
    EXPECT_EQ(8, caps.maxTexUnits);
    EXPECT_EQ(1, caps.maxTexCoords);
    EXPECT_EQ(1, caps.maxTexImageUnits);
    EXPECT_EQ(256, caps.maxTextureSize);
    EXPECT_EQ(64, caps.maxCubeMapSize);
    EXPECT_EQ(128, caps.maxRenderTextureSize);
    EXPECT_EQ(1, caps.maxMRTs);
    EXPECT_TRUE(caps.hasFixedFunction);
    EXPECT_EQ(0, caps.npotSupport);
    EXPECT_TRUE(caps.rendererString.empty());
    for (int f = 0; f < kTextureFormatCapsCount; ++f)
        EXPECT_EQ(f <= 14, caps.IsTextureFormatSupported(f)) << f;
    for (int f = 0; f < kRenderTextureFormatCapsCount; ++f)
        EXPECT_EQ(f == 7 || f == 9, caps.IsRenderTextureFormatSupported(f)) << f;
    EXPECT_STREQ("", GetGPUUnsupportedReason(caps));

    RecordingGfxDevice device;
    // The limit itself is allowed and applies to width and height alike: 128 by 128 passes, 129 in
    // either place fails.
    EXPECT_TRUE(device.SupportsRenderTextureSize(128, 128));
    EXPECT_FALSE(device.SupportsRenderTextureSize(129, 16));
    EXPECT_FALSE(device.SupportsRenderTextureSize(16, 129));
}

namespace
{
// A buffer whose stream 0 maps onto its own memory, or refuses to.
class TestVBO : public VBO
{
public:
    explicit TestVBO(bool refuse) : m_Refuse(refuse) {}
    void UpdateVertexData(const VertexBufferData&) override {}
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const ShaderChannelBindings&, uint32_t, uint32_t, GfxPrimitiveType, uint32_t, uint32_t) override {}
    void DrawCustomIndexed(const ShaderChannelBindings&, const uint16_t*, uint32_t, GfxPrimitiveType, uint32_t,
                           uint32_t, uint32_t) override
    {
    }
    // A refusal leaves the output and the mapped flag untouched. Otherwise the flag is set here
    // and cleared in UnmapVertexStream, and only the buffer pointer of the output is filled in.
    bool MapVertexStream(VertexStreamData& out, unsigned stream) override
    {
        if (m_Refuse)
            return false;
        out.buffer = memory;
        m_IsStreamMapped[stream] = 1;
        return true;
    }
    void UnmapVertexStream(unsigned stream) override
    {
        m_IsStreamMapped[stream] = 0;
        ++unmaps;
    }
    bool IsVertexBufferLost() const override { return false; }
    int GetRuntimeMemorySize() const override { return 0; }
    void Recreate() override { ++recreates; }
    void ResetBuffers() override { ++resets; }

    uint8_t memory[64] = {};
    int unmaps = 0, recreates = 0, resets = 0;
    bool m_Refuse;
};

std::atomic<int> g_JobsFinished{0};
std::vector<std::string> g_SkinEvents;

void SlowSkin(SkinMeshInfo& info)
{
    // The delay makes a missing wait visible: buffers released before the jobs end would be logged
    // with a count below 2.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::memset(info.outVertices, (int)(intptr_t)info.userData, 64);
    ++g_JobsFinished;
}

void FreeScratch(SkinMeshInfo& info)
{
    g_SkinEvents.push_back("free " + std::to_string((intptr_t)info.userData) + " after " +
                           std::to_string(g_JobsFinished.load()));
}
}

TEST(GfxDeviceSkinning, PassRunsJobsOnWorkersAndReleasesInRecordOrder)
{
    CreateJobScheduler();
    ASSERT_NE(nullptr, GetJobScheduler());
    RecordingGfxDevice device;

    device.BeginSkinning(0);
    device.EndSkinning();  // an empty pass only waits

    TestVBO a(false), refused(true), c(false);
    SkinMeshInfo info;
    info.skin = &SlowSkin;
    info.freeBuffer = &FreeScratch;
    device.BeginSkinning(3);
    info.userData = (void*)(intptr_t)1;
    EXPECT_TRUE(device.SkinMesh(info, &a));
    // The same info object is reused while the first job may still be running. That job has to see
    // 1, so the device must keep its own copy of what it was given.
    info.userData = (void*)(intptr_t)2;
    EXPECT_FALSE(device.SkinMesh(info, &refused));
    ASSERT_EQ(1u, g_SkinEvents.size());  // released at once
    // Only the start is compared, because the first job may or may not have finished by now: the
    // text ends in 0 or 1.
    EXPECT_EQ("free 2", g_SkinEvents[0].substr(0, 6));
    info.userData = (void*)(intptr_t)3;
    EXPECT_TRUE(device.SkinMesh(info, &c));
    device.EndSkinning();
    EXPECT_EQ(2, g_JobsFinished.load());
    // The first entry is compared with itself, as its count varies with timing. The others must
    // say 2, which proves that both jobs ended before their buffers were released, and must follow
    // the order of the SkinMesh calls.
    EXPECT_EQ((std::vector<std::string>{g_SkinEvents[0], "free 1 after 2", "free 3 after 2"}), g_SkinEvents);
    EXPECT_EQ(1, a.unmaps);
    EXPECT_EQ(1, c.unmaps);
    EXPECT_EQ(0, refused.unmaps);
    EXPECT_EQ(1, a.memory[0]);
    EXPECT_EQ(1, a.memory[63]);
    EXPECT_EQ(3, c.memory[10]);
    DestroyJobScheduler();
}

TEST(GfxDevice, VBOListRecreatesAndForgetsEveryLiveBuffer)
{
    RecordingGfxDevice device;
    TestVBO a(false), b(false);
    {
        TestVBO gone(false);
        // The buffer dies at the closing brace while still linked. Its destruction has to take it
        // off the list, or the calls below would reach a dead object.
        device.LinkVBO(gone);
    }
    device.LinkVBO(a);
    device.LinkVBO(b);
    device.RecreateAllVBOs();
    device.ForgetAllVBOBuffers();
    GfxDevice::UnlinkVBO(b);
    // The buffer b is off the list by now, so this second round resets a alone: a ends at 2 and b
    // at 1.
    device.ForgetAllVBOBuffers();
    EXPECT_EQ(1, a.recreates);
    EXPECT_EQ(1, b.recreates);
    EXPECT_EQ(2, a.resets);
    EXPECT_EQ(1, b.resets);
    VBO* own = device.CreateVBO();
    device.DeleteVBO(own);
}
