// A fuzz target that crashes on purpose on the seed cut one byte short, so that the replay test shows
// a crash on a hostile input fails: the driver must call LLVMFuzzerInitialize, run the hostile inputs
// and hand the crash on. Its CTest entry passes only when the crash was reached and reported.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
bool g_Initialized = false;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_Initialized = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!g_Initialized)
    {
        std::fprintf(stderr, "ReplaySelfTestFuzzer: not initialised\n");
        return 0;
    }
    // Tests/Seeds/seed.txt holds "seed".
    if (size == 3 && std::memcmp(data, "see", 3) == 0)
    {
        std::fprintf(stderr, "ReplaySelfTestFuzzer: cut seed reached\n");
        std::abort();
    }
    return 0;
}
