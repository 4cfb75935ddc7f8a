// What the heaps and the manager do when the system refuses the presence map its room: under an
// address-space limit the heap gives no block it could not recognise again, and a bad free found
// while another is being logged is written out once instead of reporting itself without end.
// Both run in a child process, as they change the process's limits and hooks.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/AddressSanitizerPoison.h"
#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/Tests/MemoryTestSupport.h"

namespace
{
using MemoryTests::RunInChild;

void AllocateFromAHeapWithoutRoomForItsMap()
{
    // Made before the limit, as a heap of the engine is made at its start.
    auto* heap = new DynamicHeapAllocator<LowLevelAllocator>(256 * 1024, 0, true, "ALLOC_TEST_REFUSED");
    // Room for a few more megabytes of mappings, far below the 16 GB a presence map's directory
    // reserves.
    if (!MemoryTests::LimitAddressSpaceToMappedPlus(64u * 1024u * 1024u))
    {
        printf("could not limit the address space\n");
        return;
    }
    const size_t before = heap->GetAllocatedMemorySize();
    int served = 0, unrecognised = 0;
    for (size_t size : {16, 200, 4000, 100000})
    {
        void* block = heap->Allocate(size, 16);
        if (!block)
            continue;
        ++served;
        if (!heap->Contains(block))
            ++unrecognised;
        heap->Deallocate(block);
    }
    printf("served %d unrecognised %d counted %zu\n", served, unrecognised, heap->GetAllocatedMemorySize() - before);
}

// Every line the log writes frees a block nobody allocated: the report of that free is a log
// line of its own.
int FreeForeignBlockOnEveryLine(int, const char*, va_list)
{
    alignas(16) static char foreign[64];
    FreeWithLabel(foreign, kMemDefault);
    return 0;
}

void FreeForeignBlockWhileLoggingOne()
{
    // The nested report goes to the error stream, which the test reads with the output.
    dup2(STDOUT_FILENO, STDERR_FILENO);
    SetConsoleOutputHook(FreeForeignBlockOnEveryLine);
    alignas(16) static char first[64];
    FreeWithLabel(first, kMemShader);
    SetConsoleOutputHook(nullptr);
    fflush(stderr);
    printf("logged\n");
}

size_t CountOf(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}
} // namespace

TEST(MemoryManagerRefusedMarks, AHeapServesOnlyBlocksItCanRecognise)
{
#if defined(CORVA_ADDRESS_SANITIZER) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's runtime reserves more address space than the limit leaves";
#endif
    int status = 0;
    const std::string output = RunInChild(AllocateFromAHeapWithoutRoomForItsMap, &status);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << output;
    EXPECT_EQ(0, WEXITSTATUS(status)) << output;
    // No block at all: the heap's map has no directory, so a block could never be freed.
    EXPECT_EQ("served 0 unrecognised 0 counted 0\n", output);
}

TEST(MemoryManagerRefusedMarks, ABadFreeWhileOneIsLoggedIsWrittenOnce)
{
    int status = 0;
    const std::string output = RunInChild(FreeForeignBlockWhileLoggingOne, &status);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ(1u, CountOf(output, "freed with label Default is not owned by any allocator")) << output.substr(0, 2000);
    EXPECT_NE(std::string::npos, output.find("logged\n"));
}
