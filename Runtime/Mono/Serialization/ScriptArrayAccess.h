#pragma once
// Where the managed array behind an array or list field lives: the field itself, or the items
// array and size of the list object the field holds.

#include "Runtime/Mono/Serialization/ScriptFieldCommand.h"

// A managed array and its element count; count -1 means there is no array.
struct ScriptArrayRef
{
    MonoArray* array = nullptr;
    SInt32 count = -1;
};

struct ScriptArrayAccess
{
    MonoClassField* itemsField = nullptr;
    bool holderIsObject = true;
    // The instance that declares the array field, or the list object.
    void* holderBase = nullptr;
    MonoClass* valueTypeClass = nullptr;
    MonoClass* elementClass = nullptr;
    bool isArray = true;
    // List fields: the field that holds the list, its size field and the declaring instance.
    MonoClassField* listField = nullptr;
    MonoClassField* sizeField = nullptr;
    int listFieldOffset = 0;
    ScriptFieldInstance declaring;

    // A list field that holds null gets a new list here, which reaches the field only on SetArray.
    static void Init(ScriptArrayAccess& access, const ScriptFieldContext& context, const ScriptFieldCommand& command);
    static void GetArray(ScriptArrayRef& ref, const ScriptArrayAccess& access);
    static void SetArray(const ScriptArrayAccess& access, const ScriptArrayRef& ref);
    static MonoClass* ElementClass(const ScriptArrayAccess& access) { return access.elementClass; }
};

// Walks the elements of a nested-class array, giving each element's instance.
struct ScriptArrayElementCursor
{
    ScriptArrayRef* ref = nullptr;
    bool elementIsValueType = false;
    int elementSize = 0;
    int index = 0;
    MonoClass* elementClass = nullptr;
    ScriptFieldInstance current;
    ScriptFieldCommandCursor subCommands;

    static void Init(ScriptArrayElementCursor& cursor, ScriptArrayRef& ref, MonoClass* elementClass,
                     ScriptFieldCommandCursor subCommands);
    // Null class elements are replaced by new default-constructed instances stored in the array.
    static void Prepare(ScriptArrayElementCursor& cursor);
};
