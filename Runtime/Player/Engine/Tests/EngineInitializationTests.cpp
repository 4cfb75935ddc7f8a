// Engine start-up with graphics runs once per process, sizes the job scheduler from the
// processor count and announces the engine version; shutdown leaves no object behind. Start-up
// registers the shader asset classes, whose objects main data holds (graphics settings above all).

#include <gtest/gtest.h>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Player/Engine/EngineInitialization.h"
#include "Runtime/Shaders/GraphicsSettings.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
int g_Processors = 1;
int FakeProcessors() { return g_Processors; }
} // namespace

TEST(EngineInitializationTest, WorkerCountIsProcessorsLessOneCappedAt128)
{
    SetEngineProcessorCountSource(&FakeProcessors);
    const int cases[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {129, 128}, {200, 128}};
    for (const auto& c : cases)
    {
        g_Processors = c[0];
        EXPECT_EQ(GetEngineJobWorkerCount(), c[1]) << c[0] << " processors";
    }
    SetEngineProcessorCountSource(nullptr);
}

TEST(EngineInitializationTest, StartUpOnceThenCleanupLeavesNothing)
{
    EXPECT_TRUE(InitializeEngine());
    EXPECT_TRUE(Thread::CurrentThreadIsMainThread());
    // Class IDs 30, 48 and 94 of the file format.
    {
        Object* settings = Object::Produce(30, 0, kMemBaseObject, kCreateAndRegister);
        Object* shader = Object::Produce(48, 0, kMemBaseObject, kCreateAndRegister);
        Object* mapper = Object::Produce(94, 0, kMemBaseObject, kCreateAndRegister);
        EXPECT_NE(dynamic_cast<GraphicsSettings*>(settings), nullptr);
        EXPECT_NE(dynamic_cast<Shader*>(shader), nullptr);
        EXPECT_NE(dynamic_cast<ScriptMapper*>(mapper), nullptr);
        for (Object* object : {settings, shader, mapper})
            if (object)
                DestroySingleObject(object);
    }
    SetEngineProcessorCountSource(&FakeProcessors);
    g_Processors = 3;
    {
        CoreTesting::LogCapture log;
        EXPECT_TRUE(InitializeEngineGraphics());
        EXPECT_EQ(log.Count("Initialize engine version: 4.5.5p5"), 1);
    }
    JobScheduler* scheduler = GetJobScheduler();
    ASSERT_NE(scheduler, nullptr);
    EXPECT_EQ(scheduler->GetWorkerCount(), 2);
    {
        CoreTesting::LogCapture log;
        g_Processors = 9;
        EXPECT_TRUE(InitializeEngineGraphics());
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(GetJobScheduler(), scheduler);
        EXPECT_EQ(scheduler->GetWorkerCount(), 2);
    }
    SetEngineProcessorCountSource(nullptr);
    CleanupEngine();
    EXPECT_EQ(GetJobScheduler(), nullptr);
    EXPECT_EQ(FindAllDerivedObjects(Object::ClassID, nullptr, 0), 0);
}
