/*
 * Moves whole managed arrays and lists through the read, write, type tree and remap transfers.
 * FillScriptArrayRoutines installs one array routine per transfer and an element routine per value
 * kind. The array routine finds the managed array, hands it to the element routine through
 * context.arrayRef, and for reads and remaps may store the result back in the field. Element
 * routines that read values first stage them in temporary memory and touch the managed array only
 * once the staging has succeeded; nested elements are moved in place instead.
 */
#include "Runtime/Mono/Serialization/ScriptArrayRoutines.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include <mono/metadata/object.h>

#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Serialization/ScriptArrayAccess.h"
#include "Runtime/Mono/Serialization/ScriptFieldValues.h"
#include "Runtime/Mono/Serialization/TempAllocAllocator.h"
#include "Runtime/Mono/Serialization/WrappedScriptValues.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"
#include "Runtime/Serialize/Transfers/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

namespace
{
// Holds staged native values with their constructors and destructors run, which the raw
// dynamic_array stagings of bytes and IDs do not need.
template <class T>
using StagingSequence = std::vector<T, TempAllocAllocator<T>>;

template <class Transfer>
Transfer& TransferOf(ScriptFieldContext& context)
{
    // The cast is unchecked: a routine may only be installed for the transfer kind whose class it
    // names here.
    return *static_cast<Transfer*>(context.transfer);
}

ScriptArrayRef& RefOf(ScriptFieldContext& context)
{
    // Valid only while CallElementRoutine is running, which sets the pointer to the array
    // routine's local ref.
    return *context.arrayRef;
}

// The fewest stream bytes one element of a wrapped kind takes, to refuse impossible counts.
size_t MinimumWrappedElementSize(int kind)
{
    // Each figure must stay a lower bound, since one set too high would refuse valid data. A style
    // adds up to 312 bytes, so a count of 3 needs at least 936 bytes.
    switch (kind)
    {
    case kScriptValueAnimationCurve:
        return 12;
    case kScriptValueGradient:
        return 68;
    case kScriptValueRectOffset:
        return 16;
    case kScriptValueGUIStyle:
        // Name length, eight states, four offsets, the font and the fixed-size settings.
        return 4 + 8 * 24 + 4 * 16 + 8 + 12 + 4 + 8 + 8 + 8 + 4;
    default:
        return 4;
    }
}

// Makes the managed array match the staged count: a different count (no array counts as -1)
// gets a new array, an equal one keeps the array and its elements are overwritten.
void MatchScriptArray(ScriptArrayRef& ref, MonoClass* elementClass, SInt32 count)
{
    // A list's items array can be longer than its count: with 8 slots and 3 in use, a staged count
    // of 3 keeps all 8 slots, while 5 allocates an array of exactly 5.
    if (ref.count == count && ref.array)
        return;
    ref.array = ScriptingArrayNew(elementClass, count);
    // A failed allocation becomes -1, so the element loops that follow do not run and the read
    // routine leaves the field alone.
    ref.count = ref.array ? count : -1;
}

// Leaves two nodes open, so the caller must call EndArray and then EndField.
void OpenVectorNode(TypeTreeBuilder& builder, const ScriptFieldCommand& command, const char* type)
{
    builder.BeginField(command.name, type, nullptr, command.metaFlags);
    builder.BeginArray("Array", "Array", nullptr, 0);
}

// --- Plain elements -------------------------------------------------------------------------

void WritePlainElements(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    BinaryWriteTransfer& transfer = TransferOf<BinaryWriteTransfer>(context);
    const ScriptArrayRef& ref = RefOf(context);
    const int size = GetScriptPlainKindInfo(command.valueKind).size;
    transfer.GetStream().Write(ref.count);
    for (SInt32 i = 0; i < ref.count; ++i)
        WriteScriptPlainValue(transfer.GetStream(), command.valueKind, ScriptingArrayElementPtr(ref.array, i, size));
    // One-byte elements can end off an alignment boundary. ReadPlainElements and
    // TypeTreeValueElements make the same size test, and all three must agree or the fields after
    // this one shift.
    if (size == 1)
        transfer.Align();
}

void ReadPlainElements(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    BinaryReadTransfer& transfer = TransferOf<BinaryReadTransfer>(context);
    ScriptArrayRef& ref = RefOf(context);
    const int size = GetScriptPlainKindInfo(command.valueKind).size;
    SInt32 count;
    if (!ReadScriptFieldCount(transfer, command, (size_t)size, "element count", count))
        return;
    // The bytes are staged so that a read that fails midway leaves the script's array as it was.
    dynamic_array<UInt8> staged(kMemTempAlloc);
    staged.resize_uninitialized((size_t)count * size);
    if (count > 0)
        transfer.ReadDirect(staged.data(), staged.size());
    if (size == 1)
        transfer.Align();
    if (transfer.HasFailed())
        return;
    MatchScriptArray(ref, command.klass, count);
    // Covers both an empty array, which has no element 0 to point at, and a failed allocation.
    if (ref.count <= 0)
        return;
    // No value kind stands for booleans, so they are recognised by the element's type code.
    const bool isBoolean = command.classTypeCode == kScriptTypeBoolean;
    // The other plain kinds are copied as one block, for example 5 elements of size 4 as 20 bytes.
    // Matrices and booleans need each element converted, so they take the loop below.
    if (command.valueKind != kScriptValueMatrix4x4 && !isBoolean)
    {
        std::memcpy(ScriptingArrayElementPtr(ref.array, 0, size), staged.data(), staged.size());
        return;
    }
    for (SInt32 i = 0; i < count; ++i)
        ConvertScriptPlainValue(command.valueKind, isBoolean, staged.data() + (size_t)i * size,
                                ScriptingArrayElementPtr(ref.array, i, size));
}

// Describes a single "data" element and never looks at the array, so the tree is the same for
// every element count.
void TypeTreeValueElements(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    TypeTreeBuilder& builder = TransferOf<TypeTreeBuilder>(context);
    OpenVectorNode(builder, command, "vector");
    if (IsWrappedScriptValueKind(command.valueKind))
        BuildWrappedTypeTree(builder, command.valueKind, "data", 0);
    else
        BuildScriptValueTypeTree(builder, command, "data", 0);
    builder.EndArray();
    // The kind is tested first because the size lookup is for plain kinds only. The alignment is
    // declared once, after the array, as the writer pads once after the last element.
    if (IsPlainScriptValueKind(command.valueKind) && GetScriptPlainKindInfo(command.valueKind).size == 1)
        builder.Align();
    builder.EndField();
}

// --- Strings --------------------------------------------------------------------------------

void WriteStringElements(const ScriptFieldCommand&, ScriptFieldContext& context)
{
    BinaryWriteTransfer& transfer = TransferOf<BinaryWriteTransfer>(context);
    const ScriptArrayRef& ref = RefOf(context);
    transfer.GetStream().Write(ref.count);
    for (SInt32 i = 0; i < ref.count; ++i)
        WriteScriptString(transfer, (MonoString*)ScriptingArrayGetObject(ref.array, i));
}

void ReadStringElements(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    BinaryReadTransfer& transfer = TransferOf<BinaryReadTransfer>(context);
    ScriptArrayRef& ref = RefOf(context);
    SInt32 count;
    // Each string takes at least 4 bytes, so a count of 100 needs at least 400.
    if (!ReadScriptFieldCount(transfer, command, 4, "element count", count))
        return;
    StagingSequence<std::string> staged((size_t)count);
    for (std::string& text : staged)
    {
        // Leaving here drops the strings staged so far, and the managed array keeps its old
        // contents.
        if (!ReadScriptStringBytes(transfer, command, text))
            return;
    }
    if (transfer.HasFailed())
        return;
    MatchScriptArray(ref, command.klass, count);
    for (SInt32 i = 0; i < ref.count; ++i)
    {
        const std::string& text = staged[(size_t)i];
        // The element already in place is offered for reuse; when the same object comes back, the
        // store is skipped. In a newly allocated array it is null.
        MonoString* current = (MonoString*)ScriptingArrayGetObject(ref.array, i);
        MonoString* string = ScriptStringForUTF8(current, text.data(), text.size());
        if (string != current)
            ScriptingArraySetObject(ref.array, i, (MonoObject*)string);
    }
}

// --- References -----------------------------------------------------------------------------

void StageReferenceIDs(const ScriptArrayRef& ref, dynamic_array<SInt32>& staged)
{
    // A missing array has count -1, which would turn into a huge size if it were cast directly.
    staged.resize_uninitialized(ref.count > 0 ? (size_t)ref.count : 0);
    for (SInt32 i = 0; i < ref.count; ++i)
        staged[(size_t)i] = ScriptFieldReferenceInstanceID(ScriptingArrayGetObject(ref.array, i));
}

void ResolveReferenceElements(const ScriptFieldCommand& command, ScriptArrayRef& ref,
                              const dynamic_array<SInt32>& staged, UInt32 transferFlags)
{
    // The array is matched before anything is stored, so an array of equal length is kept and only
    // its elements change.
    MatchScriptArray(ref, command.klass, (SInt32)staged.size());
    for (SInt32 i = 0; i < ref.count; ++i)
        ScriptingArraySetObject(ref.array, i,
                                ResolveScriptFieldReference(staged[(size_t)i], transferFlags, command.klass));
}

void WriteReferenceElements(const ScriptFieldCommand&, ScriptFieldContext& context)
{
    BinaryWriteTransfer& transfer = TransferOf<BinaryWriteTransfer>(context);
    const ScriptArrayRef& ref = RefOf(context);
    transfer.GetStream().Write(ref.count);
    for (SInt32 i = 0; i < ref.count; ++i)
    {
        SInt32 instanceID = ScriptFieldReferenceInstanceID(ScriptingArrayGetObject(ref.array, i));
        transfer.TransferPPtr(instanceID);
    }
}

void ReadReferenceElements(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    BinaryReadTransfer& transfer = TransferOf<BinaryReadTransfer>(context);
    SInt32 count;
    // A reference takes 8 bytes in the stream but is staged as a 4-byte instance ID, so this check
    // and the resize below use different sizes.
    if (!ReadScriptFieldCount(transfer, command, 8, "element count", count))
        return;
    dynamic_array<SInt32> staged(kMemTempAlloc);
    staged.resize_uninitialized((size_t)count);
    for (SInt32& instanceID : staged)
        transfer.TransferPPtr(instanceID);
    // Checked once after the loop: IDs from a failed read must not be resolved into the array.
    if (transfer.HasFailed())
        return;
    ResolveReferenceElements(command, RefOf(context), staged, transfer.GetFlags());
}

// Works in three steps: collect the instance IDs, let the transfer replace each in place, then
// resolve the results back into objects.
void RemapReferenceElements(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    PPtrRemapTransfer& transfer = TransferOf<PPtrRemapTransfer>(context);
    ScriptArrayRef& ref = RefOf(context);
    dynamic_array<SInt32> staged(kMemTempAlloc);
    StageReferenceIDs(ref, staged);
    // The push and the pop test the same value, so the flags cover this field's references and the
    // stack is balanced afterwards.
    if (command.metaFlags)
        transfer.PushMetaFlag(command.metaFlags);
    for (SInt32& instanceID : staged)
        transfer.TransferPPtr(instanceID);
    if (command.metaFlags)
        transfer.PopMetaFlag();
    ResolveReferenceElements(command, ref, staged, transfer.GetFlags());
}

// --- Wrapped engine classes -----------------------------------------------------------------

// Null elements stage as the default value; nothing is created for them.
template <class T>
void StageWrappedElements(const ScriptArrayRef& ref, StagingSequence<T>& staged)
{
    // The resize gives every slot a default value, and the loop then overwrites those that have a
    // native object behind them.
    staged.resize(ref.count > 0 ? (size_t)ref.count : 0);
    for (SInt32 i = 0; i < ref.count; ++i)
    {
        if (const T* native = static_cast<const T*>(GetWrappedNativePointer(ScriptingArrayGetObject(ref.array, i))))
            staged[(size_t)i] = *native;
    }
}

template <class T>
void StoreWrappedElements(const ScriptFieldCommand& command, ScriptArrayRef& ref, const StagingSequence<T>& staged)
{
    MatchScriptArray(ref, command.klass, (SInt32)staged.size());
    for (SInt32 i = 0; i < ref.count; ++i)
    {
        MonoObject* element = ScriptingArrayGetObject(ref.array, i);
        // Recorded before the copy, which fills in element when it was null. Only such a new
        // wrapper has to be stored in the array; an existing one is updated where it is.
        const bool created = element == nullptr;
        CopyNativeToWrapped(command.klass, staged[(size_t)i], element);
        if (created)
            ScriptingArraySetObject(ref.array, i, element);
    }
}

void WriteWrappedElements(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    BinaryWriteTransfer& transfer = TransferOf<BinaryWriteTransfer>(context);
    const ScriptArrayRef& ref = RefOf(context);
    // The visitor picks the native class for the kind and passes a tag of that type; only the
    // tag's type is used.
    VisitWrappedScriptValue(command.valueKind, [&](auto& tag) {
        using T = std::decay_t<decltype(tag)>;
        StagingSequence<T> staged;
        StageWrappedElements(ref, staged);
        // Written from the staged size rather than ref.count, so a missing array gives 0 and not
        // -1.
        transfer.GetStream().Write((SInt32)staged.size());
        for (T& value : staged)
            WriteWrappedValue(transfer, value);
    });
}

void ReadWrappedElements(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    BinaryReadTransfer& transfer = TransferOf<BinaryReadTransfer>(context);
    SInt32 count;
    if (!ReadScriptFieldCount(transfer, command, MinimumWrappedElementSize(command.valueKind), "element count", count))
        return;
    VisitWrappedScriptValue(command.valueKind, [&](auto& tag) {
        using T = std::decay_t<decltype(tag)>;
        StagingSequence<T> staged((size_t)count);
        for (T& value : staged)
        {
            // This return leaves only the lambda, but it skips the store below, so a failed
            // element discards the whole staged array.
            if (!ReadWrappedValue(transfer, command, value))
                return;
        }
        StoreWrappedElements(command, RefOf(context), staged);
    });
}

// Among the wrapped kinds only styles have a remap routine. The styles are copied out, their
// references remapped in the copies, and the copies stored back.
void RemapGUIStyleElements(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    PPtrRemapTransfer& transfer = TransferOf<PPtrRemapTransfer>(context);
    ScriptArrayRef& ref = RefOf(context);
    StagingSequence<GUIStyle> staged;
    StageWrappedElements(ref, staged);
    if (command.metaFlags)
        transfer.PushMetaFlag(command.metaFlags);
    for (GUIStyle& style : staged)
        RemapGUIStyleReferences(transfer, style);
    if (command.metaFlags)
        transfer.PopMetaFlag();
    StoreWrappedElements(command, ref, staged);
}

// --- Nested classes and structs -------------------------------------------------------------

void RunElements(const ScriptFieldCommand& command, ScriptFieldContext& context, ScriptFieldCommandCursor subCommands)
{
    ScriptArrayRef& ref = RefOf(context);
    // The sub-commands were already taken by the caller, so returning early does not disturb the
    // order of commands.
    if (!ref.array)
        return;
    ScriptArrayElementCursor cursor;
    ScriptArrayElementCursor::Init(cursor, ref, command.klass, subCommands);
    for (cursor.index = 0; cursor.index < ref.count; ++cursor.index)
    {
        ScriptArrayElementCursor::Prepare(cursor);
        // The base is null when a missing element could not be created; there is then nothing to
        // run the commands on. Every element starts again from the first sub-command.
        if (cursor.current.base)
            RunScriptFieldCommands(cursor.subCommands, context.transfer, cursor.current);
    }
}

void WriteNestedElements(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    // Taking the sub-commands moves the outer cursor past them. With 3 sub-commands, the outer run
    // goes on at the fourth command after this one; otherwise it would run the nested fields
    // against the outer instance.
    const ScriptFieldCommandCursor subCommands = context.cursor.Take(command.subCommandCount);
    TransferOf<BinaryWriteTransfer>(context).GetStream().Write(RefOf(context).count);
    RunElements(command, context, subCommands);
}

void ReadNestedElements(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    BinaryReadTransfer& transfer = TransferOf<BinaryReadTransfer>(context);
    // Taken before the count is checked, so that the outer cursor also moves on when the count is
    // refused.
    const ScriptFieldCommandCursor subCommands = context.cursor.Take(command.subCommandCount);
    SInt32 count;
    // The size of a nested element depends on its class, so the check assumes only one byte for
    // each.
    if (!ReadScriptFieldCount(transfer, command, 1, "element count", count))
        return;
    // Nothing is staged here: fields are read straight into the elements, so the array must have
    // its final length first.
    MatchScriptArray(RefOf(context), command.klass, count);
    RunElements(command, context, subCommands);
}

void RemapNestedElements(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    PPtrRemapTransfer& transfer = TransferOf<PPtrRemapTransfer>(context);
    const ScriptFieldCommandCursor subCommands = context.cursor.Take(command.subCommandCount);
    // The flags stay pushed while all elements run, so they also apply to references inside the
    // nested fields.
    if (command.metaFlags)
        transfer.PushMetaFlag(command.metaFlags);
    RunElements(command, context, subCommands);
    if (command.metaFlags)
        transfer.PopMetaFlag();
}

void TypeTreeNestedElements(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    TypeTreeBuilder& builder = TransferOf<TypeTreeBuilder>(context);
    const ScriptFieldCommandCursor subCommands = context.cursor.Take(command.subCommandCount);
    OpenVectorNode(builder, command, command.elementClassName ? command.elementClassName : "");
    builder.BeginField("data", "Generic Mono", nullptr, 0);
    // One pass over the element class's fields without an element: a class gets an instance
    // whose constructor never runs, a struct no base.
    ScriptFieldInstance element;
    // For a struct the base stays null, and ScriptArrayTypeTreeRoutine therefore skips GetArray
    // for arrays nested inside it.
    if (command.classTypeCode != kScriptTypeValueType)
        element.base = ScriptingObjectNew(command.klass);
    RunScriptFieldCommands(subCommands, context.transfer, element);
    builder.EndField();
    builder.EndArray();
    builder.EndField();
}

// --- Array routines -------------------------------------------------------------------------

void CallElementRoutine(const ScriptFieldCommand& command, ScriptFieldContext& context, ScriptArrayRef& ref)
{
    // The ref belongs to the calling array routine's stack frame, so the previous pointer is put
    // back before that frame ends.
    ScriptArrayRef* outer = context.arrayRef;
    context.arrayRef = &ref;
    command.elementRoutine(command, context);
    context.arrayRef = outer;
}

// Makes a null array count as empty, so a write stores count 0 where it would otherwise store -1.
// This changes only the local ref; the field sees it only if the caller goes on to SetArray.
void UseEmptyArrayWhenNull(const ScriptArrayAccess& access, ScriptArrayRef& ref)
{
    if (ref.count != -1)
        return;
    ref.array = ScriptingArrayNew(ScriptArrayAccess::ElementClass(access), 0);
    ref.count = ref.array ? 0 : -1;
}

void ScriptArrayTypeTreeRoutine(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    ScriptArrayAccess access;
    ScriptArrayAccess::Init(access, context, command);
    ScriptArrayRef ref;
    // Without an instance there is no array to load, and ref keeps count -1; the type tree element
    // routines do not use it.
    if (context.instance.base)
        ScriptArrayAccess::GetArray(ref, access);
    CallElementRoutine(command, context, ref);
}

void ScriptArrayReadRoutine(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    ScriptArrayAccess access;
    ScriptArrayAccess::Init(access, context, command);
    ScriptArrayRef ref;
    ScriptArrayAccess::GetArray(ref, access);
    CallElementRoutine(command, context, ref);
    // A count of -1 means the field had no array and the read produced none, so the field stays as
    // it is. After a refused read of an existing array, that same array is stored again.
    if (ref.count != -1)
        ScriptArrayAccess::SetArray(access, ref);
}

// Never calls SetArray, so a null field stays null in the script although it is written as an
// empty array.
void ScriptArrayWriteRoutine(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    ScriptArrayAccess access;
    ScriptArrayAccess::Init(access, context, command);
    ScriptArrayRef ref;
    ScriptArrayAccess::GetArray(ref, access);
    UseEmptyArrayWhenNull(access, ref);
    CallElementRoutine(command, context, ref);
}

void ScriptArrayRemapRoutine(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    ScriptArrayAccess access;
    ScriptArrayAccess::Init(access, context, command);
    ScriptArrayRef ref;
    ScriptArrayAccess::GetArray(ref, access);
    UseEmptyArrayWhenNull(access, ref);
    CallElementRoutine(command, context, ref);
    // Only a transfer that writes back updates the field, and a field that held null then receives
    // the empty array made above.
    if (TransferOf<PPtrRemapTransfer>(context).WritesBack())
        ScriptArrayAccess::SetArray(access, ref);
}

void FillElements(ScriptFieldRoutineSet& routines, ScriptFieldRoutine plain, ScriptFieldRoutine string,
                  ScriptFieldRoutine reference, ScriptFieldRoutine wrapped, ScriptFieldRoutine guiStyle,
                  ScriptFieldRoutine nested)
{
    // Fills entries 0 to 13; the seven assignments below cover 14 to 20. A kind added to the enum
    // after the plain ones needs its own assignment here.
    for (int kind = 0; kind < kScriptValuePlainKindCount; ++kind)
        routines.element[kind] = plain;
    routines.element[kScriptValueString] = string;
    routines.element[kScriptValueAnimationCurve] = wrapped;
    routines.element[kScriptValueGradient] = wrapped;
    routines.element[kScriptValueRectOffset] = wrapped;
    routines.element[kScriptValueGUIStyle] = guiStyle;
    routines.element[kScriptValueReference] = reference;
    routines.element[kScriptValueNested] = nested;
}
} // namespace

