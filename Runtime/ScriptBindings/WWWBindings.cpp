// CorvaEngine.WWW: the scripts' web requests over the engine's WWW.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstring>
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Graphics/ImageDecoders.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Player/WebRequest/WWW.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/Mono/MainThreadReleaseQueue.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
const char kCachedDataMessage[] = "WWWCached data can only be accessed using the assetBundle property!";

WWW* Request(MonoObject* self)
{
    WWW* request = self ? static_cast<WWW*>(GetHandleObjectRecord(self)) : nullptr;
    if (!request)
        RaiseNullReferenceException("WWW class has already been disposed.");
    return request;
}

MonoClass* ByteClass()
{
    ScriptingManager* manager = GetScriptingManagerIfExists();
    MonoClass* klass = manager ? manager->GetCommonClasses().byteClass : nullptr;
    return klass ? klass : mono_get_byte_class();
}

// Header names and values alternate; a last unpaired name is ignored, a later pair with the
// same name wins, and null elements read as empty texts. Nothing past the array is read.
void WWW_InitWWW(MonoObject* self, MonoString* url, MonoArray* postData, MonoArray* headers)
{
    if (!self)
        return;
    ProcessMainThreadReleases();
    WWW* request;
    {
        const std::string text = ScriptingStringToStd(url);
        WWW::WWWHeaders map;
        const int length = headers ? ScriptingArrayLength(headers) : 0;
        for (int i = 0; i + 1 < length; i += 2)
        {
            MonoString* name = (MonoString*)ScriptingArrayGetObject(headers, i);
            MonoString* value = (MonoString*)ScriptingArrayGetObject(headers, i + 1);
            map[ScriptingStringToStd(name)] = ScriptingStringToStd(value);
        }
        const void* data = postData ? ScriptingArrayElementPtr(postData, 0, 1) : nullptr;
        const int dataLength = postData ? ScriptingArrayLength(postData) : -1;
        request = CreateWWWRequest(text.c_str(), data, dataLength, map, false, false, 0, 0);
    }
    SetHandleObjectRecord(self, request);
}

void ReleaseRequest(void* record)
{
    static_cast<WWW*>(record)->Release();
}

void CancelAndReleaseRequest(void* record)
{
    WWW* request = static_cast<WWW*>(record);
    if (!request->GetIsDone())
        request->Cancel();
    request->Release();
}

// Called when the managed request is disposed or finalised; the second call finds the handle empty.
void WWW_DestroyWWW(MonoObject* self, int cancel)
{
    WWW* request = self ? static_cast<WWW*>(GetHandleObjectRecord(self)) : nullptr;
    if (!request)
        return;
    SetHandleObjectRecord(self, nullptr);
    ReleaseOnMainThread(ScriptingBoolToBool(cancel) ? &CancelAndReleaseRequest : &ReleaseRequest, request);
}

// Before the run loop pumps the new request, so no byte of its body has arrived yet.
void WWW_SetMaximumSize(MonoObject* self, int bytes)
{
    if (bytes < 0)
        RaiseArgumentException("A download's limit of %d bytes is negative", bytes);
    if (!Request(self)->SetMaximumSize((size_t)bytes))
        RaiseCorvaException("This web request cannot limit its download to %d bytes", bytes);
}

unsigned char WWW_get_isDone(MonoObject* self) { return Request(self)->GetIsDone() ? 1 : 0; }
MonoString* WWW_get_url(MonoObject* self) { return CreateScriptingStringFromCString(Request(self)->GetUrl()); }

MonoString* WWW_get_error(MonoObject* self)
{
    const char* error = Request(self)->GetError();
    return error ? CreateScriptingStringFromCString(error) : nullptr;
}

MonoString* WWW_get_responseHeadersString(MonoObject* self)
{
    return CreateScriptingStringFromStd(Request(self)->GetResponseHeaders());
}

MonoArray* WWW_get_bytes(MonoObject* self)
{
    WWW* request = Request(self);
    if (request->GetType() == 2)
    {
        ErrorString(kCachedDataMessage);
        return nullptr;
    }
    if (request->GetSecurityPolicy() != 1)
        RaiseSecurityException("No valid crossdomain policy available to allow access");
    if (!request->GetIsDone())
        return ScriptingArrayNew(ByteClass(), 0);
    const uint8_t* data = request->GetData();
    const int size = data ? (int)request->GetSize() : 0;
    return CreateScriptingArrayFromData(ByteClass(), data, size, 1);
}

// A cached request's data is the asset bundle's only; otherwise a new texture holding the received
// picture once the request is done, the placeholder picture before.
MonoObject* WWW_GetTexture(MonoObject* self, int markNonReadable)
{
    WWW* request = Request(self);
    if (request->GetType() == 2)
    {
        ErrorString(kCachedDataMessage);
        return nullptr;
    }
    Texture2D* texture = CreateTexture2D(kMemTexture);
    if (!texture)
        return nullptr;
    const bool noLongerReadable = ScriptingBoolToBool(markNonReadable);
    if (request->GetIsDone())
        LoadImageIntoTexture(*texture, request->GetData(), request->GetData() ? request->GetSize() : 0, false,
                             noLongerReadable);
    else
        LoadImageIntoTexture(*texture, nullptr, 0, false, noLongerReadable);
    if (request->GetSecurityPolicy() != 1)
        texture->SetIsReadable(false);
    return ScriptingWrapperFor(texture);
}

// Without an audio module: null at once, before the request is looked at. A cached request's data
// is the asset bundle's only; otherwise the audio module's new clip of the request, or null.
MonoObject* WWW_GetAudioClip(MonoObject* self, int threeD, int stream, int audioType)
{
    IAudio* audio = GetIAudio();
    if (!audio)
        return nullptr;
    WWW* request = Request(self);
    if (request->GetType() == 2)
    {
        ErrorString(kCachedDataMessage);
        return nullptr;
    }
    Object* clip = audio->CreateAudioClipFromWWW(*request, ScriptingBoolToBool(threeD), ScriptingBoolToBool(stream),
                                                 audioType);
    return clip ? ScriptingWrapperFor(clip) : nullptr;
}

const InternalCallEntry kWWWCalls[] = {
    {"CorvaEngine.WWW::InitWWW", (const void*)&WWW_InitWWW},
    {"CorvaEngine.WWW::DestroyWWW", (const void*)&WWW_DestroyWWW},
    {"CorvaEngine.WWW::SetMaximumSize", (const void*)&WWW_SetMaximumSize},
    {"CorvaEngine.WWW::get_isDone", (const void*)&WWW_get_isDone},
    {"CorvaEngine.WWW::get_url", (const void*)&WWW_get_url},
    {"CorvaEngine.WWW::get_error", (const void*)&WWW_get_error},
    {"CorvaEngine.WWW::get_responseHeadersString", (const void*)&WWW_get_responseHeadersString},
    {"CorvaEngine.WWW::get_bytes", (const void*)&WWW_get_bytes},
    {"CorvaEngine.WWW::GetAudioClip", (const void*)&WWW_GetAudioClip},
    {"CorvaEngine.WWW::GetTexture", (const void*)&WWW_GetTexture},
};
} // namespace

void AddWWWBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kWWWCalls));
}
