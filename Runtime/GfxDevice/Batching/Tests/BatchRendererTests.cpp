// The render loop's batch queue: what flushes it, how a lone entry and a run are drawn, and draws
// that may not wait, checked in the order the calls reach a log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/Batching/BatchRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"

namespace
{
// Shared by the fake renderers and the batch routines, so one list holds both kinds of draw in the
// order they happen. SetUp clears it, and tests clear it again between their parts.
std::vector<std::string> g_Log;

// The two answers are plain fields, so a test can switch them between one Add and the next.
class TexGenDevice : public NullGfxDevice
{
public:
    bool IsPositionRequiredForTexGen() const override { return positions; }
    bool IsNormalRequiredForTexGen() const override { return normals; }
    bool positions = false;
    bool normals = false;
};

class FakeRenderer : public BatchableRenderer
{
public:
    // In these tests type 1 reaches the mesh routine, 4 the sprite routine and 8 the particle
    // routine; mode matters for type 8.
    FakeRenderer(const char* name, int type, int mode = 0) : m_Name(name), m_Type(type), m_Mode(mode) {}
    int GetBatchRendererType() const override { return m_Type; }
    int GetParticleRenderMode() const override { return m_Mode; }
    void Render(int subset, const ShaderChannelBindings&) override
    {
        g_Log.push_back("render " + m_Name + " " + std::to_string(subset));
    }
    const std::string& Name() const { return m_Name; }

private:
    std::string m_Name;
    int m_Type;
    int m_Mode;
};

// Writes one line for a whole run, names in queue order. The cast relies on the entries holding
// nothing but FakeRenderer objects.
void LogBatch(const char* kind, const BatchEntry* entries, int count)
{
    std::string line = std::string("batch ") + kind;
    for (int i = 0; i < count; ++i)
        line += " " + static_cast<FakeRenderer*>(entries[i].renderer)->Name();
    g_Log.push_back(line);
}

BatchRendererRoutines Routines()
{
    BatchRendererRoutines routines;
    routines.meshes = [](const BatchEntry* e, int n, const ShaderChannelBindings&) { LogBatch("meshes", e, n); };
    routines.sprites = [](const BatchEntry* e, int n, const ShaderChannelBindings&) { LogBatch("sprites", e, n); };
    routines.particles = [](const BatchEntry* e, int n, const ShaderChannelBindings&) { LogBatch("particles", e, n); };
    // Element 12 is the x translation, which tells the matrices apart. The type logged here is the
    // last argument of Add, not the renderer's batch type: the lone entry below has batch type 1
    // and logs type 2.
    routines.setupObjectMatrix = [](const Matrix4x4f& m, int type) {
        g_Log.push_back("matrix x " + std::to_string(static_cast<int>(m.m_Data[12])) + " type " + std::to_string(type));
    };
    return routines;
}

Matrix4x4f Translation(float x)
{
    Matrix4x4f m;
    m.SetIdentity();
    m.m_Data[12] = x;
    return m;
}

class BatchRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Log.clear();
        // The current device must be remembered before it is replaced. TearDown puts it back
        // because the test's device dies with the fixture, and the global one would otherwise
        // point at a dead object.
        previous = &GetGfxDevice();
        SetGfxDevice(&device);
        positions.Bind(kShaderChannelVertex, 1);
        // Feeds a position like the first set and differs only by the colour, so a flush between
        // the two comes from the change of bindings alone.
        other.Bind(kShaderChannelVertex, 1);
        other.Bind(kShaderChannelColor, 2);
        noPosition.Bind(kShaderChannelColor, 2);
    }
    void TearDown() override { SetGfxDevice(previous); }

    TexGenDevice device;
    GfxDevice* previous = nullptr;
    ShaderChannelBindings positions;
    ShaderChannelBindings other;
    ShaderChannelBindings noPosition;
};

using Log = std::vector<std::string>;

