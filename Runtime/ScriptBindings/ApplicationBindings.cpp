// CorvaEngine.Application: quitting, the level list's queries, the player's identity, folders,
// URLs, log forwarding to scripts and the authorization requests.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Runtime/Core/Files/ApplicationFolders.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Core/Managers/PlayerSettings.h"
#include "Runtime/Core/Managers/UserAuthorizationManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptionInfo.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThreads.h"
#include "Runtime/Player/Engine/RuntimePlatform.h"
#include "Runtime/Player/Levels/LevelLoading.h"
#include "Runtime/Player/Startup/PlayerState.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Player/Screenshot/ScreenshotCapture.h"
#include "Runtime/ScriptBindings/AsyncOperationWrapper.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"
#include "Runtime/ScriptBindings/ShellServices.h"

namespace
{
// The version text scripts read through get_corvaVersion. GetBuildCorvaVersion does not use it;
// that number comes from the build settings.
const char kCorvaVersion[] = "4.5.5p5";

void Application_Quit()
{
    // The quit request is handed to the input manager, and CancelQuit goes to the same place.
    // Without a manager both calls do nothing.
    if (InputManager* input = GetInputManager())
        input->QuitApplication();
}

void Application_CancelQuit()
{
    if (InputManager* input = GetInputManager())
        input->CancelQuit();
}

// Mode 0 ends with abort rather than a null dereference: the runtime's signal handlers would
// turn the fault into a crash report, and abort ends the process at once all the same.
void Application_CommitSuicide(int mode)
{
    if (mode == 0)
    {
        PrintfToConsole("Committing suicide -- Intentionally Dereferencing NULL pointer\n");
        // abort does not have to flush the stdio buffers, so without this the message could be
        // lost with the process.
        std::fflush(stdout);
        std::abort();
    }
    // Mode 1 does not end the process here: it writes an entry with the out-of-memory mode and
    // leaves the consequences to the logger. Mode 2 aborts without a message, and values other
    // than 0, 1 and 2 do nothing.
    if (mode == 1)
        LogEngineMessage("Intentionally caused fatal error", 0, "", 0, kLogModeOutOfMemory, 0, 0);
    else if (mode == 2)
        std::abort();
}

// The upper bound for the level index checks below, and the count that scripts see.
int LevelCount()
{
    return GetLevelCount();
}

int Application_get_levelCount() { return LevelCount(); }
int Application_get_loadedLevel() { return GetLoadedLevelIndex(); }
MonoString* Application_get_loadedLevelName() { return CreateScriptingStringFromStd(GetLoadedLevelName()); }
// Several boolean getters here return one byte holding exactly 0 or 1, the size of a managed bool
// in an internal call.
unsigned char Application_get_isLoadingLevel() { return IsLoadingLevel() ? 1 : 0; }

// Every managed level-loading method comes here, by name (index -1) or by index (name null).
MonoObject* Application_LoadLevelAsync(MonoString* name, int index, int additive, int mustCompleteNextFrame)
{
    // Declared outside the block so that it outlives levelName. The string is destroyed before the
    // managed wrapper is created, and so is not alive if that step raises.
    AsyncOperation* operation;
    {
        const std::string levelName = ScriptingStringToStd(name);
        operation = LoadLevelAsync(levelName, index, ScriptingBoolToBool(additive),
                                   ScriptingBoolToBool(mustCompleteNextFrame));
    }
    // A null operation reaches the script as null, so there is nothing for it to wait on.
    return operation ? CreateScriptingAsyncOperation(operation) : nullptr;
}

void Application_DontDestroyOnLoad(MonoObject* target)
{
    // The conversion does not raise, so a null or already destroyed target is ignored.
    if (Object* object = ScriptingObjectToObject<Object>(target))
        MarkDontDestroyOnLoad(object);
}

int Application_get_targetFrameRate() { return GetTargetFrameRate(); }
// The player's setter tells the shell, which sets its frame interval from it.
void Application_set_targetFrameRate(int rate) { SetTargetFrameRate(rate); }
// No level is treated as still downloading, so progress by name is complete whatever the name,
// even for one that is not in the level list.
float Application_GetStreamProgressForLevelByName(MonoString*) { return 1.0f; }
// Here the index does matter: with three levels, 2 gives 1.0 while 3 and -1 give 0.0.
// CanStreamedLevelBeLoaded applies the same range, so the two answers agree.
float Application_GetStreamProgressForLevel(int index) { return index >= 0 && index < LevelCount() ? 1.0f : 0.0f; }
int Application_get_streamedBytes() { return 0; }
unsigned char Application_CanStreamedLevelBeLoaded(int index) { return index >= 0 && index < LevelCount() ? 1 : 0; }

// The build settings' list first, then a streamed "BuildPlayer-" file the persistent manager knows.
unsigned char Application_CanStreamedLevelBeLoadedByName(MonoString* name)
{
    const std::string levelName = ScriptingStringToStd(name);
    BuildSettings* settings = GetBuildSettingsIfLoaded();
    // An index of -1 means the name is not in the list. When the build settings are not loaded
    // yet, the list is skipped and the streamed files alone decide.
    if (settings && settings->FindLevelIndex(levelName) != -1)
        return 1;
    return CanStreamedLevelBeLoaded(levelName) ? 1 : 0;
}

// The thread-priority enumeration of the (lazily created) preload manager.
int Application_get_backgroundLoadingPriority() { return GetPreloadManager().GetThreadPriority(); }
void Application_set_backgroundLoadingPriority(int priority) { GetPreloadManager().SetThreadPriority(priority); }

unsigned char Application_get_isPlaying() { return Object::IsWorldPlaying() ? 1 : 0; }
// This is player code, so the answer is fixed.
unsigned char Application_get_isEditor() { return 0; }
int Application_get_platform() { return GetRuntimePlatform(); }
unsigned char Application_get_isWebPlayer()
{
    const int platform = GetRuntimePlatform();
    // Tests the same value that get_platform returns: 3 and 5 count as web players, while 4, for
    // instance, does not.
    return platform == 3 || platform == 5 ? 1 : 0;
}

unsigned char Application_get_runInBackground() { return GetRunInBackground() ? 1 : 0; }
// Changing it to true also resumes a paused player.
void Application_set_runInBackground(int run) { SetRunInBackground(ScriptingBoolToBool(run)); }

// The four folder getters ask for the path on each call and keep no copy here.
MonoString* Application_get_dataPath() { return CreateScriptingStringFromStd(GetDataFolder()); }
MonoString* Application_get_streamingAssetsPath() { return CreateScriptingStringFromStd(GetStreamingAssetsFolder()); }
MonoString* Application_get_persistentDataPath() { return CreateScriptingStringFromStd(GetPersistentDataPath()); }
MonoString* Application_get_temporaryCachePath() { return CreateScriptingStringFromStd(GetCachesFolderPath()); }

MonoString* Application_get_srcValue()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    // Without player settings the script receives an empty string, not null. The absolute URL
    // getter does the same.
    return CreateScriptingStringFromStd(settings ? settings->GetSrcValue() : std::string());
}

