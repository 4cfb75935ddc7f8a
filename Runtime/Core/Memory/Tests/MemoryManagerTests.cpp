// The memory manager after its set-up. main() below plays the runtime start: it records the
// main thread and runs the main thread's ThreadInitialize before any test.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Memory/Tests/MemoryTestSupport.h"
#include "Runtime/Core/Memory/AddressSanitizerPoison.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/GfxMemoryTracker.h"
#include "Runtime/Core/Memory/MemoryLabelVariables.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Memory/TLSAllocator.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Threads/Thread.h"

// Nonzero when the program's own operator new and delete are linked in. Tests that look for new'd
// blocks in the manager's allocators skip themselves when it returns 0, because those blocks then
// come from the sanitizer.
extern "C" int CorvaMemoryOperatorsLinked();

#ifdef CORVA_ADDRESS_SANITIZER
// The out-of-memory tests need the null return of a request no allocator can serve; the
// sanitizer's own allocator would stop the program instead.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}
#endif

namespace
{
MemoryManager& Manager()
{
    return GetMemoryManager();
}

// Byte i gets seed + 13 * i, cut to eight bits: seed 5 gives 5, 18, 31 and so on. As 13 is odd,
// the pattern repeats only after 256 bytes, so data shifted by a smaller distance does not match.
void Fill(void* block, size_t size, unsigned seed)
{
    auto* bytes = static_cast<unsigned char*>(block);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (unsigned char)(seed + i * 13);
}

// Recomputes the pattern of Fill from the same seed. A byte depends only on the seed and its
// index, so a shorter size than the filled one checks just that prefix, which the realloc tests
// rely on. A size of 0 gives true.
bool Holds(const void* block, size_t size, unsigned seed)
{
    auto* bytes = static_cast<const unsigned char*>(block);
    for (size_t i = 0; i < size; ++i)
        if (bytes[i] != (unsigned char)(seed + i * 13))
            return false;
    return true;
}

using MemoryTests::RunInChild;
} // namespace

namespace
{
// Made by a static initialiser, before the set-up: it lives in the fallback heap.
std::vector<int>* g_EarlyVector = new std::vector<int>(1000, 42);
} // namespace

TEST(MemoryManagerSetup, BlocksFromBeforeTheSetupAreFreedThroughTheFallbackHeap)
{
    if (!CorvaMemoryOperatorsLinked())
        GTEST_SKIP() << "sanitizer build: the sanitizer's operators are in place";
    DynamicHeapAllocator<LowLevelAllocator>* fallback = Manager().GetFallbackAllocator();
    ASSERT_TRUE(fallback->Contains(g_EarlyVector));
    ASSERT_TRUE(fallback->Contains(g_EarlyVector->data()));
    EXPECT_EQ(42, (*g_EarlyVector)[999]);
    // Read before the delete, while both the vector object and its element array still count.
    const size_t before = fallback->GetAllocatedMemorySize();
    CoreTesting::LogCapture console;
    delete g_EarlyVector;
    g_EarlyVector = nullptr;
    // The statistics drop by the requested sizes alone: the vector object plus 1000 ints, 4000
    // bytes with a 4-byte int. Headers or rounding counted in the statistics would break this
    // equality.
    EXPECT_EQ(before - sizeof(std::vector<int>) - 1000 * sizeof(int), fallback->GetAllocatedMemorySize());
    EXPECT_TRUE(console.Lines().empty()) << "no wrong-label warning for the fallback heap's blocks";
}

