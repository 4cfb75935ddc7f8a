// The game-service topic's test calls: the local game service on a store file the test names,
// installed as the service the game-center natives reach (answering on the host's run-loop turns,
// one a frame), or none; and the failed score reports the natives keep for the next sign-in. Each
// turn first waits for the store to have done what was asked, so that tests counting frames see an
// answer on the frame after its call, however slowly the store's thread ran.
#include <mono/metadata/object.h>

#include <memory>
#include <string>

#include "Assets/Editor/NativeBridges/GameCenterBridge.h"
#include "Classes/EnginePlatform/GameCenter.h"
#include "Platform/AppHost/Application.h"
#include "Platform/AppHost/RunLoop.h"
#include "Platform/GameService/LocalGameService.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Tools/managed-test-host/NativeTestCalls.h"

namespace
{
std::unique_ptr<LocalGameService> g_Service;

void RemoveTestGameService()
{
    SetGameService(nullptr);
    ResetGameCenterSupport();
    ResetGameCenterBridge();
    g_Service.reset();
}

// Null when the store opened, else why not (the service is installed either way, unloaded then). An
// empty player ID configures no player.
MonoString* UseLocalGameService(MonoString* storePath, MonoString* playerID, MonoString* playerAlias)
{
    RemoveTestGameService();
    LocalGameServiceSettings settings;
    settings.storePath = ScriptingStringToStd(storePath);
    settings.playerID = ScriptingStringToStd(playerID);
    settings.playerAlias = ScriptingStringToStd(playerAlias);
    RunLoop& loop = GetSharedApplication()->GetRunLoop();
    static RunLoop* s_Waiting = nullptr;
    if (s_Waiting != &loop)
    {
        s_Waiting = &loop;
        loop.AddPumpHook([] {
            if (g_Service)
                g_Service->WaitForStore();
        });
    }
    g_Service = std::make_unique<LocalGameService>(settings, loop);
    SetGameService(g_Service.get());
    ResetGameCenterSupport();
    const std::string error = g_Service->GetOpenError();
    return error.empty() ? nullptr : CreateScriptingStringFromStd(error);
}

int PendingGameCenterReports()
{
    return GameCenterPendingReportCount();
}

#define CORVA_GAME_SERVICE_TEST_CALL(name) {"CorvaTests.Native::" #name, (const void*)&name}
const InternalCallEntry kGameServiceTestCalls[] = {
    CORVA_GAME_SERVICE_TEST_CALL(UseLocalGameService),
    CORVA_GAME_SERVICE_TEST_CALL(RemoveTestGameService),
    CORVA_GAME_SERVICE_TEST_CALL(PendingGameCenterReports),
};
#undef CORVA_GAME_SERVICE_TEST_CALL
} // namespace

void AddNativeGameServiceCalls()
{
    AddInternalCallTable(MakeInternalCallTable(kGameServiceTestCalls));
}
