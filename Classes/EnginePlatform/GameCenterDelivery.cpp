/*
 * Looks up managed classes and methods by name on every delivery and invokes them at once on the
 * calling thread. The deliveries all end in one invoke step, which logs a missing method or a
 * managed exception and returns, so the native caller is told of neither.
 */
#include "Classes/EnginePlatform/GameCenterDelivery.h"

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingThreads.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
const char kNamespace[] = "CorvaEngine.SocialPlatforms.GameCenter";

MonoClass* EngineClass(const char* name)
{
    // Without a scripting manager or engine image the class is null, and Invoke then logs an
    // undelivered result.
    MonoManager* manager = GetMonoManagerIfExists();
    MonoImage* image = manager ? manager->GetEngineImage() : nullptr;
    return image ? mono_class_from_name(image, kNamespace, name) : nullptr;
}

void Invoke(MonoClass* klass, MonoObject* target, const char* method, void** arguments, int count)
{
    // Matched by name and argument count only; the argument types must agree with the managed
    // signature.
    MonoMethod* found = klass ? mono_class_get_method_from_name(klass, method, count) : nullptr;
    if (!found)
    {
        ErrorString(FormatString("%s.%s with %d argument(s) is not loaded: the game center result was not delivered",
                                 klass ? mono_class_get_name(klass) : "GameCenterPlatform", method, count));
        return;
    }
    MonoObject* exception = nullptr;
    // Given a place for the exception, the runtime hands it back here instead of letting it unwind
    // through native code.
    mono_runtime_invoke(found, target, arguments, &exception);
    if (exception)
        LogScriptingException(exception, 0, "");
}
} // namespace

GameCenterThreadAttachment::GameCenterThreadAttachment()
{
    AttachScriptingThreadIfNotMain(m_Attachment);
}

GameCenterThreadAttachment::~GameCenterThreadAttachment()
{
    // Stays null on the main thread, which must not be detached.
    if (m_Attachment)
        DetachScriptingThread();
}

MonoClass* GameCenterRecordClass(const char* name)
{
    MonoClass* klass = EngineClass(name);
    if (!klass)
        ErrorString(FormatString("%s.%s is not loaded", kNamespace, name));
    return klass;
}

MonoArray* GameCenterRecordArray(MonoClass* recordClass, const void* records, int count, int size)
{
    if (!recordClass)
        return nullptr;
    // With a count of 0 the loop reads nothing, so records may be null, as a failed achievement
    // load passes it.
    MonoArray* array = ScriptingArrayNew(recordClass, count);
    // Through the runtime's copy, so the collector sees the references stored in the elements.
    for (int i = 0; i < count; ++i)
        mono_value_copy_array(array, i, const_cast<char*>(static_cast<const char*>(records) + (size_t)i * size), 1);
    return array;
}

void CallGameCenterPlatformWithRecord(const char* method, void* record, int32_t index)
{
    void* arguments[] = {record, &index};
    Invoke(EngineClass("GameCenterPlatform"), nullptr, method, arguments, 2);
}

void CallGameCenterPlatformWithData(const char* method, MonoObject* object, int32_t index)
{
    // An object is passed as the reference itself, whereas the index, a value, is passed by
    // address.
    void* arguments[] = {object, &index};
    Invoke(EngineClass("GameCenterPlatform"), nullptr, method, arguments, 2);
}

void CallGameCenterPlatformWithArray(const char* method, MonoArray* array)
{
    void* arguments[] = {array};
    Invoke(EngineClass("GameCenterPlatform"), nullptr, method, arguments, 1);
}

void CallGameCenterOwner(MonoObject* owner, const char* method, void* argument)
{
    // A null owner is skipped without an error being logged.
    if (!owner)
        return;
    void* arguments[] = {argument};
    Invoke(mono_object_get_class(owner), owner, method, arguments, 1);
}