// A transfer kind without a case leaves the routine set unchanged.
void FillScriptArrayRoutines(ScriptFieldTransferKind kind, ScriptFieldRoutineSet& routines)
{
    switch (kind)
    {
    case kScriptFieldTransferRead:
        routines.array = &ScriptArrayReadRoutine;
        FillElements(routines, &ReadPlainElements, &ReadStringElements, &ReadReferenceElements, &ReadWrappedElements,
                     &ReadWrappedElements, &ReadNestedElements);
        break;
    case kScriptFieldTransferWrite:
        routines.array = &ScriptArrayWriteRoutine;
        FillElements(routines, &WritePlainElements, &WriteStringElements, &WriteReferenceElements,
                     &WriteWrappedElements, &WriteWrappedElements, &WriteNestedElements);
        break;
    case kScriptFieldTransferTypeTree:
        routines.array = &ScriptArrayTypeTreeRoutine;
        // Every kind but nested shares one routine, which chooses the node layout from the
        // command's value kind.
        FillElements(routines, &TypeTreeValueElements, &TypeTreeValueElements, &TypeTreeValueElements,
                     &TypeTreeValueElements, &TypeTreeValueElements, &TypeTreeNestedElements);
        break;
    case kScriptFieldTransferRemap:
        routines.array = &ScriptArrayRemapRoutine;
        // Plain values, strings, curves, gradients and offsets get no remap routine.
        // CallElementRoutine does not test the pointer, so array commands of these kinds must not
        // be run in a remap.
        FillElements(routines, nullptr, nullptr, &RemapReferenceElements, nullptr, &RemapGUIStyleElements,
                     &RemapNestedElements);
        break;
    }
}
