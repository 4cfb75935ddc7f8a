// The memory manager's new/delete allocator in both layouts of its presence marks. Part of the
// manager test binary, whose main() sets the manager up (and, for the directory run, limits the
// address space first).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "Runtime/Core/Memory/Tests/MemoryTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/AddressSanitizerPoison.h"
#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"

extern "C" int CorvaMemoryOperatorsLinked();

// In MemoryManagerTests.cpp, beside main().
const char* DirectoryMarksRunVariable();
bool IsDirectoryMarksRun();

namespace
{
using MemoryTests::kFlatMarksPossible;

MemoryManager& Manager()
{
    return GetMemoryManager();
}
} // namespace

// The manager's new/delete allocator keeps its marks in the flat table when the system grants
// it, and in the directory layout when it refuses (the directory run below) or a thread
// sanitizer build leaves no room. Either way the global operators, the labelled entry points and
// the manager's own path find the same marks, whichever thread made the block.
TEST(MemoryManagerNewDeleteMarks, FlatUnlessTheTableIsRefusedAndEveryPathFindsThem)
{
    auto* newDelete = static_cast<IphoneNewLabelAllocator*>(Manager().GetAllocator(kMemNewDelete));
    ASSERT_EQ(&ManagerNewDeleteAllocator(), newDelete);
    EXPECT_EQ(kFlatMarksPossible && !IsDirectoryMarksRun(), newDelete->UsesFlatMarks());
    // A sanitizer build has its own operators, outside the manager.
    const bool operators = CorvaMemoryOperatorsLinked() != 0;
    auto make = [&](int path) -> void* {
        if (path == 0)
            return MallocWithLabel(40, 16, kMemNewDelete, 0, "", 0);
        if (path == 1 || !operators)
            return Manager().Allocate(40, 16, kMemNewDelete, 0, "", 0);
        return ::operator new(40);
    };
    auto release = [&](int path, void* block) {
        if (path == 0 || !operators)
            FreeWithLabel(block, kMemNewDelete);
        else if (path == 1)
            Manager().Deallocate(block, kMemNewDelete);
        else
            ::operator delete(block);
    };

    CoreTesting::LogCapture console;
    for (bool elsewhere : {false, true})
    {
        for (int madeBy = 0; madeBy < 3; ++madeBy)
        {
            // Made on this thread or another, freed through the next path on this thread; only
            // the address is asked about after the free.
            void* block = nullptr;
            if (elsewhere)
                std::thread([&] { block = make(madeBy); }).join();
            else
                block = make(madeBy);
            ASSERT_NE(nullptr, block);
            EXPECT_TRUE(newDelete->Contains(block));
            EXPECT_EQ(newDelete, Manager().FindOwningAllocator(block));
            const uintptr_t address = (uintptr_t)block;
            release((madeBy + 1) % 3, block);
            EXPECT_FALSE(newDelete->Contains(reinterpret_cast<void*>(address)));
        }
    }
    EXPECT_TRUE(console.Lines().empty());

    // A second free is reported once and left alone; null is no bad free.
    void* twice = make(2);
    const uintptr_t twiceAddress = (uintptr_t)twice;
    release(2, twice);
    release(0, reinterpret_cast<void*>(twiceAddress));
    EXPECT_EQ(1, console.Count("freed with label NewDelete is not owned by any allocator"));
    release(0, nullptr);
    release(2, nullptr);
    EXPECT_EQ(1u, console.Lines().size());
}

