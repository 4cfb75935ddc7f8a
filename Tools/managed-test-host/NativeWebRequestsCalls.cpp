// The web request tests' calls: the project's test HTTP server started on 127.0.0.1 for the run, a
// folder it serves files from, what it saw of the requests, and a native request's references.
#include <mono/metadata/object.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Classes/WWW/Tests/LocalHttpServer.h"
#include "Runtime/Mono/ScriptingObjectWithHandle.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Player/WebRequest/WWW.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Tools/managed-test-host/NativeTestCalls.h"

namespace fs = std::filesystem;

namespace
{
std::string g_FilesFolder;
std::unique_ptr<LocalHttpServer> g_Server;

// Once per run; later calls answer the same server. Empty when it could not start.
MonoString* StartTestHttpServer()
{
    if (!g_Server)
    {
        const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
        const fs::path base = scratch && *scratch ? fs::path(scratch) : fs::temp_directory_path();
        std::string folder = (base / "corva-web-requests-XXXXXX").string();
        std::error_code failed;
        fs::create_directories(base, failed);
        if (!mkdtemp(folder.data()))
            return CreateScriptingStringFromStd(std::string());
        g_FilesFolder = folder;
        LocalHttpServer::Options options;
        options.filesFolder = folder;
        options.lifetimeSeconds = 300;
        g_Server = std::make_unique<LocalHttpServer>(options);
    }
    return CreateScriptingStringFromStd(g_Server->IsRunning() ? g_Server->URL("") : std::string());
}

MonoString* TestHttpFilesFolder()
{
    return CreateScriptingStringFromStd(g_FilesFolder);
}

// The header's value in the last request the server logged for the path (query included); null
// when it logged none, empty when that request had no such header.
MonoString* TestHttpRequestHeader(MonoString* path, MonoString* name)
{
    if (!g_Server)
        return nullptr;
    const std::string wanted = ScriptingStringToStd(path);
    const std::vector<nlohmann::json> requests = g_Server->ReadRequests();
    for (auto request = requests.rbegin(); request != requests.rend(); ++request)
        if (request->is_object() && (*request)["path"] == wanted)
            return CreateScriptingStringFromStd(LocalHttpServer::HeaderValue(*request, ScriptingStringToStd(name)));
    return nullptr;
}

// The paths (query included) of every request the server logged, in order, one a line.
MonoString* TestHttpRequestPaths()
{
    std::string text;
    if (g_Server)
        for (const nlohmann::json& request : g_Server->ReadRequests())
            if (request.is_object() && request.contains("path") && request["path"].is_string())
                text += request["path"].get<std::string>() + "\n";
    return CreateScriptingStringFromStd(text);
}

// The references held on the request behind a managed WWW; -1 without one.
int WWWReferenceCount(MonoObject* www)
{
    const WWW* request = www ? static_cast<const WWW*>(GetHandleObjectRecord(www)) : nullptr;
    return request ? request->GetReferenceCount() : -1;
}

#define CORVA_WEB_TEST_CALL(name) {"CorvaTests.Native::" #name, (const void*)&name}
const InternalCallEntry kWebRequestsTestCalls[] = {
    CORVA_WEB_TEST_CALL(StartTestHttpServer),
    CORVA_WEB_TEST_CALL(TestHttpFilesFolder),
    CORVA_WEB_TEST_CALL(TestHttpRequestHeader),
    CORVA_WEB_TEST_CALL(TestHttpRequestPaths),
    CORVA_WEB_TEST_CALL(WWWReferenceCount),
};
#undef CORVA_WEB_TEST_CALL
} // namespace

void AddNativeWebRequestsCalls()
{
    AddInternalCallTable(MakeInternalCallTable(kWebRequestsTestCalls));
}
