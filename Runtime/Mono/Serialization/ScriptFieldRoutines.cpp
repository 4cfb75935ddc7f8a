#include "Runtime/Mono/Serialization/ScriptFieldRoutines.h"

#include <cstring>

#include <mono/metadata/object.h>

#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Serialization/ScriptArrayRoutines.h"
#include "Runtime/Mono/Serialization/ScriptFieldValues.h"
#include "Runtime/Mono/Serialization/WrappedScriptValues.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"
#include "Runtime/Serialize/Transfers/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

namespace
{
template <class Transfer>
Transfer& TransferOf(ScriptFieldContext& context)
{
    return *static_cast<Transfer*>(context.transfer);
}

void* FieldAddress(const ScriptFieldCommand& command, const ScriptFieldContext& context)
{
    return ScriptFieldAddress(context.instance, command.offset);
}

MonoObject* ReadFieldReference(const ScriptFieldCommand& command, const ScriptFieldContext& context)
{
    return *static_cast<MonoObject**>(FieldAddress(command, context));
}

// --- Plain values -------------------------------------------------------------------------

template <int Size>
struct PlainBytes
{
    UInt8 bytes[Size];
};

// Plain values of one size move as one inline copy between the stream and the field.
template <int Size>
void WritePlainFieldOf(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    BinaryWriteTransfer& transfer = TransferOf<BinaryWriteTransfer>(context);
    transfer.GetStream().Write(*static_cast<const PlainBytes<Size>*>(FieldAddress(command, context)));
    if constexpr (Size == 1)
        transfer.Align();
}

template <int Size>
void ReadPlainFieldOf(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    BinaryReadTransfer& transfer = TransferOf<BinaryReadTransfer>(context);
    PlainBytes<Size> value;
    transfer.GetStream().Read(value);
    if constexpr (Size == 1)
    {
        transfer.Align();
        if (command.classTypeCode == kScriptTypeBoolean)
            value.bytes[0] = value.bytes[0] != 0;
    }
    if (transfer.HasFailed())
        return;
    std::memcpy(FieldAddress(command, context), &value, Size);
}

// Matrices: the stream holds them row by row, the managed value column by column.
void WriteMatrixField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    WriteScriptPlainValue(TransferOf<BinaryWriteTransfer>(context).GetStream(), command.valueKind,
                          FieldAddress(command, context));
}

void ReadMatrixField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    BinaryReadTransfer& transfer = TransferOf<BinaryReadTransfer>(context);
    float rows[16] = {};
    transfer.ReadDirect(rows, sizeof(rows));
    if (!transfer.HasFailed())
        ConvertScriptPlainValue(command.valueKind, false, rows, FieldAddress(command, context));
}

template <template <int> class Routine>
ScriptFieldRoutine PlainRoutineOfSize(int size)
{
    switch (size)
    {
    case 1:
        return &Routine<1>::Run;
    case 4:
        return &Routine<4>::Run;
    case 8:
        return &Routine<8>::Run;
    case 12:
        return &Routine<12>::Run;
    case 16:
        return &Routine<16>::Run;
    default:
        return &Routine<24>::Run;
    }
}

template <int Size>
struct WritePlain
{
    static void Run(const ScriptFieldCommand& command, ScriptFieldContext& context)
    {
        WritePlainFieldOf<Size>(command, context);
    }
};

template <int Size>
struct ReadPlain
{
    static void Run(const ScriptFieldCommand& command, ScriptFieldContext& context)
    {
        ReadPlainFieldOf<Size>(command, context);
    }
};

void TypeTreePlainField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    TypeTreeBuilder& builder = TransferOf<TypeTreeBuilder>(context);
    BuildScriptValueTypeTree(builder, command, command.name, command.metaFlags);
    // The field's address in this instance, so that bindings find plain fields by their tree.
    TypeTree* parent = builder.GetCurrentNode();
    if (context.instance.base && parent && !parent->m_Children.empty())
        parent->m_Children.back()->m_DirectPtr = FieldAddress(command, context);
    if (GetScriptPlainKindInfo(command.valueKind).size == 1)
        builder.Align();
}

// --- Strings --------------------------------------------------------------------------------

void WriteStringField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    WriteScriptString(TransferOf<BinaryWriteTransfer>(context), (MonoString*)ReadFieldReference(command, context));
}

void ReadStringField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    bool refused;
    MonoString* current = (MonoString*)ReadFieldReference(command, context);
    MonoString* string = ReadScriptString(TransferOf<BinaryReadTransfer>(context), command, current, refused);
    if (string && string != current)
        StoreScriptReference(FieldAddress(command, context), (MonoObject*)string);
}

void TypeTreeValueField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    BuildScriptValueTypeTree(TransferOf<TypeTreeBuilder>(context), command, command.name, command.metaFlags);
}

// --- References to engine objects -------------------------------------------------------------

void WriteReferenceField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    SInt32 instanceID = ScriptFieldReferenceInstanceID(ReadFieldReference(command, context));
    TransferOf<BinaryWriteTransfer>(context).TransferPPtr(instanceID);
}

