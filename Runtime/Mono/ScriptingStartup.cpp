/*
 * Starts the Mono runtime for the engine, takes it down again and tells platform assemblies from
 * others. InitializeScripting works in a strict order: paths, configuration and the suspend mode
 * first, then the root domain, then the hooks and internal calls that need a running runtime.
 * CleanupScripting undoes the hooks around the runtime's shutdown. The search paths given at start
 * are kept between the two calls, and IsPlatformAssembly compares against them.
 */
#include "Runtime/Mono/ScriptingStartup.h"

#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/mono-debug.h>
#include <mono/metadata/threads.h>

#include <cstdlib>

#include "Runtime/Core/GameObjects/RenderObjectCallbacks.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/Liveness.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingObjectBridge_Mono.h"
#include "Runtime/Mono/ScriptingThreads.h"

// Exported by the runtime library but not declared in its public headers.
extern "C" void mono_set_defaults(int verboseLevel, unsigned int optimizations);
// C linkage carries no parameter types, so the linker would not notice if these declarations
// differed from the library's functions.
extern "C" unsigned int mono_parse_default_optimizations(const char* options);

namespace
{
// Internal calls cost about a fifth under the preemptive mode (see MonoHostBenchmark).
constexpr const char* kDefaultThreadSuspendMode = "preemptive";

// Exists from InitializeScripting to CleanupScripting; while it is null, IsPlatformAssembly
// matches nothing.
std::vector<std::string>* g_PlatformSearchPaths = nullptr;
ScriptingObjectBridge_Mono g_Bridge;
std::string g_ThreadSuspendMode;

void RegisterMonoManagerClass()
{
    // The test keeps a repeated start from registering the class callbacks twice.
    if (!Object::HasClassCallbacks(MonoManager::ClassID))
        Object::RegisterClassCallbacks(MonoManager::ClassID, &MonoManager::RegisterClass, nullptr, nullptr, nullptr);
    RegisterMonoScriptClasses();
}

void InitializeScriptingRuntimeModules(InternalCallRegistration& registerInternalCalls)
{
    // The internal calls come first, so an initialiser that depends on them finds them registered.
    registerInternalCalls();
    RuntimeInitCleanupRegistry::RunInitializers();
}
} // namespace

const char* GetScriptingThreadSuspendMode()
{
    return g_ThreadSuspendMode.c_str();
}

bool InitializeScripting(const std::vector<std::string>& searchPaths, const std::string& configFolder,
                         InternalCallRegistration& registerInternalCalls)
{
    g_PlatformSearchPaths = new std::vector<std::string>();
    for (size_t i = 0; i < searchPaths.size(); ++i)
        PrintfToConsole("Mono path[%d] = '%s'\n", (int)i, searchPaths[i].c_str());
    PrintfToConsole("Mono config path = '%s'\n", configFolder.c_str());

    // The class library is the system's; the application's assemblies come from the search paths.
    mono_set_dirs(CORVA_MONO_ASSEMBLY_DIR, CORVA_MONO_CONFIG_DIR);
    // The runtime takes one string with colons between the folders: "/a" and "/b" become "/a:/b".
    // A folder whose own name contains a colon would be split in two.
    std::string joined;
    for (const std::string& path : searchPaths)
        joined += (joined.empty() ? "" : ":") + path;
    mono_set_assemblies_path(joined.c_str());
    *g_PlatformSearchPaths = searchPaths;
    // Null asks for the runtime's default configuration, which is looked up in the directories
    // given to mono_set_dirs, so this has to follow that call.
    mono_config_parse(nullptr);
    mono_set_defaults(0, mono_parse_default_optimizations(nullptr));

    // A mode already in the environment wins.
    const char* mode = getenv("MONO_THREADS_SUSPEND");
    // An empty variable counts as unset. That is why setenv is told to overwrite: without it the
    // empty value would stay. The runtime reads the variable while starting, so it has to be set
    // before the root domain is made.
    if (!mode || !*mode)
    {
        setenv("MONO_THREADS_SUSPEND", kDefaultThreadSuspendMode, 1);
        mode = kDefaultThreadSuspendMode;
    }
    // Copied, because the text getenv returns may change with a later change to the environment.
    g_ThreadSuspendMode = mode;
    PrintfToConsole("Mono thread-suspend mode = '%s'\n", g_ThreadSuspendMode.c_str());

    // Before the first assembly loads, so that stack traces carry files and lines.
    mono_debug_init(MONO_DEBUG_FORMAT_MONO);
    // Before the first assembly loads, so that every class's static storage is seen registered.
    InstallLivenessStaticRootTracking();
    MonoDomain* domain = mono_jit_init_version("Corva Root Domain", "v4.0.30319");
    // Without a domain none of the steps below is done: no bridge, callback or internal call is
    // installed.
    if (!domain)
        return false;
    // The calling thread becomes the runtime's main thread, so InitializeScripting has to be
    // called on the engine's main thread.
    mono_thread_set_main(mono_thread_current());
    MarkMainScriptingThreadAttached();
    SetScriptingObjectBridge(&g_Bridge);
    SetOnRenderObjectCaller([](MonoBehaviour& behaviour) { behaviour.CallOnRenderObject(); });
    RegisterMonoManagerClass();
    InitializeScriptingRuntimeModules(registerInternalCalls);
    return true;
}

// Threads are detached while the runtime still exists. The bridge and the render callback are
// removed only after mono_jit_cleanup, so they are still in place for whatever runs during it.
// Mono cannot be started again in the same process afterwards.
void CleanupScripting()
{
    SetLogPreprocessCallback(nullptr);
    DetachAllScriptingThreads();
    mono_runtime_set_shutting_down();
    mono_jit_cleanup(mono_get_root_domain());
    SetScriptingObjectBridge(nullptr);
    SetOnRenderObjectCaller(nullptr);
    // Installed with the internal calls; nothing waits for a web request after the runtime.
    SetCoroutineWebRequestWait(CoroutineWebRequestWait());
    delete g_PlatformSearchPaths;
    g_PlatformSearchPaths = nullptr;
}

// Compares the assembly's folder with the search paths as exact text. "Managed\Core.dll" becomes
// "Managed/Core.dll" and its folder "Managed", which matches the entry "Managed" but not
// "Managed/", and a subfolder does not match either. The entries themselves are not normalised.
bool IsPlatformAssembly(const char* assemblyPath)
{
    std::string path = assemblyPath ? assemblyPath : "";
    for (char& c : path)
    {
        if (c == '\\')
            c = '/';
    }
    const size_t slash = path.rfind('/');
    // A bare file name has no folder and gives an empty string, which matches only an empty search
    // path.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    bool match = false;
    if (g_PlatformSearchPaths)
    {
        for (const std::string& entry : *g_PlatformSearchPaths)
            match = match || entry == folder;
    }
    PrintfToConsole(match ? "Platform assembly: %s (this message is harmless)\n"
                          : "Non platform assembly: %s (this message is harmless)\n",
                    assemblyPath ? assemblyPath : "");
    return match;
}
