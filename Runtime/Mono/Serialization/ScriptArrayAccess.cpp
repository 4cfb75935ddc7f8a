/*
 * Resolves the managed array behind an array or list field so that the array routines can treat
 * both alike. Init records the holder, which is the declaring instance for an array and the list
 * object for a list. GetArray then loads the array and its count, and SetArray puts a possibly
 * replaced array back through the same record. For nested elements, the cursor's Init is followed
 * by Prepare once per index, which leaves the element's storage in current.
 */
#include "Runtime/Mono/Serialization/ScriptArrayAccess.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/Serialization/ScriptFieldValues.h"

namespace
{
void* HolderSlot(const ScriptArrayAccess& access, MonoClassField* field)
{
    ScriptFieldInstance holder;
    holder.isObject = access.holderIsObject;
    holder.base = access.holderBase;
    return ScriptFieldAddress(holder, (int)mono_field_get_offset(field));
}
} // namespace

void ScriptArrayAccess::Init(ScriptArrayAccess& access, const ScriptFieldContext& context,
                             const ScriptFieldCommand& command)
{
    access = ScriptArrayAccess();
    access.elementClass = command.klass;
    access.isArray = command.typeCode == kScriptTypeSZArray;
    if (access.isArray)
    {
        access.itemsField = command.field;
        access.holderIsObject = context.instance.isObject;
        access.holderBase = context.instance.base;
        access.valueTypeClass = context.instance.valueTypeClass;
        return;
    }
    // For a list the items array and size live in the list object, so the holder changes to that
    // object while the declaring instance is kept for SetArray.
    access.itemsField = command.listItemsField;
    access.sizeField = command.listSizeField;
    access.listField = command.field;
    access.listFieldOffset = command.offset;
    access.declaring = context.instance;
    access.holderIsObject = true;
    // Without an instance the holder stays null, which makes GetArray report count -1 and SetArray
    // do nothing.
    if (context.instance.base)
    {
        ScriptFieldLocation location;
        location.base = context.instance.base;
        location.isRawValueData = !context.instance.isObject;
        access.holderBase = ScriptFieldGetOrCreateInstance(command.field, location, false);
    }
}

void ScriptArrayAccess::GetArray(ScriptArrayRef& ref, const ScriptArrayAccess& access)
{
    ref.array = nullptr;
    ref.count = -1;
    if (!access.holderBase || !access.itemsField)
        return;
    ref.array = *static_cast<MonoArray**>(HolderSlot(access, access.itemsField));
    if (!ref.array)
        return;
    const SInt32 length = (SInt32)ScriptingArrayLengthNoCheck(ref.array);
    if (access.isArray)
    {
        ref.count = length;
        return;
    }
    // With an items array of 8, a size of 3 gives 3, 12 gives 8 and -1 gives 0.
    const SInt32 size = *static_cast<SInt32*>(HolderSlot(access, access.sizeField));
    // The list keeps size within its items array; never read past the array whatever it says.
    ref.count = size < 0 ? 0 : size > length ? length : size;
}

void ScriptArrayAccess::SetArray(const ScriptArrayAccess& access, const ScriptArrayRef& ref)
{
    if (!access.holderBase || !access.itemsField)
        return;
    StoreScriptReference(HolderSlot(access, access.itemsField), (MonoObject*)ref.array);
    if (access.isArray)
        return;
    *static_cast<SInt32*>(HolderSlot(access, access.sizeField)) = ref.count < 0 ? 0 : ref.count;
    // Init may have created the list, so the field must be pointed at it here or the new contents
    // would stay unreachable from the script.
    StoreScriptReference(ScriptFieldAddress(access.declaring, access.listFieldOffset),
                         static_cast<MonoObject*>(access.holderBase));
}

void ScriptArrayElementCursor::Init(ScriptArrayElementCursor& cursor, ScriptArrayRef& ref, MonoClass* elementClass,
                                    ScriptFieldCommandCursor subCommands)
{
    cursor.ref = &ref;
    cursor.elementClass = elementClass;
    cursor.elementIsValueType = mono_class_is_valuetype(elementClass);
    // The stride comes from the array's own class; a null array gives 0, so Prepare must not be
    // called for one.
    cursor.elementSize = ref.array ? mono_array_element_size(mono_object_get_class((MonoObject*)ref.array)) : 0;
    cursor.index = 0;
    cursor.subCommands = subCommands;
}

void ScriptArrayElementCursor::Prepare(ScriptArrayElementCursor& cursor)
{
    MonoArray* array = cursor.ref->array;
    void* element = ScriptingArrayElementPtr(array, cursor.index, (size_t)cursor.elementSize);
    cursor.current = ScriptFieldInstance();
    if (cursor.elementIsValueType)
    {
        // The struct is transferred in place inside the array.
        cursor.current.isObject = false;
        cursor.current.base = element;
        cursor.current.valueTypeClass = cursor.elementClass;
        return;
    }
    MonoObject* instance = *static_cast<MonoObject**>(element);
    if (!instance)
    {
        // The new object goes into the array as well, so what is read into it stays with the
        // script. If creation fails, current.base ends up null and the caller has to skip the
        // element.
        instance = ScriptingObjectNew(cursor.elementClass);
        if (instance)
        {
            RunDefaultConstructorLogged(instance);
            ScriptingArraySetObject(array, cursor.index, instance);
        }
    }
    cursor.current.isObject = true;
    cursor.current.base = instance;
}