MonoString* Application_get_absoluteURL()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return CreateScriptingStringFromStd(settings ? settings->GetAbsoluteURL() : std::string());
}

// The script's text is an argument of the format, never the format.
void Application_Internal_ExternalCall(MonoString* script)
{
    const std::string text = ScriptingStringToStd(script);
    // No outside page is called: the script's text ends up as an ordinary log entry, so foo() is
    // logged as "External Call: foo()".
    LogEngineMessage(FormatString("External Call: %s", text.c_str()), 0, "", 0, kLogModeLog, 0, 0);
}

MonoString* Application_get_corvaVersion() { return CreateScriptingStringFromCString(kCorvaVersion); }

int Application_GetBuildCorvaVersion()
{
    BuildSettings* settings = GetBuildSettingsIfLoaded();
    // Zero stands for build settings that are not loaded, so a script cannot tell that case from a
    // stored version number of 0.
    return settings ? settings->GetNumericVersion() : 0;
}

int Application_GetNumericCorvaVersion(MonoString* version)
{
    // Converts the text the script passes in and does not consult the build settings or
    // kCorvaVersion.
    return VersionStringToNumber(ScriptingStringToStd(version));
}

// Fixed answers: web security is reported as off, and the host URL below is an empty string
// instead of null.
unsigned char Application_get_webSecurityEnabled() { return 0; }
MonoString* Application_get_webSecurityHostUrl() { return CreateScriptingStringFromCString(""); }

// Kept for the next present; the file lands in the Documents folder.
void Application_CaptureScreenshot(MonoString* fileName, int superSize)
{
    // Both arguments are forwarded without checks, including a superSize of zero or less.
    CaptureScreenshot(ScriptingStringToStd(fileName), superSize);
}

void Application_OpenURL(MonoString* url)
{
    const std::string text = ScriptingStringToStd(url);
    // Without shell services the request is dropped silently, and the script gets no sign that
    // nothing was opened.
    if (ShellServices* shell = GetShellServices())
        shell->OpenURL(text);
}

int Application_get_systemLanguage()
{
    ShellServices* shell = GetShellServices();
    // Falls back to 0 when there are no shell services, as does the reachability query below.
    return shell ? shell->GetSystemLanguage() : 0;
}

int Application_get_internetReachability()
{
    ShellServices* shell = GetShellServices();
    return shell ? shell->GetInternetReachability() : 0;
}

