#pragma once
// Starting and stopping the managed runtime: once per process (it cannot restart).

#include <string>
#include <vector>

// False when the root domain cannot be created. The first search path is where the
// application's assemblies are looked for.
bool InitializeScripting(const std::vector<std::string>& searchPaths, const std::string& configFolder);
void CleanupScripting();

// Whether the assembly at path lies directly in one of the search paths given at start.
bool IsPlatformAssembly(const char* assemblyPath);

// The thread-suspend mode the runtime was started with.
const char* GetScriptingThreadSuspendMode();
