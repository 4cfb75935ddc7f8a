// The global allocation operators of every executable: each form goes through the memory
// manager under the NewDelete label with 16-byte alignment, so that everything the process
// allocates with new, the emulation cores and the linked C++ libraries included, is labelled.
// Built as an object file of its own and linked into each executable, because an archive
// member defining operator new is not guaranteed to be pulled in.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "Runtime/Core/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"

// A sanitizer build brings its own allocation operators (it needs them to find memory faults),
// and two definitions cannot be linked: there the manager is left to labelled requests.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CORVA_SANITIZER_OPERATORS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define CORVA_SANITIZER_OPERATORS 1
#endif
#endif

#ifndef CORVA_SANITIZER_OPERATORS
namespace
{
constexpr int kNewAlignment = 16;

// The common case in full, kept inline in every operator: the manager is set up and the request
// has the system heap's own alignment, so it goes straight to the NewDelete label's allocator,
// exactly where the manager would route it. Everything else takes the manager's own path.
[[gnu::always_inline]] inline void* AllocateDirect(size_t size, size_t align)
{
    if (__builtin_expect(align == kNewAlignment, 1))
        return AllocateFromManagerNewDelete(size);
    return nullptr;
}

[[gnu::noinline]] void* AllocateOrStopSlow(size_t size, size_t align, const char* file);

// A request of 0 bytes is served as one of 4: on the direct path the system heap's smallest
// block is the same either way, so only the manager's path needs the size raised.
[[gnu::always_inline]] inline void* AllocateOrStop(size_t size, size_t align, const char* file)
{
    if (void* block = AllocateDirect(size, align))
        return block;
    return AllocateOrStopSlow(size ? size : 4, align, file);
}

// A plain operator new may not return null. Running out of memory is fatal to the engine: the
// manager has reported it, the streams are flushed and the process exits with its own status
// instead of crashing later on a null block. An installed new-handler gets its standard chance
// to free memory first.
void* AllocateOrStopSlow(size_t size, size_t align, const char* file)
{
    MemoryManager& manager = GetMemoryManager();
    for (;;)
    {
        if (void* block = manager.Allocate(size, (int)align, kMemNewDelete, 0, file, 0))
            return block;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            break;
        handler();
    }
    if (!manager.IsActive())
    {
        // Before the manager's set-up the failure has not been reported yet.
        char text[160];
        const int length = snprintf(text, sizeof(text), "Could not allocate memory: %zu bytes for %s\n", size, file);
        if (length > 0)
            (void)!write(STDERR_FILENO, text, (size_t)length < sizeof(text) ? (size_t)length : sizeof(text) - 1);
    }
    fflush(nullptr);
    _exit(kOutOfMemoryExitCode);
}

void* AllocateOrNull(size_t size, size_t align, const char* file) noexcept
{
    if (void* block = AllocateDirect(size, align))
        return block;
    return GetMemoryManager().Allocate(size ? size : 4, (int)align, kMemNewDelete, 0, file, 0);
}

size_t NewAlignment(std::align_val_t align)
{
    const size_t a = (size_t)align;
    return a < kNewAlignment ? kNewAlignment : a;
}

// A block the NewDelete allocator does not own (a foreign or second free, a block from before
// the set-up) goes on to the manager, which reports or reroutes it.
[[gnu::noinline]] void ReleaseToManager(void* block) noexcept
{
    if (block)
        GetMemoryManager().Deallocate(block, kMemNewDelete);
}

// The claim inline, the rest one tail call, so that the common path keeps nothing across a call
// and the system heap's free stays its last step.
[[gnu::always_inline]] inline void Release(void* block) noexcept
{
    const AddressBitmap::MarkClaim claim = ClaimFromManagerNewDelete(block);
    if (__builtin_expect(claim != AddressBitmap::MarkClaim::kNone, 1))
        return IphoneNewLabelAllocator::ReleaseClaimed(block, claim);
    return ReleaseToManager(block);
}
} // namespace

void* operator new(size_t size)
{
    return AllocateOrStop(size, kNewAlignment, "Overloaded New");
}
void* operator new[](size_t size)
{
    return AllocateOrStop(size, kNewAlignment, "Overloaded New[]");
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size, kNewAlignment, "Overloaded New");
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size, kNewAlignment, "Overloaded New[]");
}
void* operator new(size_t size, std::align_val_t align)
{
    return AllocateOrStop(size, NewAlignment(align), "Overloaded New");
}
void* operator new[](size_t size, std::align_val_t align)
{
    return AllocateOrStop(size, NewAlignment(align), "Overloaded New[]");
}
void* operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size, NewAlignment(align), "Overloaded New");
}
void* operator new[](size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size, NewAlignment(align), "Overloaded New[]");
}

void operator delete(void* block) noexcept
{
    Release(block);
}
void operator delete[](void* block) noexcept
{
    Release(block);
}
void operator delete(void* block, size_t) noexcept
{
    Release(block);
}
void operator delete[](void* block, size_t) noexcept
{
    Release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}
void operator delete(void* block, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete(void* block, size_t, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete[](void* block, size_t, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    Release(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    Release(block);
}

#endif

// Referenced by the memory tests to prove that this object is part of the executable; 0 in a
// sanitizer build, where the sanitizer's operators are in place.
extern "C" int CorvaMemoryOperatorsLinked()
{
#ifdef CORVA_SANITIZER_OPERATORS
    return 0;
#else
    return 1;
#endif
}
