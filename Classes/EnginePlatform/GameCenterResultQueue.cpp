#include "Classes/EnginePlatform/GameCenterResultQueue.h"

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingThreads.h"

#include <mono/metadata/class.h>

namespace
{
MonoClass* GameCenterPlatformClass()
{
    MonoManager* manager = GetMonoManagerIfExists();
    MonoImage* image = manager ? manager->GetEngineImage() : nullptr;
    return image ? mono_class_from_name(image, "CorvaEngine.SocialPlatforms.GameCenter", "GameCenterPlatform") : nullptr;
}
} // namespace

void GameCenterResultQueue::Push(const char* method, int32_t value)
{
    std::lock_guard<std::recursive_mutex> hold(m_Mutex);
    m_Records.push_back({method, value});
}

size_t GameCenterResultQueue::GetCount() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Mutex);
    return m_Records.size();
}

void GameCenterResultQueue::Clear()
{
    std::lock_guard<std::recursive_mutex> hold(m_Mutex);
    m_Records.clear();
}

GameCenterResultQueue& GetGameCenterResultQueue()
{
    static GameCenterResultQueue queue;
    return queue;
}

void QueueGameCenterResult(const char* method, int32_t value)
{
    GetGameCenterResultQueue().Push(method, value);
}

void QueueGameCenterResultNoArg(const char* method)
{
    GetGameCenterResultQueue().Push(method, kGameCenterNoArgument);
}

void ProcessGameCenterCallbacks()
{
    GetGameCenterResultQueue().DeliverFirst(
        [](const GameCenterResultQueue::Record& record) { InvokeGameCenterPlatform(record.method, record.value); });
}

void InvokeGameCenterPlatform(const char* method, int32_t value)
{
    MonoClass* klass = GameCenterPlatformClass();
    if (!klass)
    {
        ErrorString(FormatString("GameCenterPlatform is not loaded: %s was not delivered", method));
        return;
    }
    ScriptingInvocation invocation(klass, method);
    if (value != kGameCenterNoArgument)
        invocation.arguments.AddInt(value);
    invocation.Invoke();
}

void CallGameCenterPlatform(const char* method, int32_t value)
{
    MonoThread* attachment = nullptr;
    AttachScriptingThreadIfNotMain(attachment);
    MonoClass* klass = GameCenterPlatformClass();
    if (klass)
    {
        ScriptingInvocation invocation(klass, method);
        invocation.arguments.AddInt(value);
        invocation.Invoke();
    }
    else
        ErrorString(FormatString("GameCenterPlatform is not loaded: %s was not delivered", method));
    if (attachment)
        DetachScriptingThread();
}
