#include "Tools/bundle-assemble/ToolScriptHost.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"

namespace fs = std::filesystem;

namespace
{
struct HostState
{
    bool started = false;
    std::vector<std::string> assemblyNames;
    std::string failure;
    // The runtime's own lines while it starts and loads: shown only when that fails.
    std::string chatter;
};

HostState& State()
{
    static HostState state;
    return state;
}

// The runtime and the script manager report every folder and assembly they load; a tool says only
// what went wrong. Errors still reach the terminal.
int KeepChatter(int consoleKind, const char* format, va_list args)
{
    char line[2048];
    std::vsnprintf(line, sizeof(line), format, args);
    State().chatter += line;
    return consoleKind == kConsoleKindError ? 1 : 0;
}

bool Fail(std::string& error, const std::string& why)
{
    State().failure = why + (State().chatter.empty() ? std::string() : "\n" + State().chatter);
    error = State().failure;
    return false;
}
} // namespace

bool StartToolScriptHost(const std::string& dataFolder, const std::vector<std::string>& assemblyNames, std::string& error)
{
    HostState& state = State();
    if (state.started)
    {
        if (!state.failure.empty())
        {
            error = state.failure;
            return false;
        }
        // A later scene of the bundle binds its scripts on the assemblies the first scene loaded.
        for (const std::string& name : assemblyNames)
            if (std::find(state.assemblyNames.begin(), state.assemblyNames.end(), name) == state.assemblyNames.end())
            {
                error = "the managed runtime already runs on other assemblies in this process (" + name +
                        " is not among them)";
                return false;
            }
        return true;
    }
    state.started = true;
    state.assemblyNames = assemblyNames;
    const fs::path managed = fs::path(dataFolder) / "Managed";
    if (assemblyNames.empty() || !fs::is_regular_file(managed / assemblyNames.front()))
        return Fail(error, "the scripts need the engine assembly " + (assemblyNames.empty() ? "" : assemblyNames.front()) +
                               " in " + managed.string() + " (name it after the folders)");

    SetConsoleOutputHook(&KeepChatter);
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    // The script manager finds its assemblies below the application's data folder, as in a player.
    SetApplicationFolder(dataFolder);
    if (!InitializeScripting({managed.string()}, managed.string(), RegisterAllInternalCalls))
        return Fail(error, "the managed runtime did not start");
    auto* manager = static_cast<MonoManager*>(Object::Produce(MonoManager::ClassID, 0, kMemManager, kCreateAndRegister));
    SetGlobalManager(kMonoManagerSlot, manager);
    manager->GetAssemblyNames() = assemblyNames;
    if (manager->ReloadAssemblies() != 0)
    {
        std::string names;
        for (const std::string& name : assemblyNames)
            names += (names.empty() ? "" : ", ") + name;
        return Fail(error, "the assemblies " + names + " did not all load from " + managed.string());
    }
    return true;
}
