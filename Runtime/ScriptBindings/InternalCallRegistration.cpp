/*
 * Collects the tables of native functions that back managed methods and registers them with the
 * Mono runtime at start-up. Each bindings file appends its table through AddInternalCallTable, and
 * RegisterAllInternalCalls then walks the shared list in order, recording each name as it
 * registers the function. Those names are afterwards compared with the engine's list of pending
 * calls, and the outcome goes to the log. Both shared lists are plain vectors without a lock, so
 * adding and registering must not overlap on different threads.
 */
#include "Runtime/ScriptBindings/InternalCallRegistration.h"

#include <mono/metadata/loader.h>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Player/WebRequest/WWWDelayedCall.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/EnginePendingInternalCalls.h"

namespace
{
// A function-local static is built on first use, so a table can be added at any point of start-up
// without depending on the order in which files initialise their globals.
std::vector<InternalCallTable>& Tables()
{
    static std::vector<InternalCallTable> tables;
    return tables;
}

std::vector<std::string>& RegisteredNames()
{
    static std::vector<std::string> names;
    return names;
}
} // namespace

void AddInternalCallTable(const InternalCallTable& table)
{
    // Copies just a pointer and a count, so the entry array must still exist when registration
    // runs; the binding files pass constant arrays at namespace scope.
    Tables().push_back(table);
}

void RegisterAllInternalCalls()
{
    // The scripting host cannot link the web request; this is the first place at start-up that
    // has both, so a coroutine yielding a WWW waits for it from the first script on. The host's
    // cleanup removes it.
    CoroutineWebRequestWait webRequestWait;
    webRequestWait.wait = &WaitForWWW;
    webRequestWait.waitCallback = &WWWDelayedCallback;
    SetCoroutineWebRequestWait(webRequestWait);
    // Guards the list of tables: without the flag a second call would append each built-in table
    // again.
    static bool builtinAdded = false;
    if (!builtinAdded)
    {
        builtinAdded = true;
        AddTimeBindings();
        AddRandomBindings();
        AddDebugBindings();
        AddBehaviourBindings();
        AddTransformBindings();
        AddQuaternionBindings();
        AddMatrix4x4Bindings();
        AddMathfBindings();
        AddPlayerPrefsBindings();
        AddAnimatorBindings();
        AddLayerMaskBindings();
        AddSystemInfoBindings();
        AddApplicationBindings();
        AddObjectBindings();
        AddComponentBindings();
        AddGameObjectBindings();
        AddWWWBindings();
        AddAsyncOperationBindings();
        AddTextAssetBindings();
        AddUnhandledExceptionHandlerBindings();
        AddResourcesBindings();
        AddAnimationInfoBindings();
        AddAnimationBindings();
        AddMonoBehaviourBindings();
        AddMeshBindings();
        AddTextureBindings();
        AddShaderBindings();
        AddCameraBindings();
        AddFontBindings();
        AddTextGeneratorBindings();
        AddGUIElementBindings();
        AddGUIBindings();
        AddAssetBundleCreateRequestBindings();
        AddMeshFilterBindings();
        AddSkinnedMeshRendererBindings();
        AddRendererBindings();
        AddMaterialBindings();
        AddLightBindings();
        AddGradientBindings();
        AddGizmosBindings();
        AddAudioBindings();
        AddPhysicsBindings();
        AddRigidbodyBindings();
        AddColliderBindings();
        AddCharacterControllerBindings();
        AddPhysics2DBindings();
    }
    // Tables added before the first call come ahead of the built-in ones, because the built-ins
    // are appended just above.
    for (const InternalCallTable& table : Tables())
    {
        for (size_t i = 0; i < table.count; ++i)
        {
            mono_add_internal_call(table.entries[i].name, table.entries[i].function);
            RegisteredNames().push_back(table.entries[i].name);
        }
    }
    // A malformed built-in list is a build fault the registration test names; the engine still
    // starts, saying so.
    std::vector<PendingInternalCall> listed;
    std::string error;
    // Comes after the loop because the comparison needs the full set of names. An unreadable list
    // is logged as an error, a non-empty description as an ordinary message, and an empty
    // description logs nothing.
    if (!ReadEnginePendingInternalCalls(listed, error))
        LogEngineMessage(error, 0, "", 0, kLogModeError, 0, 0);
    else if (const std::string pending = DescribePendingInternalCalls(listed, RegisteredNames()); !pending.empty())
        LogEngineMessage(pending, 0, "", 0, kLogModeLog, 0, 0);
}

const std::vector<std::string>& GetRegisteredInternalCallNames()
{
    return RegisteredNames();
}