// The logger calls this on the main thread, or on any thread when forwarding was asked for as
// threaded; it never calls it again for an entry written by the hook itself. A thread the runtime
// does not know is attached through the four-slot table for the call; with no slot free the
// entry is dropped rather than run managed code on an unattached thread.
// A handler that throws is reported straight to the console: the logger drops whatever is logged
// from inside its own hook, and logging it as an entry would hand it to the same handler again.
void LogToScriptCallback(const char* message, const char* detail, int logType)
{
    // Entries can be logged while no script runtime exists, before it starts or after it is gone.
    // They are then not forwarded, and the checks on the method below cover a callback that could
    // not be resolved.
    MonoManager* manager = GetMonoManagerIfExists();
    if (!manager)
        return;
    ScriptingMethod* method = manager->GetCommonClasses().callLogCallback;
    if (!method || !method->monoMethod)
        return;
    // Remembers whether this call did the attaching. A thread that was already attached, such as
    // the main thread, must stay attached after the callback, because its other managed work
    // depends on it.
    bool attachedHere = false;
    if (!IsScriptingThreadAttached())
    {
        // This must come before the first managed string is created, since that already needs an
        // attached thread.
        if (!AttachScriptingThread(mono_get_root_domain()))
            return;
        attachedHere = true;
    }
    // Null texts become empty strings, so the script's handler does not have to test for null.
    MonoString* text = CreateScriptingStringFromCString(message ? message : "");
    MonoString* trace = CreateScriptingStringFromCString(detail ? detail : "");
    // A local copy is needed because mono_runtime_invoke takes value-type arguments by address.
    // The two strings are references and go into the array directly.
    int type = logType;
    void* arguments[] = {text, trace, &type};
    MonoObject* exception = nullptr;
    // The null second argument is the missing instance, as the callback is a static method.
    // Passing &exception makes Mono hand back a managed exception instead of letting it unwind
    // through the logger's native frames.
    mono_runtime_invoke(method->monoMethod, nullptr, arguments, &exception);
    if (exception)
    {
        ScriptingExceptionInfo info;
        ExtractExceptionInfo(exception, info);
        // PrintfToConsole is used so that this report does not go back through the log hook.
        PrintfToConsole("The log callback raised %s\n%s\n", info.message.c_str(), info.processedStackTrace.c_str());
    }
    // No return lies between the attach and this point, so a thread attached above is released
    // whether or not the handler threw. An early return added in between would keep its slot
    // occupied.
    if (attachedHere)
        DetachScriptingThread();
}

void Application_SetLogCallbackDefined(int defined, int threaded)
{
    // Passing a null callback removes the hook when scripts no longer have a handler. The threaded
    // flag is passed on in both cases.
    SetLogToScriptCallback(ScriptingBoolToBool(defined) ? &LogToScriptCallback : nullptr, ScriptingBoolToBool(threaded));
}

MonoObject* Application_RequestUserAuthorization(int mode)
{
    // The manager's operation is wrapped so that a script can wait for the user's answer, which
    // arrives through ReplyToUserAuthorizationRequest.
    return CreateScriptingAsyncOperation(GetUserAuthorizationManager().RequestUserAuthorization(mode));
}

unsigned char Application_HasUserAuthorization(int mode)
{
    // The mode is passed on as given, and the answer is reduced to 0 or 1.
    return GetUserAuthorizationManager().HasUserAuthorization(mode) ? 1 : 0;
}

void Application_ReplyToUserAuthorizationRequest(int reply, int remember)
{
    // Both flags come in as ints and are normalised before they reach the manager, which holds the
    // request being answered.
    GetUserAuthorizationManager().ReplyToUserAuthorizationRequest(ScriptingBoolToBool(reply), ScriptingBoolToBool(remember));
}

int Application_GetUserAuthorizationRequestMode_Internal()
{
    return GetUserAuthorizationManager().GetUserAuthorizationRequestMode();
}

