#pragma once
// The prepared steps that move a managed script's serialized fields through the four transfers.
// One flat list per script class and transfer kind: a nested class's commands follow the
// command of its field, so the list describes the whole tree of fields.

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Mono/ScriptingTypes.h"

struct ScriptingMethod;
struct ScriptFieldCommand;
struct ScriptFieldContext;
struct ScriptArrayRef;

enum ScriptFieldTransferKind : UInt8
{
    kScriptFieldTransferRead = 1,
    kScriptFieldTransferWrite = 3,
    kScriptFieldTransferTypeTree = 6,
    kScriptFieldTransferRemap = 7,
};

// Kind in the low byte, the references-only flag in the high byte: the remap key is 0x107.
struct ScriptFieldTransferKey
{
    UInt8 kind = 0;
    UInt8 referencesOnly = 0;

    UInt16 Packed() const { return (UInt16)(kind | (referencesOnly << 8)); }
    bool operator==(const ScriptFieldTransferKey& other) const { return Packed() == other.Packed(); }
};

constexpr ScriptFieldTransferKey kScriptFieldReadKey{kScriptFieldTransferRead, 0};
constexpr ScriptFieldTransferKey kScriptFieldWriteKey{kScriptFieldTransferWrite, 0};
constexpr ScriptFieldTransferKey kScriptFieldTypeTreeKey{kScriptFieldTransferTypeTree, 0};
constexpr ScriptFieldTransferKey kScriptFieldRemapKey{kScriptFieldTransferRemap, 1};

// What a routine of a shared shape moves; the plain kinds come first, in dispatch order.
enum ScriptFieldValueKind : UInt8
{
    kScriptValueByte,
    kScriptValueInt,
    kScriptValueFloat,
    kScriptValueDouble,
    kScriptValueVector3,
    kScriptValueVector2,
    kScriptValueVector4,
    kScriptValueRect,
    kScriptValueQuaternion,
    kScriptValueMatrix4x4,
    kScriptValueBounds,
    kScriptValueColor,
    kScriptValueColor32,
    kScriptValueLayerMask,
    kScriptValuePlainKindCount,
    kScriptValueString = kScriptValuePlainKindCount,
    kScriptValueAnimationCurve,
    kScriptValueGradient,
    kScriptValueRectOffset,
    kScriptValueGUIStyle,
    kScriptValueReference,
    kScriptValueNested,
    kScriptValueKindCount,
};

inline bool IsPlainScriptValueKind(int kind)
{
    return kind < kScriptValuePlainKindCount;
}
inline bool IsWrappedScriptValueKind(int kind)
{
    return kind >= kScriptValueAnimationCurve && kind <= kScriptValueGUIStyle;
}

typedef void (*ScriptFieldRoutine)(const ScriptFieldCommand& command, ScriptFieldContext& context);

// The runtime's element-type codes the serializer tells apart.
enum ScriptElementTypeCode
{
    kScriptTypeBoolean = 2,
    kScriptTypeChar = 3,
    kScriptTypeUInt8 = 5,
    kScriptTypeInt32 = 8,
    kScriptTypeSingle = 12,
    kScriptTypeDouble = 13,
    kScriptTypeString = 14,
    kScriptTypeValueType = 17,
    kScriptTypeClass = 18,
    kScriptTypeGenericParameter = 19,
    kScriptTypeGenericInstance = 21,
    kScriptTypeSZArray = 29,
    kScriptTypeMethodGenericParameter = 30,
};

struct ScriptFieldCommand
{
    ScriptFieldRoutine routine = nullptr;
    MonoClassField* field = nullptr;
    const char* name = nullptr;      // owned by the runtime
    const char* typeName = nullptr;  // the field class's name
    MonoClass* fieldClass = nullptr;
    int typeCode = 0;
    // The runtime's offset in an instance of the declaring class, object header included.
    int offset = 0;
    UInt32 metaFlags = 0;
    // The class the step works on: the field class, or an array's or list's element class.
    MonoClass* klass = nullptr;
    int classTypeCode = 0;
    const char* elementClassName = nullptr;
    ScriptFieldRoutine elementRoutine = nullptr;
    // Commands of the nested class (or array element class) that follow this one.
    int subCommandCount = 0;
    // Serialization callbacks only: the resolved method and when it runs.
    ScriptingMethod* callback = nullptr;
    UInt8 callbackBefore = 0;
    UInt8 callbackAfter = 0;
    // Which engine value or wrapped class a routine of a shared shape moves (ScriptFieldValueKind).
    UInt8 valueKind = 0;
    // List fields only: the list class's items array and size, found by name and type.
    MonoClassField* listItemsField = nullptr;
    MonoClassField* listSizeField = nullptr;
};

typedef dynamic_array<ScriptFieldCommand> ScriptFieldCommandList;

struct ScriptFieldCommandCursor
{
    const ScriptFieldCommand* current = nullptr;
    const ScriptFieldCommand* end = nullptr;

    // Takes the next count commands off the cursor (a nested class's sub-commands).
    ScriptFieldCommandCursor Take(int count)
    {
        ScriptFieldCommandCursor taken{current, current + count};
        current += count;
        return taken;
    }
};

// Where the fields of one run live and which transfer moves them.
struct ScriptFieldInstance
{
    // 1: base is a managed object; 0: base is the unboxed data of a value type.
    bool isObject = true;
    void* base = nullptr;
    MonoClass* valueTypeClass = nullptr;
};

struct ScriptFieldContext
{
    ScriptFieldInstance instance;
    ScriptFieldCommandCursor cursor;
    void* transfer = nullptr;
    // Element routines only: the array being moved.
    ScriptArrayRef* arrayRef = nullptr;
};

int ScriptingObjectHeaderSize();

// A field's storage in the run's instance: field offsets count the object header, which unboxed
// value data lacks.
inline void* ScriptFieldAddress(const ScriptFieldInstance& instance, int offset)
{
    return static_cast<char*>(instance.base) + offset - (instance.isObject ? 0 : ScriptingObjectHeaderSize());
}
