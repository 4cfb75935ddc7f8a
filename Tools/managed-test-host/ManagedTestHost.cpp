#include "Tools/managed-test-host/ManagedTestHost.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Classes/ShellBindings.h"
#include "Classes/Corva/DisplayConnection.h"
#include "Classes/Corva/MainDisplay.h"
#include "Classes/CorvaAppController.h"
#include "Classes/EnginePlatform/ConfigurationRecord.h"
#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/ShellCollaborators.h"
#include "Classes/ShellInit.h"
#include "Classes/WWW/iPhoneWWW.h"
#include "Platform/AppHost/Application.h"
#include "Platform/AppHost/QuietApplicationDelegate.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Platform/Graphics/GLDrawableLayer.h"
#include "Platform/System/TimeSinceStartup.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Player/Startup/PlayerStartup.h"
#include "Tools/managed-test-host/NativeTestCalls.h"
#include "Tools/managed-test-host/ScriptedDoubles.h"

namespace fs = std::filesystem;

namespace
{
const char* const kRunnerAssembly = "CorvaTestRunner.dll";

const ManagedTestRun* g_Run = nullptr;
std::string g_TestAssemblyName;
double g_Now = 0.0;

double FakeClock()
{
    return g_Now;
}
} // namespace

void AdvanceManagedTestClock(double seconds)
{
    if (std::isfinite(seconds) && seconds > 0.0)
        g_Now += seconds;
}

namespace
{

// The last frame the main display presented, read back as the layer reads frames for the
// application's --png run.
class LastFrameSink : public GLFrameSink
{
public:
    void OnFrame(const uint8_t* rgba, int width, int height) override
    {
        pixels.assign(rgba, rgba + size_t(width) * size_t(height) * 4u);
        this->width = width;
        this->height = height;
        const GfxDeviceStats::DrawStats& draw = GetGfxDevice().GetFrameStats().GetDrawStats();
        drawCalls = draw.calls;
        triangles = draw.triangles;
    }
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    // What the device counted for the frame, before the next frame resets the counts.
    int drawCalls = 0;
    int triangles = 0;
};
LastFrameSink g_LastFrame;

// The shared application the shell's services expect: its run loop turns once before each frame,
// as the player's loop turns between refreshes, so web requests are pumped and a notification
// presented now arrives on a later turn. Received notifications reach the engine as the
// application delegate files them; the rest of the lifecycle is the engine start's own.
class HostApplicationDelegate final : public QuietApplicationDelegate
{
public:
    void DidReceiveLocalNotification(const void* notification) override
    {
        EngineOnLocalNotification(static_cast<const ShellLocalNotification*>(notification));
    }
    void DidReceiveRemoteNotification(const void* payload) override
    {
        EngineOnRemoteNotification(static_cast<const ShellRemotePayload*>(payload));
    }
};
HostApplicationDelegate g_HostDelegate;
Application g_HostApplication(g_HostDelegate);

// With --gl the application delegate itself starts the graphics and runs the frames, as in the
// player; its shell callbacks reach it here since no application object owns it.
CorvaAppController* g_Controller = nullptr;

void ControllerGfxInited()
{
    g_Controller->callbackGfxInited();
}

void ControllerPresent(const CorvaFrameStats&)
{
    g_Controller->callbackPresent();
}

// A test whose native code ends the process leaves before the runner's closing line: the run fails
// whatever status it asked for. Registered after the engine's own exit handlers, so it runs first.
void EndedBeforeTheClosingLine()
{
    std::fflush(stdout);
    std::fprintf(stderr, "managed-test-host: the process ended before the runner's closing line\n");
    std::_Exit(1);
}

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The bundle's main data and first scene from the bundle tool: an empty scene whose script manager
// loads the runner and the test assembly after the engine's.
bool WriteBundle(const std::string& bundle)
{
    const fs::path source = fs::path(bundle).parent_path() / "BundleSource";
    std::error_code failed;
    fs::remove_all(source, failed);
    fs::create_directories(source / "Scenes", failed);
    std::string assemblies = "\"" + std::string(kRunnerAssembly) + "\"";
    for (const std::string& script : g_Run->scriptAssemblies)
        assemblies += ", \"" + fs::path(script).filename().string() + "\"";
    assemblies += ", \"" + g_TestAssemblyName + "\"";
    std::ofstream(source / "Scenes" / "ManagedTests.scene") << "{\"assemblies\": [" << assemblies << "]}\n";
    const std::string command =
        Quoted(CORVA_BUNDLE_TOOL) + " " + Quoted(source.string()) + " " + Quoted(bundle) + " > /dev/null";
    if (std::system(command.c_str()) != 0)
    {
        std::fprintf(stderr, "managed-test-host: the bundle tool could not write the bundle %s\n", bundle.c_str());
        return false;
    }
    return true;
}

// As the player's launch: the configuration record, the shell's start and the runtime, then the
// engine without graphics. Without --gl the engine's graphics start follows on the null device
// (it loads the global managers with the script manager and its assemblies), then the first scene;
// with --gl the application delegate starts the headless GL device, the graphics and the first
// scene as it does on its first activation. A start that fails ends the process with the player's
// message.
bool StartEngine(const std::string& bundle)
{
    if (!WriteBundle(bundle))
        return false;
    ConfigurationRecord record;
    std::string recordError;
    if (!ReadConfigurationRecord(GetApplicationContentsPath(), record, recordError))
    {
        std::fprintf(stderr, "managed-test-host: %s\n", recordError.c_str());
        return false;
    }
    SetDeviceDescription(record.device);
    SetApplicationInfo(record.info);
    ShellInit(record.device.systemVersion);
    SetTimeSinceStartupSource(&FakeClock);
    AddShellBindings();
    AddNativeTestCalls();
    InstallIPhoneWWW();
    SetSharedApplication(&g_HostApplication);
    const char* arguments[] = {"managed-test-host"};
    if (EngineInitRuntime(1, arguments) != 1)
        return false;
    if (g_Run->gl)
    {
        ShellCallbacks callbacks;
        callbacks.gfxInited = &ControllerGfxInited;
        callbacks.present = &ControllerPresent;
        SetShellCallbacks(callbacks);
        InitializeMainDisplay(MainDisplayRun());
        static CorvaAppController controller;
        g_Controller = &controller;
        controller.DidFinishLaunching(LaunchOptions());
        GetMainDisplay()->Layer().SetFrameSink(&g_LastFrame);
        SetNativeTestLastFrame(&g_LastFrame.pixels, &g_LastFrame.width, &g_LastFrame.height);
        SetNativeTestLastFrameDrawCounts(&g_LastFrame.drawCalls, &g_LastFrame.triangles);
    }
    else
        EngineInitNoGraphics(bundle.c_str());
    for (const std::string& name : InstallScriptedDoubles())
        std::printf("scripted double installed for %s\n", name.c_str());
    if (g_Controller)
        g_Controller->startCorva();
    else
    {
        if (!PlayerInitEngineGraphics())
        {
            std::fprintf(stderr, "managed-test-host: the engine's graphics start failed on the null device\n");
            return false;
        }
        EngineLoadFirstScene();
    }
    std::atexit(&EndedBeforeTheClosingLine);
    return true;
}

// One frame: a turn of the run loop, then the delegate's repaint with --gl (input, the player
// loop and the present), else the player loop alone.
void RunFrame()
{
    g_Now += kManagedTestFrameSeconds;
    g_HostApplication.GetRunLoop().RunTurn(g_Now);
    if (g_Controller)
        g_Controller->repaint();
    else
        PlayerLoop(false, true, nullptr);
}

// A static method of the runner; false after printing the exception it raised.
bool CallRunner(MonoClass* runner, const char* name, void** arguments, MonoObject** result)
{
    MonoMethod* method = mono_class_get_method_from_name(runner, name, -1);
    if (!method)
    {
        std::fprintf(stderr, "managed-test-host: the runner has no method %s\n", name);
        return false;
    }
    MonoObject* exception = nullptr;
    MonoObject* answer = mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception)
    {
        MonoObject* textException = nullptr;
        MonoString* text = mono_object_to_string(exception, &textException);
        std::fprintf(stderr, "managed-test-host: the runner's %s raised %s\n", name,
                     text && !textException ? ScriptingStringToStd(text).c_str() : "an exception");
        return false;
    }
    if (result)
        *result = answer;
    return true;
}
} // namespace

