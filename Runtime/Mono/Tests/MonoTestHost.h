#pragma once
// The managed runtime of one test binary: a scratch bundle whose "Data/Managed" folder holds the
// engine assembly's test variant (the product with the probes native tests call) and the test
// scripts, the runtime started once through InitializeScripting, and a MonoManager read from a
// main-data file and loaded.

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Mono/ScriptingTypes.h"

class MonoManager;
class Object;

namespace MonoTesting
{
struct HostOptions
{
    const char* engineAssembly = CORVA_TEST_ENGINE_DLL;
    std::vector<std::string> assemblyNames = {"CorvaEngine.dll", "NeverLoaded.dll", "Assembly-CSharp.dll"};
    // More assemblies copied into the managed folder: {built file, name there}.
    std::vector<std::pair<std::string, std::string>> extraAssemblies;
    // Copied as "Assembly-CSharp.dll" and "NeverLoaded.dll"; null copies neither.
    const char* scriptAssembly = CORVA_TEST_SCRIPTS_DLL;
    // A host that starts the engine as the player does hands its start here: called with the
    // scratch bundle's folder once its assemblies are in place and the log is captured, it starts
    // the runtime and the engine itself, and its answer is StartHost's.
    bool (*startEngine)(const std::string& bundleFolder) = nullptr;
    // Captured console lines and log entries are also written to the standard output.
    bool echoCaptured = false;
};

// Starts the host once per process (later calls do nothing and return the first result).
bool StartHost(const HostOptions& options = HostOptions());
const std::string& BundleDataFolder();
std::string ManagedFolder();
// Console lines and log entries since the host started, or since the last Clear.
std::vector<std::string>& ConsoleLines();
struct LogEntry
{
    std::string message;
    std::string firstDetail;
    std::string secondDetail;
    std::string file;
    int line;
    int modeFlags;
    int context;
};
std::vector<LogEntry>& LogEntries();
void ClearCaptured();
// Counts entries whose message contains the text.
int CountLog(const std::string& text);

// Writes a main-data file holding one MonoManager with these assembly names and reads it back
// through the persistent manager, which runs its after-load step.
MonoManager* LoadMonoManagerFromMainData(const std::vector<std::string>& assemblyNames, const std::string& fileName);
MonoManager* Manager();

MonoClass* ScriptClass(const char* nameSpace, const char* name);
MonoClass* EngineClass(const char* name);
// A static method of a script or engine class, run with the arguments; fails the test on an exception.
MonoObject* CallStatic(MonoClass* klass, const char* method, void** arguments);
bool HostTestCallsAdded();
// The names the test binary's own table registers, beside the engine's.
std::vector<std::string> HostTestCallNames();

// A script asset (class 115) of a class of the script assembly, bound to that class.
Object* MakeTestScriptAsset(MonoClass* klass, const char* className);
// Whether another thread can take the lock the raising test call holds before it raises.
bool HostTestLockIsFree();

// Fails the running test for every class or method of the common table that is required and
// was not found in the loaded engine assembly.
void ExpectEveryRequiredCommonEntry();
} // namespace MonoTesting
