/*
 * Moves the native values behind wrapped managed objects: animation curves, gradients, rect
 * offsets and GUI styles. Curves have a hand-written form here, whose write, read and type tree
 * functions must agree on fields and order; the other three kinds rely on their native type's own
 * transfer. The remaining helpers find the native pointer inside a managed object and create such
 * objects.
 */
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

// Keys are copied as raw memory in both directions, so another member or padding in Keyframe would
// change the stored data while the type tree still listed four floats.
static_assert(sizeof(Keyframe) == 16, "keyframes travel as one block of four floats each");

namespace
{
// Keys come in one of two forms. With an active resource image the stream holds just a count and
// an offset, and the keys lie in the image; otherwise the count is followed by the keys
// themselves.
bool ReadKeyframes(BinaryReadTransfer& transfer, const ScriptFieldCommand& command, dynamic_array<Keyframe>& keys)
{
    CacheStreamReader& stream = transfer.GetStream();
    if (stream.HasActiveResourceImage())
    {
        SInt32 count = 0;
        UInt32 offset = 0;
        stream.Read(count);
        stream.Read(offset);
        // A negative count must not reach the cast to size_t, where it would turn into a huge
        // length; it takes the null path and fails below.
        const UInt8* bytes =
            count >= 0 ? stream.ResolveResourceImageData(offset, (size_t)count * sizeof(Keyframe)) : nullptr;
        // Cleared before the result is tested, so that success and failure both leave no active
        // image for the values that follow.
        stream.ClearActiveResourceImage();
        if (!bytes)
        {
            stream.MarkFailed();
            return false;
        }
        // The keys are copied out, so the curve does not depend on the image's memory afterwards.
        keys.assign(reinterpret_cast<const Keyframe*>(bytes), reinterpret_cast<const Keyframe*>(bytes) + count);
        return true;
    }
    SInt32 count;
    // The element size goes along with the count; when the count is refused, the keys are left as
    // they were.
    if (!ReadScriptFieldCount(transfer, command, sizeof(Keyframe), "keyframe count", count))
        return false;
    // The new elements may stay uninitialized because the direct read below covers all of them.
    keys.resize_uninitialized((size_t)count);
    if (count > 0)
        stream.ReadDirect(keys.data(), (size_t)count * sizeof(Keyframe));
    return true;
}
} // namespace

// Mono lists the fields a class declares itself, not inherited ones, so the object's exact class
// must declare the pointer as its first field. The offset is counted from the start of the object,
// which is why it is added to the object's address.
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

// The object is returned whatever became of its constructor, so callers must still test the native
// pointer, as the two copy templates do.
MonoObject* NewWrappedScriptObject(MonoClass* klass)
{
    MonoObject* object = ScriptingObjectNew(klass);
    if (object)
        RunDefaultConstructorLogged(object);
    return object;
}

// Stores the key count, 16 bytes for each key, then the two wrap modes converted to their stored
// form. Two keys take 4 + 32 bytes before the modes; an empty curve has only the zero count there.
void WriteWrappedValue(BinaryWriteTransfer& transfer, AnimationCurve& value)
{
    CacheStreamWriter& stream = transfer.GetStream();
    dynamic_array<Keyframe>& keys = value.GetKeys();
    stream.Write((SInt32)keys.size());
    if (!keys.empty())
        stream.WriteDirect(keys.data(), keys.size() * sizeof(Keyframe));
    stream.Write(AnimationCurveStoredWrapMode(value.GetPreInfinity()));
    stream.Write(AnimationCurveStoredWrapMode(value.GetPostInfinity()));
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
    if (!ReadKeyframes(transfer, command, value.GetKeys()))
        return false;
    // Both start from a defined value, so the conversions below never see an uninitialized number.
    SInt32 pre = 2, post = 2;
    transfer.GetStream().Read(pre);
    transfer.GetStream().Read(post);
    value.SetPreInfinity(AnimationCurveManagedWrapMode(pre));
    value.SetPostInfinity(AnimationCurveManagedWrapMode(post));
    // The keys were changed directly through GetKeys, so anything the curve cached from its old
    // keys has to be dropped.
    value.InvalidateCache();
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

// Describes the layout without needing an object. The curve's nodes are spelled out to match
// WriteWrappedValue, while each other kind lets a default value describe itself; an unknown kind
// adds no node.
void BuildWrappedTypeTree(TypeTreeBuilder& builder, int kind, const char* name, UInt32 metaFlags)
{
    switch (kind)
    {
    case kScriptValueAnimationCurve:
    {
        builder.BeginField(name, "AnimationCurve", nullptr, metaFlags);
        builder.SetVersion(2);
        builder.BeginField("m_Curve", "vector", nullptr, 1);
        builder.BeginArray("Array", "Array", nullptr, 0);
        builder.BeginField("data", "Keyframe", nullptr, 0);
        AddScriptTypeTreeLeaf(builder, "time", "float", 4, 0);
        AddScriptTypeTreeLeaf(builder, "value", "float", 4, 0);
        AddScriptTypeTreeLeaf(builder, "inSlope", "float", 4, 0);
        AddScriptTypeTreeLeaf(builder, "outSlope", "float", 4, 0);
        builder.EndField();
        builder.EndArray();
        builder.EndField();
        AddScriptTypeTreeLeaf(builder, "m_PreInfinity", "int", 4, 1);
        AddScriptTypeTreeLeaf(builder, "m_PostInfinity", "int", 4, 1);
        builder.EndField();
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