// Pairs script-side names with functions. The name must match the managed declaration exactly, and
// the cast to const void* hides the signature from the compiler, so parameter and return types
// have to be kept in step by hand.
const InternalCallEntry kApplicationCalls[] = {
    {"CorvaEngine.Application::Quit", (const void*)&Application_Quit},
    {"CorvaEngine.Application::CancelQuit", (const void*)&Application_CancelQuit},
    {"CorvaEngine.Application::CommitSuicide", (const void*)&Application_CommitSuicide},
    {"CorvaEngine.Application::get_levelCount", (const void*)&Application_get_levelCount},
    {"CorvaEngine.Application::get_loadedLevel", (const void*)&Application_get_loadedLevel},
    {"CorvaEngine.Application::get_loadedLevelName", (const void*)&Application_get_loadedLevelName},
    {"CorvaEngine.Application::get_isLoadingLevel", (const void*)&Application_get_isLoadingLevel},
    {"CorvaEngine.Application::LoadLevelAsync", (const void*)&Application_LoadLevelAsync},
    {"CorvaEngine.Application::DontDestroyOnLoad", (const void*)&Application_DontDestroyOnLoad},
    {"CorvaEngine.Application::get_targetFrameRate", (const void*)&Application_get_targetFrameRate},
    {"CorvaEngine.Application::set_targetFrameRate", (const void*)&Application_set_targetFrameRate},
    {"CorvaEngine.Application::set_runInBackground", (const void*)&Application_set_runInBackground},
    {"CorvaEngine.Application::GetStreamProgressForLevelByName", (const void*)&Application_GetStreamProgressForLevelByName},
    {"CorvaEngine.Application::GetStreamProgressForLevel", (const void*)&Application_GetStreamProgressForLevel},
    {"CorvaEngine.Application::get_streamedBytes", (const void*)&Application_get_streamedBytes},
    {"CorvaEngine.Application::CanStreamedLevelBeLoaded", (const void*)&Application_CanStreamedLevelBeLoaded},
    {"CorvaEngine.Application::CanStreamedLevelBeLoadedByName", (const void*)&Application_CanStreamedLevelBeLoadedByName},
    {"CorvaEngine.Application::get_isPlaying", (const void*)&Application_get_isPlaying},
    {"CorvaEngine.Application::get_backgroundLoadingPriority", (const void*)&Application_get_backgroundLoadingPriority},
    {"CorvaEngine.Application::set_backgroundLoadingPriority", (const void*)&Application_set_backgroundLoadingPriority},
    {"CorvaEngine.Application::get_isEditor", (const void*)&Application_get_isEditor},
    {"CorvaEngine.Application::get_isWebPlayer", (const void*)&Application_get_isWebPlayer},
    {"CorvaEngine.Application::get_platform", (const void*)&Application_get_platform},
    {"CorvaEngine.Application::get_runInBackground", (const void*)&Application_get_runInBackground},
    {"CorvaEngine.Application::get_dataPath", (const void*)&Application_get_dataPath},
    {"CorvaEngine.Application::get_streamingAssetsPath", (const void*)&Application_get_streamingAssetsPath},
    {"CorvaEngine.Application::get_persistentDataPath", (const void*)&Application_get_persistentDataPath},
    {"CorvaEngine.Application::get_temporaryCachePath", (const void*)&Application_get_temporaryCachePath},
    {"CorvaEngine.Application::get_srcValue", (const void*)&Application_get_srcValue},
    {"CorvaEngine.Application::get_absoluteURL", (const void*)&Application_get_absoluteURL},
    {"CorvaEngine.Application::Internal_ExternalCall", (const void*)&Application_Internal_ExternalCall},
    {"CorvaEngine.Application::get_corvaVersion", (const void*)&Application_get_corvaVersion},
    {"CorvaEngine.Application::GetBuildCorvaVersion", (const void*)&Application_GetBuildCorvaVersion},
    {"CorvaEngine.Application::GetNumericCorvaVersion", (const void*)&Application_GetNumericCorvaVersion},
    {"CorvaEngine.Application::get_webSecurityEnabled", (const void*)&Application_get_webSecurityEnabled},
    {"CorvaEngine.Application::get_webSecurityHostUrl", (const void*)&Application_get_webSecurityHostUrl},
    {"CorvaEngine.Application::OpenURL", (const void*)&Application_OpenURL},
    {"CorvaEngine.Application::CaptureScreenshot", (const void*)&Application_CaptureScreenshot},
    {"CorvaEngine.Application::get_systemLanguage", (const void*)&Application_get_systemLanguage},
    {"CorvaEngine.Application::SetLogCallbackDefined", (const void*)&Application_SetLogCallbackDefined},
    {"CorvaEngine.Application::get_internetReachability", (const void*)&Application_get_internetReachability},
    {"CorvaEngine.Application::RequestUserAuthorization", (const void*)&Application_RequestUserAuthorization},
    {"CorvaEngine.Application::HasUserAuthorization", (const void*)&Application_HasUserAuthorization},
    {"CorvaEngine.Application::ReplyToUserAuthorizationRequest", (const void*)&Application_ReplyToUserAuthorizationRequest},
    {"CorvaEngine.Application::GetUserAuthorizationRequestMode_Internal", (const void*)&Application_GetUserAuthorizationRequestMode_Internal},
};
} // namespace

// Makes the table known to the runtime. The functions have internal linkage, so a call left out of
// the table cannot be reached from scripts by its name.
void AddApplicationBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kApplicationCalls));
}