void ReadReferenceField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    BinaryReadTransfer& transfer = TransferOf<BinaryReadTransfer>(context);
    SInt32 instanceID = 0;
    transfer.TransferPPtr(instanceID);
    if (transfer.HasFailed())
        return;
    MonoObject* object = ResolveScriptFieldReference(instanceID, transfer.GetFlags(), command.klass);
    StoreScriptReference(FieldAddress(command, context), object);
}

void RemapReferenceField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    PPtrRemapTransfer& transfer = TransferOf<PPtrRemapTransfer>(context);
    SInt32 instanceID = ScriptFieldReferenceInstanceID(ReadFieldReference(command, context));
    if (command.metaFlags)
        transfer.PushMetaFlag(command.metaFlags);
    transfer.TransferPPtr(instanceID);
    if (command.metaFlags)
        transfer.PopMetaFlag();
    MonoObject* object = ResolveScriptFieldReference(instanceID, transfer.GetFlags(), command.klass);
    StoreScriptReference(FieldAddress(command, context), object);
}

// --- Wrapped engine classes -----------------------------------------------------------------

void WriteWrappedField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    BinaryWriteTransfer& transfer = TransferOf<BinaryWriteTransfer>(context);
    // A null field is written as a new object's value; that object is not stored.
    MonoObject* object = ReadFieldReference(command, context);
    VisitWrappedScriptValue(command.valueKind, [&](auto& value) {
        CopyWrappedToNative(command.klass, object, value);
        WriteWrappedValue(transfer, value);
    });
}

void ReadWrappedField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    BinaryReadTransfer& transfer = TransferOf<BinaryReadTransfer>(context);
    VisitWrappedScriptValue(command.valueKind, [&](auto& value) {
        if (!ReadWrappedValue(transfer, command, value))
            return;
        MonoObject* object = ReadFieldReference(command, context);
        CopyNativeToWrapped(command.klass, value, object);
        StoreScriptReference(FieldAddress(command, context), object);
    });
}

void RemapGUIStyleField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    PPtrRemapTransfer& transfer = TransferOf<PPtrRemapTransfer>(context);
    MonoObject* object = ReadFieldReference(command, context);
    GUIStyle style;
    CopyWrappedToNative(command.klass, object, style);
    if (command.metaFlags)
        transfer.PushMetaFlag(command.metaFlags);
    RemapGUIStyleReferences(transfer, style);
    if (command.metaFlags)
        transfer.PopMetaFlag();
    CopyNativeToWrapped(command.klass, style, object);
    StoreScriptReference(FieldAddress(command, context), object);
}

void TypeTreeWrappedField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    BuildWrappedTypeTree(TransferOf<TypeTreeBuilder>(context), command.valueKind, command.name, command.metaFlags);
}

// --- Nested classes and structs -------------------------------------------------------------

void RunNestedField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    const ScriptFieldInstance nested = GetNestedScriptInstance(command, context);
    const ScriptFieldCommandCursor subCommands = context.cursor.Take(command.subCommandCount);
    if (nested.base)
        RunScriptFieldCommands(subCommands, context.transfer, nested);
}

void TypeTreeNestedField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    TypeTreeBuilder& builder = TransferOf<TypeTreeBuilder>(context);
    const ScriptFieldInstance nested = GetNestedScriptInstance(command, context);
    const ScriptFieldCommandCursor subCommands = context.cursor.Take(command.subCommandCount);
    builder.BeginField(command.name, command.typeName, nullptr, command.metaFlags);
    RunScriptFieldCommands(subCommands, context.transfer, nested);
    builder.EndField();
}

void RemapNestedField(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    PPtrRemapTransfer& transfer = TransferOf<PPtrRemapTransfer>(context);
    const ScriptFieldInstance nested = GetNestedScriptInstance(command, context);
    const ScriptFieldCommandCursor subCommands = context.cursor.Take(command.subCommandCount);
    if (!nested.base)
        return;
    if (command.metaFlags)
        transfer.PushMetaFlag(command.metaFlags);
    RunScriptFieldCommands(subCommands, context.transfer, nested);
    if (command.metaFlags)
        transfer.PopMetaFlag();
}

// --- Serialization callbacks ------------------------------------------------------------------

void InvokeCallback(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    if (!context.instance.isObject || !context.instance.base)
        return;
    ScriptingInvocationNoArgs invocation(command.callback);
    invocation.object = static_cast<MonoObject*>(context.instance.base);
    invocation.InvokeIfValid();
}

void WriteCallback(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    if (command.callbackBefore)
        InvokeCallback(command, context);
}

void ReadCallback(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    if (command.callbackAfter)
        InvokeCallback(command, context);
}

void RemapCallback(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    if (command.callbackBefore || (command.callbackAfter && TransferOf<PPtrRemapTransfer>(context).WritesBack()))
        InvokeCallback(command, context);
}

