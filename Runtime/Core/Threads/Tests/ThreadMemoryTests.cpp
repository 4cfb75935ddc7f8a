// Engine threads with the memory manager set up. main() below plays the runtime start, which a
// process can do only once, so these tests have a binary of their own.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Memory/TLSAllocator.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Core/Threads/Tests/WaitUntil.h"
#include "Runtime/Core/Threads/Thread.h"

using ThreadTesting::WaitUntil;

namespace
{
struct TempStackSeen
{
    bool assigned = false;
    size_t blockSize = 0;
    bool blockInOwnStack = false;
    std::atomic<bool> mayReturn{false};
};

void* UseTempStack(void* data)
{
    TempStackSeen* seen = static_cast<TempStackSeen*>(data);
    TLSAllocator<StackAllocator>* temp = GetMemoryManager().GetTempAllocator();
    seen->assigned = temp->IsAssigned();
    if (seen->assigned)
    {
        seen->blockSize = temp->GetCurrentAllocator()->GetStackBlockSize();
        void* block = MallocWithLabel(100, 16, kMemTempAlloc, 0, "", __LINE__);
        seen->blockInOwnStack = temp->GetCurrentAllocator()->InBlock(block);
        FreeWithLabel(block, kMemTempAlloc);
    }
    while (!seen->mayReturn.load())
        Thread::Sleep(0.0005);
    return nullptr;
}
} // namespace

TEST(ThreadMemory, AThreadHasItsOwnTempStackUntilItStopsRunning)
{
    ASSERT_TRUE(GetMemoryManager().IsActive());
    // The stack allocator objects live under the Manager label.
    BaseAllocator* managerAllocator = GetMemoryManager().GetAllocator(kMemManager);
    const size_t before = managerAllocator->GetAllocatedMemorySize();

    TempStackSeen seen;
    Thread thread;
    thread.Run(UseTempStack, &seen);
    seen.mayReturn.store(true);
    // Not joined yet: once it says it stopped, its temp stack must already be gone.
    ASSERT_TRUE(WaitUntil([&] { return !thread.IsRunning(); }));
    EXPECT_EQ(managerAllocator->GetAllocatedMemorySize(), before);
    thread.WaitForExit();

    EXPECT_TRUE(seen.assigned);
    EXPECT_EQ(seen.blockSize, MemoryManager::kThreadTempSize);
    EXPECT_TRUE(seen.blockInOwnStack);
    // The main thread keeps its own.
    EXPECT_TRUE(GetMemoryManager().GetTempAllocator()->IsAssigned());
    EXPECT_EQ(GetMemoryManager().GetTempAllocator()->GetCurrentAllocator()->GetStackBlockSize(),
              MemoryManager::kMainThreadTempSize);
}

namespace
{
void* TempStackOfWorker(void* data)
{
    TLSAllocator<StackAllocator>* temp = GetMemoryManager().GetTempAllocator();
    *static_cast<bool*>(data) = temp->IsAssigned() && !Thread::CurrentThreadIsMainThread() &&
                                temp->GetCurrentAllocator()->GetStackBlockSize() == MemoryManager::kThreadTempSize;
    return nullptr;
}
} // namespace

TEST(ThreadMemory, JobSchedulerWorkersHaveTempStacks)
{
    BaseAllocator* managerAllocator = GetMemoryManager().GetAllocator(kMemManager);
    const size_t before = managerAllocator->GetAllocatedMemorySize();
    {
        JobScheduler scheduler(2);
        // Run on the workers, not by this thread helping: wait for the answers before waiting.
        bool answers[2] = {false, false};
        std::atomic<int> done{0};
        struct Job
        {
            bool* answer;
            std::atomic<int>* done;
            static void* Run(void* data)
            {
                Job* job = static_cast<Job*>(data);
                TempStackOfWorker(job->answer);
                job->done->fetch_add(1);
                return nullptr;
            }
        } jobs[2] = {{&answers[0], &done}, {&answers[1], &done}};
        const int group = scheduler.BeginGroup(2);
        for (Job& job : jobs)
            ASSERT_TRUE(scheduler.SubmitJob(group, Job::Run, &job, nullptr));
        ASSERT_TRUE(WaitUntil([&] { return done.load() == 2; }));
        scheduler.WaitForGroup(group);
        EXPECT_TRUE(answers[0]);
        EXPECT_TRUE(answers[1]);
    }
    // The workers' stacks went with them.
    EXPECT_EQ(managerAllocator->GetAllocatedMemorySize(), before);
}

int main(int argc, char** argv)
{
    // The runtime start: record the main thread, then build the allocators.
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    MemoryManagerThreadInitialize();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
