#pragma once
// The four engine classes whose managed objects keep a pointer to a native value in their first
// field. Routines never move the managed object itself: they copy the native value into a
// temporary, move that with the native type's own form, and copy it back when reading.

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommand.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class PPtrRemapTransfer;
class TypeTreeBuilder;

// The native value behind a wrapped managed object (null when it has none).
void* GetWrappedNativePointer(MonoObject* object);
// A new managed object of the class with its default constructor run (an exception is logged).
MonoObject* NewWrappedScriptObject(MonoClass* klass);

template <class T>
void CopyWrappedToNative(MonoClass* klass, MonoObject*& object, T& native)
{
    if (!object)
        object = NewWrappedScriptObject(klass);
    if (const T* source = static_cast<const T*>(GetWrappedNativePointer(object)))
        native = *source;
}

template <class T>
void CopyNativeToWrapped(MonoClass* klass, const T& native, MonoObject*& object)
{
    if (!object)
        object = NewWrappedScriptObject(klass);
    if (T* target = static_cast<T*>(GetWrappedNativePointer(object)))
        *target = native;
}

// Calls visit(value) with a default-constructed native temporary of the wrapped kind.
template <class Visitor>
void VisitWrappedScriptValue(int kind, Visitor&& visit)
{
    switch (kind)
    {
    case kScriptValueAnimationCurve:
    {
        AnimationCurve value;
        visit(value);
        break;
    }
    case kScriptValueGradient:
    {
        Gradient value;
        visit(value);
        break;
    }
    case kScriptValueRectOffset:
    {
        RectOffset value;
        visit(value);
        break;
    }
    case kScriptValueGUIStyle:
    {
        GUIStyle value;
        visit(value);
        break;
    }
    default:
        break;
    }
}

void WriteWrappedValue(BinaryWriteTransfer& transfer, AnimationCurve& value);
void WriteWrappedValue(BinaryWriteTransfer& transfer, Gradient& value);
void WriteWrappedValue(BinaryWriteTransfer& transfer, RectOffset& value);
void WriteWrappedValue(BinaryWriteTransfer& transfer, GUIStyle& value);
// False when a count in the data was refused (the value is then not to be stored).
bool ReadWrappedValue(BinaryReadTransfer& transfer, const ScriptFieldCommand& command, AnimationCurve& value);
bool ReadWrappedValue(BinaryReadTransfer& transfer, const ScriptFieldCommand& command, Gradient& value);
bool ReadWrappedValue(BinaryReadTransfer& transfer, const ScriptFieldCommand& command, RectOffset& value);
bool ReadWrappedValue(BinaryReadTransfer& transfer, const ScriptFieldCommand& command, GUIStyle& value);
// The nine references of a style (eight state backgrounds, then the font) through the functor.
void RemapGUIStyleReferences(PPtrRemapTransfer& transfer, GUIStyle& value);
void BuildWrappedTypeTree(TypeTreeBuilder& builder, int kind, const char* name, UInt32 metaFlags);
