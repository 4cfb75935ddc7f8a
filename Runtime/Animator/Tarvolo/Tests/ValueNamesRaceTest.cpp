// Built with ThreadSanitizer: eight threads make the first call of GetBuiltinValueNames at once, as
// animator jobs may. The guarded static builds one table and the others wait for it, so the
// sanitizer sees no race and every thread gets the same, complete table. Plain POSIX threads and no
// heap: the engine's allocation operators are not built for the sanitizer.

#include <pthread.h>

#include <cstdio>

#include "Runtime/Animator/Tarvolo/Values.h"

namespace
{
constexpr int kThreads = 8;
pthread_barrier_t g_Start;
const tarvolo::ValueName* g_Seen[kThreads];
UInt32 g_Gravity[kThreads];

void* FirstCall(void* slot)
{
    const long i = (long)slot;
    pthread_barrier_wait(&g_Start);
    g_Seen[i] = tarvolo::GetBuiltinValueNames();
    g_Gravity[i] = tarvolo::GetBuiltinValueID(43);
    return nullptr;
}
} // namespace

int main()
{
    pthread_barrier_init(&g_Start, nullptr, kThreads);
    pthread_t threads[kThreads];
    for (long i = 0; i < kThreads; ++i)
        pthread_create(&threads[i], nullptr, FirstCall, (void*)i);
    for (pthread_t& t : threads)
        pthread_join(t, nullptr);
    int failures = 0;
    for (int i = 0; i < kThreads; ++i)
    {
        if (g_Seen[i] != g_Seen[0] || g_Gravity[i] != 0x7D7FBE84u)
        {
            std::printf("thread %d saw table %p with GravityWeight 0x%08X\n", i, (const void*)g_Seen[i],
                        (unsigned)g_Gravity[i]);
            ++failures;
        }
    }
    if (g_Seen[0][0].id != 0xBE047A60u || g_Seen[0][102].name == nullptr)
        ++failures;
    std::printf(failures ? "FAILED\n" : "one table for %d first calls\n", kThreads);
    return failures ? 1 : 0;
}
