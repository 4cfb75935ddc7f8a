#pragma once
// What the frame benchmarks share of the application's start: its folders under the benchmark's
// scratch folder, and the engine's start, headless and without pictures, with the benchmark's own
// frame callbacks.

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Classes/EnginePlatform/ConfigurationRecord.h"
#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/ShellCollaborators.h"
#include "Classes/ShellBindings.h"
#include "Classes/ShellInit.h"
#include "Classes/WWW/iPhoneWWW.h"

// The documents, library and caches folders under `folder`, and the bundle at `bundle`.
inline void SetApplicationFolders(const std::filesystem::path& folder, const std::filesystem::path& bundle)
{
    for (const char* name : {"Documents", "Library", "Caches"})
        setenv((std::string("CORVA_") + (name[0] == 'D' ? "DOCUMENTS" : name[0] == 'L' ? "LIBRARY" : "CACHES") + "_DIR").c_str(),
               (folder / name).c_str(), 1);
    setenv("CORVA_BUNDLE_DIR", bundle.c_str(), 1);
}

// The engine started as the application starts it, for the record's device and application, with
// `callbacks`' frame callbacks (a script's unhandled exception ends the run); false when the runtime
// does not start.
inline bool StartHeadlessEngine(const ConfigurationRecord& record, int argc, char** argv, ShellCallbacks callbacks)
{
    SetDeviceDescription(record.device);
    SetApplicationInfo(record.info);
    ShellInit(record.device.systemVersion);
    AddShellBindings();
    if (EngineInitRuntime(argc, argv) != 1)
        return false;
    RegisterAotModules();
    signal(SIGPIPE, SIG_IGN);
    callbacks.unhandledException = &ShellCrashOnUnhandledException;
    SetShellCallbacks(callbacks);
    InstallIPhoneWWW();
    return true;
}
