/*
 * Builds a small application bundle in a scratch folder, starts the managed runtime on it and
 * gives tests the means to find classes, call static methods and read what was logged. StartHost
 * copies the assemblies and installs the output hooks, then either hands over to the caller's
 * engine start or initialises scripting itself and loads a MonoManager from a data file it has
 * just written. The class lookups go through that manager, so StartHost has to come first.
 * Captured output collects in process-wide lists until a test clears them.
 */
#include "Runtime/Mono/Tests/MonoTestHost.h"

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/NamedObject.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"

namespace MonoTesting
{
namespace
{
std::string g_DataFolder;
bool g_Started = false;
bool g_StartResult = false;
bool g_EchoCaptured = false;

// Text beyond the 8192-byte buffer is cut off, so a test cannot look for the end of a longer
// message.
int CaptureConsole(int, const char* format, va_list args)
{
    char buffer[8192];
    vsnprintf(buffer, sizeof(buffer), format, args);
    ConsoleLines().push_back(buffer);
    if (g_EchoCaptured)
    {
        std::fputs(buffer, stdout);
        std::fflush(stdout);
    }
    return 0;
}

// The strings arrive as writable references, but they are copied into the entry and left
// unchanged.
void CaptureLog(const std::string& message, std::string& first, std::string& second, int, std::string& file, int& line,
                int modeFlags, int context)
{
    LogEntries().push_back(LogEntry{message, first, second, file, line, modeFlags, context});
}

// Installed as the writer for script exceptions, so after recording the entry it has to pass it on
// to the log itself.
void CaptureException(const char* message, const char* first, const char* second, int errorCode, const char* file,
                      int line, int modeFlags, int context, int identifier)
{
    LogEntries().push_back(LogEntry{message, first, second, file, line, modeFlags, context});
    WriteLogMessage(message, first, second, errorCode, file, line, modeFlags, context, identifier);
}

bool CopyFile(const std::string& from, const std::string& to)
{
    const int64_t length = GetFileLength(from);
    // A negative length means that the file could not be measured, for example because it is
    // absent.
    if (length < 0)
        return false;
    std::vector<char> bytes((size_t)length);
    return ReadFileBytes(from, bytes.data(), bytes.size()) && WriteBytesToFile(bytes.data(), bytes.size(), to);
}

void CopyAssembly(const std::string& from, const std::string& name)
{
    const std::string to = AppendPathName(ManagedFolder(), name);
    ASSERT_TRUE(CopyFile(from, to)) << from;
    // The debug symbol file is optional, so its result is ignored, whereas a missing assembly
    // fails the test.
    CopyFile(from + ".mdb", to + ".mdb");
}
} // namespace

// Created on first use, so a hook that fires early still finds a constructed list.
std::vector<std::string>& ConsoleLines()
{
    static std::vector<std::string> lines;
    return lines;
}

std::vector<LogEntry>& LogEntries()
{
    static std::vector<LogEntry> entries;
    return entries;
}

void ClearCaptured()
{
    ConsoleLines().clear();
    LogEntries().clear();
}

int CountLog(const std::string& text)
{
    int count = 0;
    // Adds 0 or 1 per entry: a text that occurs twice in one message counts once. Just the message
    // field is searched.
    for (const LogEntry& entry : LogEntries())
        count += entry.message.find(text) != std::string::npos;
    return count;
}

const std::string& BundleDataFolder()
{
    return g_DataFolder;
}

std::string ManagedFolder()
{
    return AppendPathName(g_DataFolder, "Managed");
}

// The class is set directly instead of being looked up by name, so the names stored by Init, with
// an empty namespace, need not match it.
Object* MakeTestScriptAsset(MonoClass* klass, const char* className)
{
    MonoScript* script =
        static_cast<MonoScript*>(Object::Produce(MonoScript::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    script->Init(std::string(), className, std::string(), "Assembly-CSharp.dll", false);
    script->SetClass(klass);
    return script;
}

// Works once per process. A later call returns the first result and ignores its own options, even
// if the first start failed.
bool StartHost(const HostOptions& options)
{
    if (g_Started)
        return g_StartResult;
    g_Started = true;
    g_EchoCaptured = options.echoCaptured;
    // The engine's allocators, so that tests can compare their allocated-byte counts; a host that
    // starts as the player does gets them from the player's start.
    if (!options.startEngine)
    {
        MemoryManagerThreadInitialize();
        EXPECT_TRUE(HostTestCallsAdded());
    }
    const char* scratch = getenv("CORVA_TEST_SCRATCH");
    const std::string bundle = AppendPathName(scratch && *scratch ? scratch : "/tmp/corva-mono-test", "Bundle");
    // Clears what an earlier run left, so that a stale assembly cannot stand in for one that was
    // not copied.
    DeleteFileOrDirectory(bundle);
    g_DataFolder = AppendPathName(bundle, "Data");
    EXPECT_TRUE(CreateDirectoryRecursive(ManagedFolder()));
    setenv("CORVA_BUNDLE_DIR", bundle.c_str(), 1);
    CopyAssembly(options.engineAssembly, "CorvaEngine.dll");
    if (options.scriptAssembly)
    {
        CopyAssembly(options.scriptAssembly, "Assembly-CSharp.dll");
        // Index 1 is never loaded, even though its file is there.
        CopyAssembly(options.scriptAssembly, "NeverLoaded.dll");
    }
    for (const auto& extra : options.extraAssemblies)
        CopyAssembly(extra.first, extra.second);

    // The calling thread becomes the main thread, so call this from the thread that runs the
    // tests.
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    // The hooks go in before the runtime starts, so that messages from the start itself are
    // captured.
    SetConsoleOutputHook(CaptureConsole);
    SetLogPreprocessCallback(CaptureLog);
    SetScriptingExceptionLogWriter(CaptureException);
    // The caller's start takes over everything below, including loading the manager.
    if (options.startEngine)
    {
        g_StartResult = options.startEngine(bundle);
        return g_StartResult;
    }
    SetApplicationFolder(g_DataFolder);

    g_StartResult = InitializeScripting({ManagedFolder()}, ManagedFolder(), RegisterAllInternalCalls);
    RegisterEngineClassCallbacks();
    Object::InitializeAllClasses();
    BuildGlobalManagerClassIDs();
    InitPathNamePersistentManager();
    // Loading needs the class table and the persistent manager set up just above, and makes sense
    // only with a running runtime.
    if (g_StartResult)
        LoadMonoManagerFromMainData(options.assemblyNames, "mainData");
    return g_StartResult;
}

// Writes a one-object file holding a manager with the given assembly list and loads it back
// through the persistent manager, so the manager comes to life the way a stored one does.
MonoManager* LoadMonoManagerFromMainData(const std::vector<std::string>& assemblyNames, const std::string& fileName)
{
    SerializeTesting::FixtureFile file;
    {
        // The inner scope ends the written manager's life before the loaded one is created.
        MonoManager written(kMemManager, kCreateDeferRegistration);
        written.GetAssemblyNames() = assemblyNames;
        SerializeTesting::FixtureObject object;
        object.localID = 1;
        object.classID = MonoManager::ClassID;
        object.bytes = SerializeTesting::SerializeObjectBytes(written);
        file.objects.push_back(object);
    }
    EXPECT_TRUE(SerializeTesting::WriteFileBytes(AppendPathName(g_DataFolder, fileName),
                                                 SerializeTesting::WriteFixtureFile(file)));
    const int id = GetPersistentManager()->InstanceIDForPathAndLocalID(fileName, 1);
    Object* loaded = InstanceIDToObjectThreadSafe(id);
    EXPECT_NE(loaded, nullptr);
    return dynamic_cast<MonoManager*>(loaded);
}

MonoManager* Manager()
{
    return GetMonoManagerIfExists();
}

MonoClass* ScriptClass(const char* nameSpace, const char* name)
{
    // Null when no manager is loaded yet. The check below then records a failure and the caller
    // still receives null.
    MonoClass* klass = Manager() ? Manager()->FindClassInAssembly("Assembly-CSharp.dll", nameSpace, name) : nullptr;
    EXPECT_NE(klass, nullptr) << name;
    return klass;
}

MonoClass* EngineClass(const char* name)
{
    MonoClass* klass = Manager() ? Manager()->FindEngineClass(name, true) : nullptr;
    EXPECT_NE(klass, nullptr) << name;
    return klass;
}

MonoObject* CallStatic(MonoClass* klass, const char* method, void** arguments)
{
    // A count of -1 matches any number of parameters, so a name with overloads is ambiguous here;
    // give probe methods unique names.
    MonoMethod* found = klass ? mono_class_get_method_from_name(klass, method, -1) : nullptr;
    EXPECT_NE(found, nullptr) << method;
    if (!found)
        return nullptr;
    // An exception is caught here and recorded as a test failure instead of ending the process.
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(found, nullptr, arguments, &exception);
    EXPECT_EQ(exception, nullptr) << method;
    return result;
}
void ExpectEveryRequiredCommonEntry()
{
    MonoManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    for (const CommonClassEntry& entry : kCommonClassEntries)
    {
        // Optional entries may be missing from the loaded assemblies, so null is accepted for
        // them.
        if (entry.lookup == kCommonOptional)
            continue;
        if (entry.methodName)
            EXPECT_NE(common.*entry.methodMember, nullptr) << entry.className << "." << entry.methodName;
        else
            EXPECT_NE(common.*entry.classMember, nullptr) << (entry.className ? entry.className : "special");
    }
}

} // namespace MonoTesting
