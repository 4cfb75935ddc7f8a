// Reads random bytes into a behaviour of the all-kinds script and into a GUI skin with custom
// styles: every count, length, reference, keyframe and style the fields take from a file. The
// runtime starts once, in the initialiser.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Runtime/Mono/MainThreadReleaseQueue.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/Serialization/Tests/ScriptSerializationTestSupport.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace
{
MonoBehaviour* g_Behaviour = nullptr;
MonoBehaviour* g_Skin = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("MONO_DEBUG", "no-gdb-backtrace", 0);
    setenv("MONO_CRASH_NOFILE", "1", 0);
    if (!MonoTesting::StartHost())
        abort();
    MonoBehaviour& target = ScriptSerializationTesting::MakeScriptBehaviour("ReferenceTarget");
    g_Behaviour = &ScriptSerializationTesting::MakeScriptBehaviour("AllKinds");
    // Without its scripts every input would crash the same way, far from the cause.
    if (!target.GetInstance() || !g_Behaviour->GetInstance())
    {
        fprintf(stderr, "ScriptFieldReadFuzzer: the test scripts did not load\n");
        abort();
    }
    void* arguments[] = {target.GetInstance()};
    ScriptSerializationTesting::CallMethod(g_Behaviour->GetInstance(), "Fill", arguments);
    g_Skin = &ScriptSerializationTesting::MakeEngineScriptBehaviour("GUISkin");
    if (!g_Skin->GetInstance())
    {
        fprintf(stderr, "ScriptFieldReadFuzzer: the skin did not load\n");
        abort();
    }
    void* skin[] = {g_Skin->GetInstance()};
    MonoTesting::CallStatic(ScriptSerializationTesting::ClassOf("SkinFill"), "Fill", skin);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<UInt8> bytes(data, data + size);
    ScriptSerializationTesting::ReadScriptFields(*g_Behaviour, bytes);
    // What was read must write again.
    ScriptSerializationTesting::WriteScriptFields(*g_Behaviour);
    ScriptSerializationTesting::ReadScriptFields(*g_Skin, bytes);
    ScriptSerializationTesting::WriteScriptFields(*g_Skin);
    // The host keeps every logged error for tests to count; refused counts log one per input, and
    // kept they would outgrow the fuzzer's memory limit within a few minutes.
    MonoTesting::ClearCaptured();
    // The styles and offsets that inputs replaced are finalised on the collector's thread, which
    // leaves their native records to the main thread: freed here, they do not add up either.
    ProcessMainThreadReleases();
    return 0;
}