int RunManagedTests(const ManagedTestRun& run)
{
    g_Run = &run;
    g_TestAssemblyName = fs::path(run.testAssembly).filename().string();
    std::vector<std::string> needed = {CORVA_MANAGED_ENGINE_DLL, CORVA_TEST_RUNNER_DLL};
    needed.insert(needed.end(), run.scriptAssemblies.begin(), run.scriptAssemblies.end());
    needed.push_back(run.testAssembly);
    for (const std::string& assembly : needed)
        if (!fs::is_regular_file(assembly))
        {
            std::fprintf(stderr, "managed-test-host: the assembly %s does not exist\n", assembly.c_str());
            return 2;
        }
    SetNativeTestPendingList(&run.pending);

    MonoTesting::HostOptions options;
    options.engineAssembly = CORVA_MANAGED_ENGINE_DLL;
    options.scriptAssembly = nullptr;
    options.assemblyNames.clear();
    options.extraAssemblies = {{CORVA_TEST_RUNNER_DLL, kRunnerAssembly}};
    for (const std::string& script : run.scriptAssemblies)
        options.extraAssemblies.push_back({script, fs::path(script).filename().string()});
    options.extraAssemblies.push_back({run.testAssembly, g_TestAssemblyName});
    options.startEngine = &StartEngine;
    options.echoCaptured = true;
    if (!MonoTesting::StartHost(options))
        return 1;

    MonoManager* manager = MonoTesting::Manager();
    MonoClass* runner = manager ? manager->FindClassInAssembly(kRunnerAssembly, "CorvaTests", "TestRunner") : nullptr;
    if (!runner)
    {
        std::fprintf(stderr, "managed-test-host: CorvaTests.TestRunner is not loaded from %s\n", kRunnerAssembly);
        return 1;
    }
    void* begin[] = {CreateScriptingStringFromStd(g_TestAssemblyName), CreateScriptingStringFromStd(run.filter)};
    if (!CallRunner(runner, "Begin", begin, nullptr))
        return 1;
    for (;;)
    {
        MonoObject* more = nullptr;
        if (!CallRunner(runner, "Step", nullptr, &more))
            return 1;
        if (!*static_cast<bool*>(mono_object_unbox(more)))
            break;
        RunFrame();
    }
    MonoObject* code = nullptr;
    if (!CallRunner(runner, "ExitCode", nullptr, &code))
        return 1;
    return *static_cast<int*>(mono_object_unbox(code));
}