TEST(MemoryManagerSetup, AllocatorsAndLabelRouting)
{
    ASSERT_TRUE(Manager().IsActive());
    ASSERT_EQ(5, Manager().GetAllocatorCount());
    // In index order, as GetAllocatorAt(i) is compared with names[i]. Changing the order in which
    // the set-up registers allocators means changing this list too.
    const char* names[] = {"ALLOC_DEFAULT", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER"};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(names[i], Manager().GetAllocatorAt(i)->GetName());

    struct Route
    {
        MemoryLabel label;
        const char* allocator;
    };
    const Route routes[] = {
        {kMemDefault, "ALLOC_DEFAULT"},        {kMemNewDelete, "IOS new_delete"},  {kMemBaseObject, "ALLOC_GAMEOBJECT"},
        {kMemDynamicGeometry, "ALLOC_GFX"},    {kMemVertexData, "ALLOC_GFX"},      {kMemImmediateGeometry, "ALLOC_GFX"},
        {kMemGeometry, "ALLOC_GFX"},           {kMemBatchedGeometry, "ALLOC_GFX"}, {kMemTexture, "ALLOC_GFX"},
        {kMemProfiler, "ALLOC_PROFILER"},      {kMemMemoryProfiler, "ALLOC_PROFILER"},
        {kMemMemoryProfilerString, "ALLOC_PROFILER"}, {kMemShader, "ALLOC_DEFAULT"},
        {kMemTempOverflow, "ALLOC_DEFAULT"},   {kMemPoolAlloc, "ALLOC_DEFAULT"},   {kMemWinRTTLS, "ALLOC_DEFAULT"},
        {kMemStaticString, "ALLOC_FALLBACK"},  {kMemTempAlloc, "ALLOC_TEMP_THREAD"},
    };
    // Compares names rather than pointers, so one table also covers the fallback heap and the
    // thread's temp allocator, which are not among the five indexed ones.
    for (const Route& route : routes)
        EXPECT_STREQ(route.allocator, Manager().GetAllocator(route.label)->GetName()) << route.label;
    // The last label is 85, so 86 is the first value past the end and -1 lies just below the
    // start. Both must give null instead of reading outside the routing table.
    EXPECT_EQ(nullptr, Manager().GetAllocator((MemoryLabel)86));
    EXPECT_EQ(nullptr, Manager().GetAllocator((MemoryLabel)-1));
}

TEST(MemoryManagerSetup, LabelNames)
{
    EXPECT_STREQ("Default", GetMemoryLabelName(0));
    EXPECT_STREQ("NewDelete", GetMemoryLabelName(2));
    EXPECT_STREQ("TempOverflow", GetMemoryLabelName(44));
    EXPECT_STREQ("PoolAlloc", GetMemoryLabelName(61));
    EXPECT_STREQ("TempAlloc", GetMemoryLabelName(78));
    EXPECT_STREQ("WinRTTLS", GetMemoryLabelName(85));
    // The first index past the last name and one far beyond it both give Custom, so callers may
    // pass an unchecked label to the name lookup.
    EXPECT_STREQ("Custom", GetMemoryLabelName(86));
    EXPECT_STREQ("Custom", GetMemoryLabelName(1000));
}


// The label variables are filled by the time the manager exists (it was made by the first static
// initialiser that allocated), each with its own index.
TEST(MemoryManagerSetup, LabelVariablesHoldTheirIndex)
{
    GetMemoryManager();
    const struct
    {
        int32_t value;
        int32_t index;
    } cases[] = {
        {g_MemLabelDefault, 0},      {g_MemLabelPermanent, 1},   {g_MemLabelNewDelete, 2},
        {g_MemLabelTexture, 13},     {g_MemLabelBaseObject, 39}, {g_MemLabelTempOverflow, 44},
        {g_MemLabelStaticString, 56}, {g_MemLabelPoolAlloc, 61}, {g_MemLabelTempAlloc, 78},
        {g_MemLabelWinRTTLS, 85},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.index, c.value);
}
TEST(MemoryManagerAllocate, StatisticsPerLabelAreExact)
{
    // These four labels route to four different allocators. The new/delete allocator is not among
    // them, so what gtest and the containers allocate through operator new does not disturb the
    // counts.
    for (MemoryLabel label : {kMemDefault, kMemBaseObject, kMemTexture, kMemProfiler})
    {
        BaseAllocator* allocator = Manager().GetAllocator(label);
        // Blocks from elsewhere may be live already, so the checks below compare against this
        // starting point and not against zero.
        const size_t before = allocator->GetAllocatedMemorySize();
        const uint32_t countBefore = allocator->GetNumberOfAllocations();
        void* a = MallocWithLabel(1000, 16, label, 0, __FILE__, __LINE__);
        void* b = MallocWithLabel(24, 16, label, 0, __FILE__, __LINE__);
        // 1000 + 24 = 1024: the figure is the sum of the requested bytes, with no header or
        // padding in it.
        EXPECT_EQ(before + 1024u, allocator->GetAllocatedMemorySize()) << label;
        EXPECT_EQ(countBefore + 2, allocator->GetNumberOfAllocations()) << label;
        // Only a lower bound, because the peak covers the allocator's whole life and may have been
        // set higher earlier.
        EXPECT_GE(allocator->GetPeakAllocatedMemorySize(), before + 1024u);
        FreeWithLabel(a, label);
        EXPECT_EQ(before + 24u, allocator->GetAllocatedMemorySize()) << label;
        FreeWithLabel(b, label);
        EXPECT_EQ(before, allocator->GetAllocatedMemorySize()) << label;
        EXPECT_EQ(countBefore, allocator->GetNumberOfAllocations()) << label;
    }
}

TEST(MemoryManagerAllocate, AlignmentIsRaisedToMultiplesOf16)
{
    struct Row
    {
        int asked;
        int raised;
        uintptr_t served;
    };
    // The request is first rounded up to a multiple of 16, then served at the next power of two
    // that is not smaller. So 33 becomes 48 and is served at 64, and 100 becomes 112 and is served
    // at 128, while 17 becomes 32 and stays there.
    const Row rows[] = {{1, 16, 16},   {4, 16, 16},    {8, 16, 16},       {16, 16, 16},       {17, 32, 32},
                        {20, 32, 32},  {32, 32, 32},   {33, 48, 64},      {64, 64, 64},       {100, 112, 128},
                        {256, 256, 256}, {1024, 1024, 1024}, {4096, 4096, 4096}};
    for (MemoryLabel label : {kMemDefault, kMemNewDelete, kMemTempAlloc, kMemStaticString})
    {
        for (const Row& row : rows)
        {
            EXPECT_EQ(row.raised, RaiseAlignment(row.asked));
            EXPECT_EQ((int)row.served, ServedAlignment(row.asked));
            // Eight blocks are live at once, so a single address that happens to be aligned cannot
            // pass the test by itself. With 24-byte blocks, the allocator has to skip space to
            // reach the larger alignments.
            void* blocks[8];
            for (void*& block : blocks)
            {
                block = MallocWithLabel(24, row.asked, label, 0, __FILE__, __LINE__);
                ASSERT_NE(nullptr, block);
                EXPECT_EQ(0u, (uintptr_t)block % row.served) << "label " << label << " align " << row.asked;
            }
            for (void* block : blocks)
                FreeWithLabel(block, label);
        }
    }
}

TEST(MemoryManagerAllocate, OperatorNewUsesTheNewDeleteAllocator)
{
    if (!CorvaMemoryOperatorsLinked())
        GTEST_SKIP() << "sanitizer build: the sanitizer's operators are in place";
    BaseAllocator* newDelete = Manager().GetAllocator(kMemNewDelete);
    int* value = new int(7);
    EXPECT_TRUE(newDelete->Contains(value));
    // Looks the owner up from the address alone, the same question a free with the wrong label has
    // to answer.
    EXPECT_EQ(newDelete, Manager().FindOwningAllocator(value));
    delete value;
    EXPECT_FALSE(newDelete->Contains(value));

    // The language requires a non-null pointer even for zero bytes, and it must be accepted by
    // operator delete afterwards.
    void* empty = ::operator new(0);
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0u, (uintptr_t)empty % 16);
    EXPECT_GE(newDelete->GetBlockSize(empty), 4u);
    ::operator delete(empty);

    // A string of 100 characters is too long for the string's internal buffer, so data() points to
    // a heap block of its own and Contains can recognise it.
    std::vector<std::string> strings(100, std::string(100, 'x'));
    for (const std::string& s : strings)
        EXPECT_TRUE(newDelete->Contains(s.data()));
}

