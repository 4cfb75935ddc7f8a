#pragma once
// Starting and stopping the managed runtime: once per process (it cannot restart).

#include <string>
#include <vector>

// The step that registers every internal call with the runtime. The bindings sit above the host,
// so the host cannot name them: whoever starts it (the application, a test binary) hands it the
// bindings' registration (RegisterAllInternalCalls).
using InternalCallRegistration = void();

// False when the root domain cannot be created. The first search path is where the
// application's assemblies are looked for. The registration runs once the runtime is up and before
// any engine-assembly code runs, then the engine modules' initialisers run. It is taken by
// reference, so that no start can leave it out and leave the engine assembly's calls unbound.
bool InitializeScripting(const std::vector<std::string>& searchPaths, const std::string& configFolder,
                         InternalCallRegistration& registerInternalCalls);
void CleanupScripting();

// Whether the assembly at path lies directly in one of the search paths given at start.
bool IsPlatformAssembly(const char* assemblyPath);

// The thread-suspend mode the runtime was started with.
const char* GetScriptingThreadSuspendMode();