TEST_F(BatchRendererTest, OtherBindingsOrAnotherTypeFlushTheQueueFirst)
{
    BatchRenderer queue(Routines());
    FakeRenderer a("a", 1), b("b", 1), c("c", 1), s("s", 4), t("t", 4);
    queue.Add(a, 0, &positions, Translation(1), 0);
    queue.Add(b, 0, &positions, Translation(2), 0);
    EXPECT_TRUE(g_Log.empty()) << "two meshes with one binding wait";
    queue.Add(c, 0, &other, Translation(3), 0);
    EXPECT_EQ(g_Log, (Log{"batch meshes a b"}));
    // Same bindings as c, so the change from type 1 to type 4 alone flushes. The queue then holds
    // one entry, which goes through Render with its matrix instead of the batch routine.
    queue.Add(s, 0, &other, Translation(4), 0);
    EXPECT_EQ(g_Log, (Log{"batch meshes a b", "matrix x 3 type 0", "render c 0"})) << "c alone, with its matrix";
    // Subset 2 against 0 for s, and another matrix: neither splits the run.
    queue.Add(t, 2, &other, Translation(5), 0);
    queue.Flush();
    EXPECT_EQ(g_Log, (Log{"batch meshes a b", "matrix x 3 type 0", "render c 0", "batch sprites s t"}));
    EXPECT_EQ(queue.GetQueuedCount(), 0);
}

TEST_F(BatchRendererTest, ALoneEntryIsDrawnWithItsOwnMatrixAndAnUnknownTypeDrawsNothing)
{
    BatchRenderer queue(Routines());
    FakeRenderer lone("lone", 1);
    queue.Add(lone, 3, &positions, Translation(7), 2);
    queue.Flush();
    EXPECT_EQ(g_Log, (Log{"matrix x 7 type 2", "render lone 3"}));

    g_Log.clear();
    // Same type, bindings and matrix, so the pair would make a run if type 2 could be queued.
    FakeRenderer u("u", 2), v("v", 2);
    queue.Add(u, 0, &positions, Translation(1), 0);
    queue.Add(v, 0, &positions, Translation(1), 0);
    queue.Flush();
    EXPECT_EQ(g_Log, (Log{"matrix x 1 type 0", "render u 0", "matrix x 1 type 0", "render v 0"}))
        << "type 2 is never queued: each is drawn at once and the flush draws nothing more";

    g_Log.clear();
    FakeRenderer p("p", 8), q("q", 8), r("r", 8, 4);
    queue.Add(p, 0, &positions, Translation(1), 0);
    queue.Add(q, 0, &positions, Translation(1), 0);
    // r is drawn inside Add and does not flush p and q, so it comes ahead of them in the log
    // although it was added last.
    queue.Add(r, 0, &positions, Translation(9), 0);
    queue.Flush();
    EXPECT_EQ(g_Log, (Log{"matrix x 9 type 0", "render r 0", "batch particles p q"}))
        << "particles of render mode 4 are not batched";

    g_Log.clear();
    BatchRendererRoutines none = Routines();
    // Two entries are needed here: a lone one would be drawn through Render and never reach the
    // absent routine.
    none.particles = nullptr;
    BatchRenderer withoutRoutine(none);
    withoutRoutine.Add(p, 0, &positions, Translation(1), 0);
    withoutRoutine.Add(q, 0, &positions, Translation(1), 0);
    withoutRoutine.Flush();
    EXPECT_TRUE(g_Log.empty()) << "a run of a type without a batch routine draws nothing";
    EXPECT_EQ(withoutRoutine.GetQueuedCount(), 0);
}

TEST_F(BatchRendererTest, ADrawNeedingTexGenInputsOrNoPositionIsDrawnAtOnceWhileTheOthersStayQueued)
{
    BatchRenderer queue(Routines());
    FakeRenderer a("a", 1), b("b", 1), g("g", 1), n("n", 1), z("z", 1);
    queue.Add(a, 0, &positions, Translation(1), 0);
    // The flag is up only while g is added, and the other one only while n is, so each reason is
    // tested by itself. Both draws bypass the queue without flushing it.
    device.positions = true;
    queue.Add(g, 0, &positions, Translation(5), 0);
    device.positions = false;
    device.normals = true;
    queue.Add(n, 0, &positions, Translation(6), 0);
    device.normals = false;
    queue.Add(b, 0, &positions, Translation(2), 0);
    EXPECT_EQ(g_Log, (Log{"matrix x 5 type 0", "render g 0", "matrix x 6 type 0", "render n 0"}));
    EXPECT_EQ(queue.GetQueuedCount(), 2);
    queue.Flush();
    // a and b were added on either side of g and n and still end up in one run.
    EXPECT_EQ(g_Log.back(), "batch meshes a b");

    g_Log.clear();
    // The queue is empty and the device asks for nothing, so the bindings are the only reason for
    // z to be drawn at once.
    queue.Add(z, 1, &noPosition, Translation(4), 0);
    EXPECT_EQ(g_Log, (Log{"matrix x 4 type 0", "render z 1"})) << "bindings that feed no position are not queued";
}
} // namespace