TEST(MemoryManagerTemp, StackOnTheMainThreadAndOverflow)
{
    TLSAllocator<StackAllocator>* temp = Manager().GetTempAllocator();
    ASSERT_NE(nullptr, temp);
    ASSERT_TRUE(temp->IsAssigned());
    // This pointer is used again after the resizes below, which depends on SetTempAllocatorSize
    // changing the stack in place.
    StackAllocator* stack = temp->GetCurrentAllocator();
    EXPECT_EQ(MemoryManager::kMainThreadTempSize, stack->GetStackBlockSize());

    // Stays live until after the first resize attempt, which must be refused because of it.
    void* a = MallocWithLabel(100, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
    EXPECT_TRUE(stack->InBlock(a));
    // Bigger than the stack: TempOverflow's allocator (the default one) serves it.
    BaseAllocator* overflow = Manager().GetAllocator(kMemTempOverflow);
    const size_t overflowBefore = overflow->GetAllocatedMemorySize();
    // Twice the stack size can't fit even in an empty stack, so the result does not depend on how
    // much is in use.
    void* big = MallocWithLabel(MemoryManager::kMainThreadTempSize * 2, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
    ASSERT_NE(nullptr, big);
    EXPECT_FALSE(stack->InBlock(big));
    EXPECT_EQ(overflowBefore + MemoryManager::kMainThreadTempSize * 2, overflow->GetAllocatedMemorySize());
    // Freed with the label it was requested with, although another allocator owns it. The temp
    // path has to recognise an overflow block and pass it on, and the two checks after this show
    // that the owner's statistics and the stack's overflow count both return.
    FreeWithLabel(big, kMemTempAlloc);
    EXPECT_EQ(overflowBefore, overflow->GetAllocatedMemorySize());
    EXPECT_EQ(0u, stack->GetOverflowBytes());

    EXPECT_FALSE(Manager().SetTempAllocatorSize(256 * 1024)) << "a live temp block forbids resizing";
    FreeWithLabel(a, kMemTempAlloc);
    EXPECT_TRUE(stack->IsEmpty());
    // Works now because the stack is empty. No block can be left pointing into the old memory when
    // it is replaced.
    EXPECT_TRUE(Manager().SetTempAllocatorSize(256 * 1024));
    EXPECT_EQ(256u * 1024u, stack->GetStackBlockSize());
    // Puts the usual size back, since later tests on this thread share the stack and the first
    // check of this test expects kMainThreadTempSize.
    EXPECT_TRUE(Manager().SetTempAllocatorSize(MemoryManager::kMainThreadTempSize));
}

TEST(MemoryManagerTemp, ThreadsGetTheirOwnStacks)
{
    std::thread withStack([] {
        // Gives this thread a stack of kThreadTempSize; the main thread's has its own size
        // constant. Without this call IsAssigned would be false, as the second thread below shows.
        MemoryManagerThreadInitialize();
        TLSAllocator<StackAllocator>* temp = Manager().GetTempAllocator();
        ASSERT_TRUE(temp->IsAssigned());
        EXPECT_EQ(MemoryManager::kThreadTempSize, temp->GetCurrentAllocator()->GetStackBlockSize());
        void* block = MallocWithLabel(64, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
        EXPECT_TRUE(temp->GetCurrentAllocator()->InBlock(block));
        FreeWithLabel(block, kMemTempAlloc);
        // On a worker this releases just the thread's own stack. The same call on the main thread
        // takes down the shared allocators, so the checks after the join make sure that the two
        // cases stay apart.
        MemoryManagerThreadCleanup();
        EXPECT_FALSE(temp->IsAssigned());
    });
    withStack.join();
    // The worker's clean-up left the manager running.
    EXPECT_TRUE(Manager().IsActive());
    EXPECT_EQ(5, Manager().GetAllocatorCount());

    // A thread that never ran ThreadInitialize: TempAlloc falls back to the default label.
    std::thread without([] {
        EXPECT_FALSE(Manager().GetTempAllocator()->IsAssigned());
        BaseAllocator* defaultAllocator = Manager().GetAllocator(kMemDefault);
        const size_t before = defaultAllocator->GetAllocatedMemorySize();
        void* block = MallocWithLabel(300, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
        ASSERT_NE(nullptr, block);
        EXPECT_TRUE(defaultAllocator->Contains(block));
        // The full 300 bytes are charged to the default allocator, and the free under
        // kMemTempAlloc must find the block there although this thread has no stack to look in.
        EXPECT_EQ(before + 300u, defaultAllocator->GetAllocatedMemorySize());
        FreeWithLabel(block, kMemTempAlloc);
        EXPECT_FALSE(defaultAllocator->Contains(block));
        EXPECT_EQ(before, defaultAllocator->GetAllocatedMemorySize());
    });
    without.join();
}

TEST(MemoryManagerFree, WrongLabelReleasesThroughTheOwnerAndWarns)
{
    // Must exist before the mismatched free, since the warning is checked through it.
    CoreTesting::LogCapture console;
    BaseAllocator* gfx = Manager().GetAllocator(kMemTexture);
    const size_t before = gfx->GetAllocatedMemorySize();
    void* block = MallocWithLabel(777, 16, kMemTexture, 0, __FILE__, __LINE__);
    // The block lies in ALLOC_GFX while the label points to ALLOC_DEFAULT. The free must go to the
    // real owner; releasing it through the label's allocator would hand that heap a block it never
    // made.
    FreeWithLabel(block, kMemDefault);
    EXPECT_FALSE(gfx->Contains(block));
    EXPECT_EQ(before, gfx->GetAllocatedMemorySize());
    ASSERT_EQ(1, console.Count("freed with label Default belongs to ALLOC_GFX"));
    EXPECT_EQ(1, console.Count("(777 bytes)"));
}

TEST(MemoryManagerFree, DoubleFreeAndForeignPointerAreReportedAndLeftAlone)
{
    CoreTesting::LogCapture console;
    BaseAllocator* defaultAllocator = Manager().GetAllocator(kMemDefault);
    // A live neighbour with known contents: if one of the bad frees below damaged the heap, its
    // pattern or the size statistics would show it.
    void* keep = MallocWithLabel(64, 16, kMemDefault, 0, __FILE__, __LINE__);
    Fill(keep, 64, 5);
    // Taken with keep allocated and nothing else of this test, so one proper free of the next
    // block brings the figure back here.
    const size_t before = defaultAllocator->GetAllocatedMemorySize();

    void* block = MallocWithLabel(64, 16, kMemDefault, 0, __FILE__, __LINE__);
    FreeWithLabel(block, kMemDefault);
    // The first free took the block out of its allocator, so the second finds no owner and only
    // writes the message. No allocation may come between the two, as it could reuse the address
    // and make the second free valid.
    FreeWithLabel(block, kMemDefault);
    EXPECT_EQ(1, console.Count("freed with label Default is not owned by any allocator"));

    if (CorvaMemoryOperatorsLinked())
    {
        int* value = new int(3);
        // Laundered through a volatile so that the compiler lets the deliberate second free be.
        int* volatile again = value;
        delete value;
        ::operator delete(again);
        EXPECT_EQ(1, console.Count("freed with label NewDelete is not owned by any allocator"));
    }

    // Aligned to 16 like a real block, so it has to be turned down by ownership and not merely by
    // its address bits.
    alignas(16) static char foreign[64];
    FreeWithLabel(foreign, kMemShader);
    EXPECT_EQ(1, console.Count("freed with label Shader is not owned by any allocator"));
    // An address inside a live block is not a block.
    FreeWithLabel(static_cast<char*>(keep) + 16, kMemDefault);
    // The count is 2 because the double free above already logged the same text once.
    EXPECT_EQ(2, console.Count("freed with label Default is not owned by any allocator"));
    // The size of a block without an owner is unknown, so there is nothing that could be copied;
    // the call returns null.
    EXPECT_EQ(nullptr, ReallocWithLabel(foreign, 10, 16, kMemDefault, 0, __FILE__, __LINE__));

    EXPECT_EQ(before, defaultAllocator->GetAllocatedMemorySize());
    EXPECT_TRUE(Holds(keep, 64, 5));
    // The heap still hands out distinct, usable blocks.
    std::vector<void*> blocks;
    // All fifty blocks are filled with different seeds before the first one is checked. If two of
    // them overlapped, the later fill would spoil the earlier pattern.
    for (int i = 0; i < 50; ++i)
    {
        blocks.push_back(MallocWithLabel(64, 16, kMemDefault, 0, __FILE__, __LINE__));
        Fill(blocks.back(), 64, (unsigned)i);
    }
    for (int i = 0; i < 50; ++i)
    {
        EXPECT_TRUE(Holds(blocks[i], 64, (unsigned)i));
        FreeWithLabel(blocks[i], kMemDefault);
    }
    FreeWithLabel(keep, kMemDefault);
}

TEST(MemoryManagerRealloc, KeepsContentsWithinAndAcrossAllocators)
{
    // Within one allocator.
    void* block = MallocWithLabel(100, 16, kMemDefault, 0, __FILE__, __LINE__);
    // The first 100 bytes are the only defined contents after the growth to 5000, so the check
    // below stops there.
    Fill(block, 100, 1);
    block = ReallocWithLabel(block, 5000, 16, kMemDefault, 0, __FILE__, __LINE__);
    ASSERT_NE(nullptr, block);
    EXPECT_TRUE(Holds(block, 100, 1));

    // Across allocators: the data moves to the label's allocator, min(old, new) bytes of it.
    struct Row
    {
        size_t oldSize;
        size_t newSize;
        MemoryLabel from;
        MemoryLabel to;
    };
    // The rows cover growing, shrinking and equal sizes, and have the temp allocator and the
    // fallback heap as sources as well as ordinary heaps.
    const Row rows[] = {{100, 5000, kMemDefault, kMemTexture},   {5000, 100, kMemTexture, kMemDefault},
                        {64, 64, kMemNewDelete, kMemBaseObject},  {300, 20, kMemTempAlloc, kMemProfiler},
                        {2000, 3000, kMemStaticString, kMemDefault}, {50, 70, kMemDefault, kMemTempAlloc}};
    for (const Row& row : rows)
    {
        void* old = MallocWithLabel(row.oldSize, 16, row.from, 0, __FILE__, __LINE__);
        // Looked up before the realloc, because afterwards the old address no longer belongs to a
        // live block.
        BaseAllocator* oldOwner = Manager().FindOwningAllocator(old);
        ASSERT_NE(nullptr, oldOwner);
        Fill(old, row.oldSize, 7);
        void* moved = ReallocWithLabel(old, row.newSize, 16, row.to, 0, __FILE__, __LINE__);
        ASSERT_NE(nullptr, moved);
        // For 300 to 20 bytes this checks 20, for 100 to 5000 it checks 100. Bytes past the old
        // size have no defined value.
        EXPECT_TRUE(Holds(moved, std::min(row.oldSize, row.newSize), 7)) << row.from << " -> " << row.to;
        BaseAllocator* newOwner = Manager().FindOwningAllocator(moved);
        // A temp request may be served by the stack or by the overflow allocator, so its owner is
        // not fixed by the label.
        if (row.to != kMemTempAlloc)
        {
            EXPECT_EQ(Manager().GetAllocator(row.to), newOwner);
        }
        // If the owner stayed the same, the block could have kept its address and Contains would
        // rightly be true. A block from the temp stack is left out as well.
        if (oldOwner != newOwner && row.from != kMemTempAlloc)
        {
            EXPECT_FALSE(oldOwner->Contains(old));
        }
        FreeWithLabel(moved, row.to);
    }
    FreeWithLabel(block, kMemDefault);
}

TEST(MemoryManagerOutOfMemory, SilentWithOptionBitZero)
{
    CoreTesting::LogCapture console;
    // 2 to the power of 46 bytes is 64 TiB, a request that the allocators are expected to fail
    // without using up real memory first.
    const size_t huge = size_t(1) << 46;
    EXPECT_EQ(nullptr, MallocWithLabel(huge, 16, kMemTexture, kAllocateOptionReturnNullIfOutOfMemory, "", 1));
    // Adding a header or alignment padding to SIZE_MAX wraps round to a small number. Unless the
    // size arithmetic catches this, the call would return a tiny block instead of null.
    EXPECT_EQ(nullptr, MallocWithLabel(SIZE_MAX, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory, "", 1));
    EXPECT_TRUE(console.Lines().empty());
}

TEST(MemoryManagerOutOfMemory, ReportOnceOnConsoleAndOnceInLog)
{
    CoreTesting::LogCapture console;
    const size_t huge = size_t(1) << 46;
    // Asks for alignment 20 so that the report shows the raised value: 20 is rounded up to 32, the
    // number expected in the second line.
    void* block = MallocWithLabel(huge, 20, kMemTexture, 0, "TextureLoader.cpp", 321);
    EXPECT_EQ(nullptr, block);
    const std::string first = "Could not allocate memory: System out of memory!\n";
    const std::string second = "Trying to allocate: " + std::to_string(huge) + "B with 32 alignment. MemoryLabel: Texture\n";
    const std::string third = "Allocation happend at: Line:321 in TextureLoader.cpp\n";
    // Two captured entries, the direct console print and the log message. Each carries the whole
    // report, so the loop puts both through the same checks.
    ASSERT_EQ(2u, console.Lines().size());
    EXPECT_EQ(kConsoleKindPrintf, console.Kinds()[0]);
    for (const std::string& line : console.Lines())
    {
        // Position 0 means that the entry starts with the three lines, in this order and with
        // nothing before them.
        EXPECT_EQ(0u, line.find(first + second + third)) << line;
        EXPECT_NE(std::string::npos, line.find("Memory overview\n\n"));
        EXPECT_NE(std::string::npos, line.find("\n[ ALLOC_DEFAULT ] used: "));
        // Zeros are expected here whatever operator new has handed out, so this line of the report
        // can't be read as a measure of use.
        EXPECT_NE(std::string::npos, line.find("\n[ IOS new_delete ] used: 0B | peak: 0B | reserved: 0B \n"));
        EXPECT_NE(std::string::npos, line.find("\n[ ALLOC_PROFILER ] used: "));
        // The overview lists the five indexed allocators; the fallback heap and the thread temp
        // allocator are not among them.
        EXPECT_EQ(std::string::npos, line.find("ALLOC_FALLBACK"));
        EXPECT_EQ(std::string::npos, line.find("ALLOC_TEMP_THREAD"));
    }
    // A label past the last one prints as Custom.
    console.Clear();
    EXPECT_EQ(nullptr, MallocWithLabel(huge, 16, (MemoryLabel)90, 0, "x.cpp", 1));
    ASSERT_EQ(2u, console.Lines().size());
    EXPECT_NE(std::string::npos, console.Lines()[0].find("MemoryLabel: Custom\n"));
}

namespace
{
void AllocateTooMuchWithNew()
{
    // Volatile hides the value from the compiler, so the oversized request is really made at run
    // time.
    volatile size_t huge = size_t(1) << 46;
    char* block = new char[huge];
    // Not reached: operator new stops the process instead of returning null.
    printf("operator new returned %p\n", (void*)block);
}
} // namespace

TEST(MemoryManagerOutOfMemory, OperatorNewReportsAndStopsTheProcess)
{
    if (!CorvaMemoryOperatorsLinked())
        GTEST_SKIP() << "sanitizer build: the sanitizer's operators are in place";
    int status = 0;
    // A child process is needed because operator new ends the process on failure, which would take
    // the other tests with it.
    const std::string output = RunInChild(AllocateTooMuchWithNew, &status);
    // WEXITSTATUS has a meaning only after a normal exit, so this has to be settled before the
    // exit code is read.
    ASSERT_TRUE(WIFEXITED(status)) << "the child must exit, not crash; status " << status;
    EXPECT_EQ(kOutOfMemoryExitCode, WEXITSTATUS(status));
    const std::string lines = "Could not allocate memory: System out of memory!\n"
                              "Trying to allocate: " +
                              std::to_string(size_t(1) << 46) +
                              "B with 16 alignment. MemoryLabel: NewDelete\n"
                              "Allocation happend at: Line:0 in Overloaded New[]\n";
    // Printed on the console, then again by the log.
    size_t first = output.find(lines);
    ASSERT_NE(std::string::npos, first) << output;
    // The search resumes behind the first copy; starting at 0 again would find the same text twice
    // and prove nothing.
    EXPECT_NE(std::string::npos, output.find(lines, first + lines.size())) << output;
    EXPECT_EQ(std::string::npos, output.find("operator new returned"));
}

namespace
{
// Exhausts the address space for real, in small blocks, so that the report itself and the log
// line after it must work with what the manager set aside.
void ExhaustMemoryWithSmallBlocks()
{
    // Leaves 16 MiB of address space beyond what is mapped. Without the limit the loops below
    // would go on taking the machine's memory, so the child gives up with a code of its own when
    // the limit can't be set.
    if (!MemoryTests::LimitAddressSpaceToMappedPlus(16u * 1024u * 1024u))
        _exit(11);
    // Take everything, down to the last 16 bytes, without a report; then ask once more.
    for (size_t size : {4096, 512, 64, 16})
    {
        // The blocks are never freed. When 4096 bytes no longer fit, the smaller sizes fill the
        // gaps that remain, and after the last round even 16 bytes are refused. The option bit
        // keeps these expected failures quiet, so the only report comes from the operator new that
        // follows.
        while (MallocWithLabel(size, 16, kMemNewDelete, kAllocateOptionReturnNullIfOutOfMemory, "", 0))
        {
        }
    }
    // Printed, so that the compiler cannot drop the allocation.
    printf("operator new returned %p\n", (void*)new char[16]);
}
} // namespace

TEST(MemoryManagerOutOfMemory, GenuineExhaustionStillReportsAndStops)
{
    if (!CorvaMemoryOperatorsLinked())
        GTEST_SKIP() << "sanitizer build: the sanitizer's operators are in place";
    // Starts at 0 and is filled in by RunInChild with the raw wait status, which the macros below
    // take apart.
    int status = 0;
    const std::string output = RunInChild(ExhaustMemoryWithSmallBlocks, &status);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(kOutOfMemoryExitCode, WEXITSTATUS(status));
    const std::string lines = "Could not allocate memory: System out of memory!\n"
                              "Trying to allocate: 16B with 16 alignment. MemoryLabel: NewDelete\n"
                              "Allocation happend at: Line:0 in Overloaded New[]\n";
    const size_t first = output.find(lines);
    ASSERT_NE(std::string::npos, first) << output.substr(0, 2000);
    // The log's copy came through as well, though the heap was exhausted.
    EXPECT_NE(std::string::npos, output.find(lines, first + lines.size()));
    EXPECT_NE(std::string::npos, output.find("(Filename:  Line: "));
}

TEST(MemoryManagerMisc, OverviewAndFrameMaintenance)
{
    std::string text;
    Manager().GetMemoryOverview(text);
    // Two of the three line breaks end the heading; the third opens the first allocator's entry,
    // as each entry begins on a new line.
    EXPECT_EQ(0u, text.find("Memory overview\n\n\n[ ALLOC_DEFAULT ] used: "));
    for (const char* name : {"ALLOC_DEFAULT", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER"})
        EXPECT_NE(std::string::npos, text.find(std::string("[ ") + name + " ]")) << name;
    BaseAllocator* defaultAllocator = Manager().GetAllocator(kMemDefault);
    const size_t before = defaultAllocator->GetAllocatedMemorySize();
    // Whatever the upkeep does inside the heaps, live blocks must survive it, so the requested
    // bytes stay the same.
    Manager().FrameMaintenance(false);
    EXPECT_EQ(before, defaultAllocator->GetAllocatedMemorySize());
    EXPECT_TRUE(Manager().IsActive());
}

namespace
{
// Runs in a child: the main thread's clean-up routes everything back to the fallback heap.
void CleanUpAndAllocateAgain()
{
    MemoryManager& manager = GetMemoryManager();
    // These two blocks are made while the allocators exist and freed after they are gone, one
    // through a label and one through operator delete.
    void* before = MallocWithLabel(100, 16, kMemDefault, 0, "", 0);
    int* beforeNew = new int(1);
    manager.FrameMaintenance(true);
    MemoryManagerThreadCleanup();
    // The result is gathered in ok and printed once at the end. The short circuit skips later
    // checks after a failure, but the allocation and free calls stand on their own lines and run
    // regardless.
    bool ok = !manager.IsActive() && manager.GetAllocatorCount() == 0 && manager.GetTempAllocator() == nullptr;
    // Every label has to lead to the fallback heap, or an allocation made late in the shutdown
    // would reach a destroyed allocator.
    for (int label = 0; label < kMemLabelCount; ++label)
        ok = ok && manager.GetAllocator((MemoryLabel)label) == manager.GetFallbackAllocator();
    void* after = MallocWithLabel(100, 16, kMemTexture, 0, "", 0);
    ok = ok && manager.GetFallbackAllocator()->Contains(after);
    FreeWithLabel(after, kMemTexture);
    ok = ok && !manager.GetFallbackAllocator()->Contains(after);
    // Blocks of the destroyed allocators find no owner: dropped, without a report.
    CoreTesting::LogCapture console;
    // While the manager is active, a free without an owner is reported, as the double-free test
    // shows. After the clean-up the same situation is normal, so it must stay silent.
    FreeWithLabel(before, kMemDefault);
    delete beforeNew;
    ok = ok && console.Lines().empty();
    // Set-up never runs again.
    MemoryManagerThreadInitialize();
    // At the first call on the main thread this function built the allocators; now it must leave
    // the manager inactive.
    ok = ok && !manager.IsActive();
    printf(ok ? "cleanup ok\n" : "cleanup wrong\n");
}
} // namespace

TEST(MemoryManagerLifecycle, CleanupRoutesBackToTheFallbackHeap)
{
    int status = 0;
    const std::string output = RunInChild(CleanUpAndAllocateAgain, &status);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(0, WEXITSTATUS(status));
    // Compares the child's whole output, so a stray message from the clean-up or from a late free
    // fails the test too.
    EXPECT_EQ("cleanup ok\n", output);
}

TEST(MemoryManagerThreads, MixedLabelsFromManyThreadsKeepTheBooks)
{
    const MemoryLabel labels[] = {kMemDefault, kMemNewDelete, kMemTexture, kMemBaseObject, kMemTempAlloc,
                                  kMemStaticString};
    BaseAllocator* defaultAllocator = Manager().GetAllocator(kMemDefault);
    BaseAllocator* gfx = Manager().GetAllocator(kMemTexture);
    const size_t defaultBefore = defaultAllocator->GetAllocatedMemorySize();
    const size_t gfxBefore = gfx->GetAllocatedMemorySize();
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([t, &labels, &failures] {
            // Gives each worker its own temp stack, so the kMemTempAlloc blocks of different
            // threads do not share one.
            MemoryManagerThreadInitialize();
            struct Live
            {
                void* block;
                size_t size;
                MemoryLabel label;
            };
            std::vector<Live> live;
            live.reserve(512);
            // A fixed start value per thread: each thread makes the same sequence of requests in
            // every run, and only the interleaving varies.
            unsigned seed = 1234u + (unsigned)t;
            for (int i = 0; i < 20000; ++i)
            {
                // A linear congruential step that relies on unsigned wrap-around. The decisions
                // below take different bit ranges of it for the action, the label, the size and
                // the index.
                seed = seed * 1103515245u + 12345u;
                // Below 256 live blocks about two steps in three allocate. At 256 the branch is
                // closed, so the next step must release something.
                if (live.size() < 256 && (seed >> 16) % 3 != 0)
                {
                    const MemoryLabel label = labels[(seed >> 8) % 6];
                    // Gives 1 to 300 bytes, never zero.
                    const size_t size = 1 + (seed >> 20) % 300;
                    void* block = MallocWithLabel(size, 16, label, 0, __FILE__, __LINE__);
                    // The thread number is part of the seed, so if two threads were given the same
                    // memory for blocks of equal size, their patterns would differ and Holds would
                    // notice.
                    Fill(block, size, (unsigned)(size + t));
                    live.push_back({block, size, label});
                }
                else if (!live.empty())
                {
                    // Temp blocks leave last first; the others in any order, some grown first.
                    size_t index = live.back().label == kMemTempAlloc ? live.size() - 1 : (seed >> 4) % live.size();
                    // Reached with a temp block only if the last entry is not one, or if the last
                    // entry itself was chosen. With a temp block at 0 and a default block at 1, a
                    // random 0 is turned into 1. So a temp block goes only when it is the newest
                    // entry.
                    if (live[index].label == kMemTempAlloc)
                        index = live.size() - 1;
                    Live entry = live[index];
                    if (!Holds(entry.block, entry.size, (unsigned)(entry.size + t)))
                        ++failures;
                    if (entry.label != kMemTempAlloc && (seed & 1))
                    {
                        // entry.size keeps the old value, so the check after the growth covers
                        // exactly the bytes that had to be carried over.
                        entry.block = ReallocWithLabel(entry.block, entry.size + 100, 16, entry.label, 0, "", 0);
                        if (!Holds(entry.block, entry.size, (unsigned)(entry.size + t)))
                            ++failures;
                    }
                    FreeWithLabel(entry.block, entry.label);
                    // Erasing keeps the remaining entries in order of allocation. Moving the last
                    // entry into the gap would be quicker but would break the last-first rule for
                    // temp blocks.
                    live.erase(live.begin() + (long)index);
                }
            }
            // Drains from the back for the same reason, and before the clean-up, which releases
            // the stack that the temp blocks lie in.
            while (!live.empty())
            {
                FreeWithLabel(live.back().block, live.back().label);
                live.pop_back();
            }
            MemoryManagerThreadCleanup();
        });
    }
    // The workers hold references to labels and failures, and the totals are final only once they
    // have ended, so the joins come before the checks.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(0, failures.load());
    // Covers temp blocks that overflowed as well, since they are charged to this allocator.
    EXPECT_EQ(defaultBefore, defaultAllocator->GetAllocatedMemorySize());
    EXPECT_EQ(gfxBefore, gfx->GetAllocatedMemorySize());
    // The kMemStaticString blocks of the four threads went through the fallback heap, so its
    // structure is checked after the concurrent use.
    EXPECT_TRUE(Manager().GetFallbackAllocator()->CheckIntegrity());
}

TEST(GfxMemoryTracker, RegisterTwiceWarnsWithBothCallSites)
{
    CoreTesting::LogCapture console;
    // Other registrations would show in the total, so the sums below are relative to it.
    const int total = GetRegisteredGfxMemory();
    static char texture[64];
    static char buffer[64];
    RegisterGfxMemoryAllocation(texture, 4096, nullptr, "Texture2D.cpp", 10);
    RegisterGfxMemoryAllocation(buffer, 100, texture, "VBO.cpp", 20);
    EXPECT_EQ(total + 4196, GetRegisteredGfxMemory());
    RegisterGfxMemoryAllocation(texture, 512, nullptr, "RenderTexture.cpp", 30);
    char expected[256];
    // The address is formatted with %p here too, so the text matches whatever form the platform's
    // C library gives a pointer, including a prefix of its own.
    snprintf(expected, sizeof(expected),
             "allocation 0x%p already registered @ Texture2D.cpp:l10 size 4096; now calling from RenderTexture.cpp:l30 "
             "size 512?",
             (void*)texture);
    EXPECT_EQ(1, console.Count(expected));
    // Still 4096 + 100: the second registration only warns, and neither adds 512 nor replaces the
    // first record.
    EXPECT_EQ(total + 4196, GetRegisteredGfxMemory());
    UnregisterGfxMemoryAllocation(texture);
    // Removes the 4096 of the first registration, not the 512 of the refused one, which leaves the
    // buffer's 100.
    EXPECT_EQ(total + 100, GetRegisteredGfxMemory());
    // An address no longer registered and a null pointer are both ignored; subtracting again would
    // push the total below its start.
    UnregisterGfxMemoryAllocation(texture);
    UnregisterGfxMemoryAllocation(nullptr);
    UnregisterGfxMemoryAllocation(buffer);
    EXPECT_EQ(total, GetRegisteredGfxMemory());
    // An absolute count, unlike the total: it also requires that nothing else in the process is
    // registered at this point.
    EXPECT_EQ(0u, GetRegisteredGfxAllocationCount());
}

namespace
{
// Set in the environment of a second run of this binary whose address space is limited so that
// the new/delete allocator's flat table is refused: every test then runs on the directory layout
// (Tests/NewDeleteMarksTests.cpp starts that run).
constexpr const char* kDirectoryRunVariable = "CORVA_MEMORY_TEST_DIRECTORY_MARKS";

// The address space in use plus 1 TB: room for every directory map and heap of this binary,
// none for an 8 TB table.
void LimitAddressSpaceBelowTheFlatTable()
{
    // The limit is relative to what is mapped already, because a sanitizer or the loader may have
    // reserved a great deal before main runs.
    if (!MemoryTests::LimitAddressSpaceToMappedPlus(rlim_t(1) << 40))
    {
        fprintf(stderr, "could not limit the address space\n");
        _exit(12);
    }
}
} // namespace

// The constant has internal linkage, so this function is how the code that starts the second run
// gets the same name.
const char* DirectoryMarksRunVariable()
{
    return kDirectoryRunVariable;
}

bool IsDirectoryMarksRun()
{
    // Only the presence of the variable counts; an empty value also selects the directory run.
    return getenv(kDirectoryRunVariable) != nullptr;
}

int main(int argc, char** argv)
{
    // Has to come before ThreadInitialize, which builds the allocators: a limit set afterwards
    // would not stop the flat table from being reserved.
    if (IsDirectoryMarksRun())
        LimitAddressSpaceBelowTheFlatTable();
    // The runtime start: record the main thread, then build the allocators.
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    // Needs the recorded thread ID to know that this is the main thread, the one that builds the
    // shared allocators and gets the larger role in the set-up and clean-up.
    MemoryManagerThreadInitialize();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
