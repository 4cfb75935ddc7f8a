#include "Runtime/Mono/Serialization/WrappedScriptValues.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/AnimationCurveSerialize.h"
#include "Runtime/Core/Math/ColorRGBAfSerialize.h"
#include "Runtime/Core/Math/Vector2fSerialize.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/Serialization/ScriptFieldValues.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"
#include "Runtime/Serialize/Transfers/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"


void* GetWrappedNativePointer(MonoObject* object)
{
    if (!object)
        return nullptr;
    void* iterator = nullptr;
    MonoClassField* first = mono_class_get_fields(mono_object_get_class(object), &iterator);
    if (!first)
        return nullptr;
    return *reinterpret_cast<void**>(reinterpret_cast<char*>(object) + mono_field_get_offset(first));
}

MonoObject* NewWrappedScriptObject(MonoClass* klass)
{
    MonoObject* object = ScriptingObjectNew(klass);
    if (object)
        RunDefaultConstructorLogged(object);
    return object;
}

void WriteWrappedValue(BinaryWriteTransfer& transfer, AnimationCurve& value)
{
    SerializeTraits<AnimationCurve>::Transfer(value, transfer);
}

void WriteWrappedValue(BinaryWriteTransfer& transfer, Gradient& value)
{
    value.Transfer(transfer);
}

void WriteWrappedValue(BinaryWriteTransfer& transfer, RectOffset& value)
{
    value.Transfer(transfer);
}

void WriteWrappedValue(BinaryWriteTransfer& transfer, GUIStyle& value)
{
    value.Transfer(transfer);
}

bool ReadWrappedValue(BinaryReadTransfer& transfer, const ScriptFieldCommand& command, AnimationCurve& value)
{
    CacheStreamReader& stream = transfer.GetStream();
    if (!stream.HasActiveResourceImage())
    {
        // A key count that cannot fit is refused naming the script's class, with the keys kept;
        // a count that fits is read again by the curve's own transfer.
        const size_t countPosition = stream.GetPosition();
        SInt32 count = 0;
        if (!ReadScriptFieldCount(transfer, command, sizeof(Keyframe), "keyframe count", count))
            return false;
        stream.Seek(countPosition);
    }
    transfer.Transfer(value, command.name ? command.name : "");
    return !transfer.HasFailed();
}

bool ReadWrappedValue(BinaryReadTransfer& transfer, const ScriptFieldCommand&, Gradient& value)
{
    value.Transfer(transfer);
    return !transfer.HasFailed();
}

bool ReadWrappedValue(BinaryReadTransfer& transfer, const ScriptFieldCommand&, RectOffset& value)
{
    value.Transfer(transfer);
    return !transfer.HasFailed();
}

bool ReadWrappedValue(BinaryReadTransfer& transfer, const ScriptFieldCommand& command, GUIStyle& value)
{
    transfer.Transfer(value, command.name ? command.name : "");
    return !transfer.HasFailed();
}

void RemapGUIStyleReferences(PPtrRemapTransfer& transfer, GUIStyle& value)
{
    value.Transfer(transfer);
}

void BuildWrappedTypeTree(TypeTreeBuilder& builder, int kind, const char* name, UInt32 metaFlags)
{
    switch (kind)
    {
    case kScriptValueAnimationCurve:
    {
        AnimationCurve value;
        builder.TransferAnimationCurve(value, name, metaFlags);
        break;
    }
    case kScriptValueGradient:
    {
        Gradient value;
        builder.Transfer(value, name, metaFlags);
        break;
    }
    case kScriptValueRectOffset:
    {
        RectOffset value;
        builder.Transfer(value, name, metaFlags);
        break;
    }
    case kScriptValueGUIStyle:
    {
        GUIStyle value;
        builder.Transfer(value, name, metaFlags);
        break;
    }
    default:
        break;
    }
}
