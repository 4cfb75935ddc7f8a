#pragma once
// Lets AddressSanitizer see inside the engine's own pools. A pool carves blocks out of memory it
// obtained once, so to the sanitizer a freed or never handed-out block looks like live memory,
// and a use after free inside a pool goes unreported. Pools poison what they hold but have not
// handed out and unpoison a block when they hand it out. Without the sanitizer these are no-ops.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define CORVA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVA_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef CORVA_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>

inline void PoisonPoolMemory(const void* memory, size_t size)
{
    ASAN_POISON_MEMORY_REGION(memory, size);
}

inline void UnpoisonPoolMemory(const void* memory, size_t size)
{
    ASAN_UNPOISON_MEMORY_REGION(memory, size);
}
#else
inline void PoisonPoolMemory(const void*, size_t) {}
inline void UnpoisonPoolMemory(const void*, size_t) {}
#endif