void TypeTreeCallback(const ScriptFieldCommand&, ScriptFieldContext&)
{
}

void FillFieldRoutines(ScriptFieldRoutine (&field)[kScriptValueKindCount], ScriptFieldRoutine plain,
                       ScriptFieldRoutine string, ScriptFieldRoutine reference, ScriptFieldRoutine wrapped,
                       ScriptFieldRoutine guiStyle, ScriptFieldRoutine nested)
{
    for (int kind = 0; kind < kScriptValuePlainKindCount; ++kind)
        field[kind] = plain;
    field[kScriptValueString] = string;
    field[kScriptValueAnimationCurve] = wrapped;
    field[kScriptValueGradient] = wrapped;
    field[kScriptValueRectOffset] = wrapped;
    field[kScriptValueGUIStyle] = guiStyle;
    field[kScriptValueReference] = reference;
    field[kScriptValueNested] = nested;
}

template <template <int> class Routine>
void FillPlainRoutines(ScriptFieldRoutine (&field)[kScriptValueKindCount], ScriptFieldRoutine matrix)
{
    for (int kind = 0; kind < kScriptValuePlainKindCount; ++kind)
        field[kind] = kind == kScriptValueMatrix4x4 ? matrix
                                                   : PlainRoutineOfSize<Routine>(GetScriptPlainKindInfo(kind).size);
}

struct RoutineTables
{
    ScriptFieldRoutineSet read{}, write{}, typeTree{}, remap{};

    RoutineTables()
    {
        FillFieldRoutines(read.field, nullptr, &ReadStringField, &ReadReferenceField, &ReadWrappedField,
                          &ReadWrappedField, &RunNestedField);
        FillPlainRoutines<ReadPlain>(read.field, &ReadMatrixField);
        read.callback = &ReadCallback;
        FillFieldRoutines(write.field, nullptr, &WriteStringField, &WriteReferenceField, &WriteWrappedField,
                          &WriteWrappedField, &RunNestedField);
        FillPlainRoutines<WritePlain>(write.field, &WriteMatrixField);
        write.callback = &WriteCallback;
        FillFieldRoutines(typeTree.field, &TypeTreePlainField, &TypeTreeValueField, &TypeTreeValueField,
                          &TypeTreeWrappedField, &TypeTreeWrappedField, &TypeTreeNestedField);
        typeTree.callback = &TypeTreeCallback;
        FillFieldRoutines(remap.field, nullptr, nullptr, &RemapReferenceField, nullptr, &RemapGUIStyleField,
                          &RemapNestedField);
        remap.callback = &RemapCallback;
        FillScriptArrayRoutines(kScriptFieldTransferRead, read);
        FillScriptArrayRoutines(kScriptFieldTransferWrite, write);
        FillScriptArrayRoutines(kScriptFieldTransferTypeTree, typeTree);
        FillScriptArrayRoutines(kScriptFieldTransferRemap, remap);
    }
};
} // namespace

const ScriptFieldRoutineSet& GetScriptFieldRoutines(ScriptFieldTransferKind kind)
{
    static const RoutineTables tables;
    switch (kind)
    {
    case kScriptFieldTransferRead:
        return tables.read;
    case kScriptFieldTransferWrite:
        return tables.write;
    case kScriptFieldTransferTypeTree:
        return tables.typeTree;
    default:
        return tables.remap;
    }
}

void RunScriptFieldCommands(ScriptFieldCommandCursor range, void* transfer, const ScriptFieldInstance& instance,
                            ScriptArrayRef* arrayRef)
{
    ScriptFieldContext context;
    context.instance = instance;
    context.cursor = range;
    context.transfer = transfer;
    context.arrayRef = arrayRef;
    while (context.cursor.current != context.cursor.end)
    {
        const ScriptFieldCommand& command = *context.cursor.current++;
        command.routine(command, context);
    }
}

void RunScriptFieldCommands(const ScriptFieldCommand* first, const ScriptFieldCommand* end, void* transfer,
                            const ScriptFieldInstance& instance)
{
    RunScriptFieldCommands(ScriptFieldCommandCursor{first, end}, transfer, instance);
}

ScriptFieldInstance GetNestedScriptInstance(const ScriptFieldCommand& command, const ScriptFieldContext& context)
{
    ScriptFieldInstance nested;
    if (!context.instance.base)
    {
        // Type trees of array elements run without an instance.
        nested.isObject = true;
        if (command.typeCode != kScriptTypeValueType)
            nested.base = ScriptingObjectNew(command.fieldClass);
        return nested;
    }
    if (command.typeCode == kScriptTypeValueType)
    {
        nested.isObject = false;
        nested.base = ScriptFieldAddress(context.instance, command.offset);
        nested.valueTypeClass = command.fieldClass;
        return nested;
    }
    ScriptFieldLocation location;
    location.base = context.instance.base;
    location.isRawValueData = !context.instance.isObject;
    nested.isObject = true;
    nested.base = ScriptFieldGetOrCreateInstance(command.field, location, true);
    return nested;
}
