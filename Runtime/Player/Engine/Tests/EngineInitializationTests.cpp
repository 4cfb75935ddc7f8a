// Engine start-up with graphics runs once per process, sizes the job scheduler from the
// processor count and announces the engine version; shutdown leaves no object behind. (The shader
// asset and renderer classes are registered through start-up steps: see EngineOrderTests and the
// engine platform's module-class tests.)

#include <gtest/gtest.h>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Player/Engine/EngineInitialization.h"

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