namespace
{
// After the clean-up the NewDelete label is the fallback heap's like every other: the global
// operators and the labelled entry points leave the flat table alone, and a block of the
// destroyed allocator is dropped (its mark stays, nothing reaches the system heap).
void CleanUpThenUseTheNewDeleteLabel()
{
    MemoryManager& manager = GetMemoryManager();
    IphoneNewLabelAllocator& newDelete = ManagerNewDeleteAllocator();
    const bool operators = CorvaMemoryOperatorsLinked() != 0;
    void* before = operators ? ::operator new(48) : MallocWithLabel(48, 16, kMemNewDelete, 0, "", 0);
    bool ok = newDelete.Contains(before);
    MemoryManagerThreadCleanup();
    ok = ok && !manager.IsActive();
    auto* fallback = manager.GetFallbackAllocator();
    const size_t held = fallback->GetAllocatedMemorySize();
    void* labelled = MallocWithLabel(48, 16, kMemNewDelete, 0, "", 0);
    void* viaNew = operators ? ::operator new(48) : MallocWithLabel(48, 16, kMemNewDelete, 0, "", 0);
    ok = ok && fallback->Contains(labelled) && fallback->Contains(viaNew);
    ok = ok && !newDelete.Contains(labelled) && !newDelete.Contains(viaNew);
    FreeWithLabel(labelled, kMemNewDelete);
    if (operators)
        ::operator delete(viaNew);
    else
        FreeWithLabel(viaNew, kMemNewDelete);
    ok = ok && fallback->GetAllocatedMemorySize() == held;
    if (operators)
        ::operator delete(before);
    else
        FreeWithLabel(before, kMemNewDelete);
    ok = ok && newDelete.Contains(before);
    printf(ok ? "cleanup ok\n" : "cleanup wrong\n");
}

// A block of operator new given to the system heap's free directly leaves its mark behind; when
// the system heap hands the address out again, the block is the operators' once more.
void ReleaseBehindTheOperatorsBackThenAllocateAgain()
{
    IphoneNewLabelAllocator& newDelete = ManagerNewDeleteAllocator();
    // The thread's cached blocks go back first, so that both requests reach the system heap.
    SystemHeapCache::ReturnCurrentThread();
    void* first = ::operator new(48);
    // Laundered, so that the compiler lets the deliberate mismatch be.
    void* volatile behind = first;
    free(behind);
    void* again = ::operator new(48);
    // The scenario needs the system heap to serve the address again, as its per-thread cache
    // does for the last block freed.
    printf("same address %d\n", again == first ? 1 : 0);
    bool ok = newDelete.Contains(again);
    // Only the address is asked about once the block is gone; laundered like the one above.
    void* volatile released = again;
    ::operator delete(again);
    ok = ok && !newDelete.Contains(released);
    printf(ok ? "taken over\n" : "not taken over\n");
}

using MemoryTests::RunInChild;
} // namespace

TEST(MemoryManagerNewDeleteMarks, AMarkLeftByABlockFreedBehindTheOperatorsIsTakenOver)
{
    if (!CorvaMemoryOperatorsLinked())
        GTEST_SKIP() << "sanitizer build: the sanitizer's operators are in place";
    int status = 0;
    const std::string output = RunInChild(ReleaseBehindTheOperatorsBackThenAllocateAgain, &status);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(0, WEXITSTATUS(status)) << output;
    EXPECT_EQ("same address 1\ntaken over\n", output);
}

TEST(MemoryManagerNewDeleteMarks, AfterTheCleanupTheLabelGoesToTheFallbackHeap)
{
    int status = 0;
    const std::string output = RunInChild(CleanUpThenUseTheNewDeleteLabel, &status);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ("cleanup ok\n", output);
}

// This whole binary again, with an address-space limit that refuses the flat table: the manager
// falls back to the directory layout and every test still passes on it.
TEST(MemoryManagerNewDeleteMarks, EveryTestPassesWhenTheFlatTableIsRefused)
{
    if (IsDirectoryMarksRun())
        GTEST_SKIP() << "this is the directory run";
    if (!kFlatMarksPossible)
        GTEST_SKIP() << "thread sanitizer build: every run is a directory run";
#ifdef CORVA_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit leaves";
#endif
    int status = 0;
    const std::string output = MemoryTests::RunThisBinaryAgain(DirectoryMarksRunVariable(), &status);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << output;
    EXPECT_EQ(0, WEXITSTATUS(status)) << output;
    EXPECT_NE(std::string::npos,
              output.find("[       OK ] MemoryManagerNewDeleteMarks.FlatUnlessTheTableIsRefusedAndEveryPathFindsThem"))
        << output;
    EXPECT_NE(std::string::npos, output.find("[  PASSED  ]")) << output;
    EXPECT_EQ(std::string::npos, output.find("[  FAILED  ]")) << output;
}

