#include "Runtime/Mono/Serialization/ScriptFieldCommands.h"

#include <atomic>
#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/Serialization/ScriptFieldRoutines.h"

namespace
{
constexpr int kMaxNestingDepth = 8;
constexpr UInt32 kSerializedFieldMetaFlags = 0x800;
constexpr UInt32 kBooleanMetaFlag = 0x100;
// Field attribute flags.
constexpr int kFieldStatic = 0x10;
constexpr int kFieldInitOnly = 0x20;
constexpr int kFieldNotSerialized = 0x80;
constexpr int kFieldAccessMask = 0xF;
constexpr int kFieldPublic = 6;
// Class flags.
constexpr int kClassInterface = 0x20;
constexpr int kClassAbstract = 0x80;
constexpr int kClassSerializable = 0x2000;
constexpr int kCacheSlotCount = 7;
constexpr int kChooseNothing = -1;

struct CommandCacheSlot
{
    UInt16 key = 0;
    ScriptFieldCommandList list{kMemScriptManager};
};

struct ScriptFieldCommandCache
{
    UInt32 count = 0;
    CommandCacheSlot slots[kCacheSlotCount];
};

void FreeCommandCache(void* cache)
{
    DeleteObjectWithLabel(static_cast<ScriptFieldCommandCache*>(cache), kMemScriptManager);
}

const ScriptFieldCommandList* FindScriptFieldCommands(const ScriptFieldCommandCache& cache, ScriptFieldTransferKey key)
{
    for (UInt32 i = 0; i < cache.count; ++i)
    {
        if (cache.slots[i].key == key.Packed())
            return &cache.slots[i].list;
    }
    return nullptr;
}

bool IsSubclassOf(MonoClass* klass, MonoClass* base)
{
    return klass && base && mono_class_is_subclass_of(klass, base, false);
}

int ClassTypeCode(MonoClass* klass)
{
    return klass ? mono_type_get_type(mono_class_get_type(klass)) : 0;
}

void LogUnsupportedEnum(MonoClassField* field)
{
    std::string text;
    RaiseUnsupportedEnumError(text, field);
    LogEngineMessage(text, 0, "Runtime/Mono/Serialization/ScriptFieldCommands", 0, kLogModeError, 0, 0);
}

// The routine kind of a field or element of this class and type code; kScriptValueNested for a
// class or struct still to be tested for inline serialization, kChooseNothing for no command.
int ChooseValueKind(const ScriptFieldDescriptor& descriptor, MonoClass* klass, int typeCode, UInt32& metaFlags)
{
    switch (typeCode)
    {
    case kScriptTypeBoolean:
        metaFlags |= kBooleanMetaFlag;
        return kScriptValueByte;
    case kScriptTypeUInt8:
        return kScriptValueByte;
    case kScriptTypeInt32:
        return kScriptValueInt;
    case kScriptTypeSingle:
        return kScriptValueFloat;
    case kScriptTypeDouble:
        return kScriptValueDouble;
    case kScriptTypeString:
        return kScriptValueString;
    default:
        break;
    }
    if (!klass)
        return kChooseNothing;
    const CommonScriptingClasses& common = *descriptor.common;
    MonoClass* const valueTypes[] = {common.vector3,    common.vector2, common.vector4, common.rect,
                                     common.quaternion, common.matrix4x4, common.bounds, common.color,
                                     common.color32,    common.layerMask};
    for (int i = 0; i < (int)(sizeof(valueTypes) / sizeof(valueTypes[0])); ++i)
    {
        if (valueTypes[i] && klass == valueTypes[i])
            return kScriptValueVector3 + i;
    }
    if (mono_class_is_enum(klass))
    {
        const int baseCode = mono_type_get_type(mono_class_enum_basetype(klass));
        if (baseCode == kScriptTypeInt32)
            return kScriptValueInt;
        if (baseCode == kScriptTypeUInt8)
            return kScriptValueByte;
        LogUnsupportedEnum(descriptor.field);
    }
    else
    {
        MonoClass* const wrapped[] = {common.animationCurve, common.gradient, common.rectOffset, common.guiStyle};
        for (int i = 0; i < 4; ++i)
        {
            if (wrapped[i] && klass == wrapped[i])
                return kScriptValueAnimationCurve + i;
        }
        if (typeCode == kScriptTypeClass && IsSubclassOf(klass, common.engineObject))
            return kScriptValueReference;
    }
    if (typeCode == kScriptTypeValueType || typeCode == kScriptTypeClass)
        return kScriptValueNested;
    return kChooseNothing;
}

// References-only lists keep only what can hold references to engine objects.
bool KeptUnderReferencesOnly(int kind)
{
    return kind == kScriptValueGUIStyle || kind == kScriptValueReference || kind == kScriptValueNested;
}

ScriptFieldCommand MakeCommand(const ScriptFieldDescriptor& descriptor, ScriptFieldRoutine routine)
{
    ScriptFieldCommand command;
    command.routine = routine;
    command.field = descriptor.field;
    command.name = descriptor.name;
    command.typeName = descriptor.fieldClass ? mono_class_get_name(descriptor.fieldClass) : "";
    command.fieldClass = descriptor.fieldClass;
    command.typeCode = descriptor.typeCode;
    command.offset = (int)mono_field_get_offset(descriptor.field);
    command.metaFlags = descriptor.metaFlags;
    command.klass = descriptor.fieldClass;
    command.classTypeCode = descriptor.typeCode;
    return command;
}

const ScriptFieldRoutineSet& RoutinesFor(ScriptFieldTransferKey key)
{
    return GetScriptFieldRoutines((ScriptFieldTransferKind)key.kind);
}

// Builds the class's commands into a list of their own, at the given depth.
void BuildSubCommands(MonoClass* klass, const ScriptFieldDescriptor& descriptor, int depth, ScriptFieldCommandList& out)
{
    ScriptFieldBuildContext context;
    context.klass = klass;
    context.common = descriptor.common;
    context.depth = depth;
    context.key = descriptor.key;
    BuildScriptFieldCommands(context, out, false);
}

void AppendWithSubCommands(ScriptFieldCommandList& out, const ScriptFieldCommand& command,
                           const ScriptFieldCommandList& subCommands)
{
    out.push_back(command);
    for (const ScriptFieldCommand& sub : subCommands)
        out.push_back(sub);
}

void AddNestedClassCommands(ScriptFieldDescriptor& descriptor, ScriptFieldCommandList& out)
{
    if (!IsSerializableScriptClass(descriptor.fieldClass))
        return;
    ScriptFieldCommandList subCommands(kMemTempAlloc);
    BuildSubCommands(descriptor.fieldClass, descriptor, descriptor.depth + 1, subCommands);
    if (descriptor.key.referencesOnly && subCommands.empty())
        return;
    ScriptFieldCommand command = MakeCommand(descriptor, RoutinesFor(descriptor.key).field[kScriptValueNested]);
    command.valueKind = kScriptValueNested;
    command.subCommandCount = (int)subCommands.size();
    AppendWithSubCommands(out, command, subCommands);
}

// The element class of an array field, or of a list field through its items array; the list's
// items and size fields are found by name and type (null when the list class lacks them).
MonoClass* ArrayElementClass(const ScriptFieldDescriptor& descriptor, MonoClassField*& itemsField,
                             MonoClassField*& sizeField)
{
    itemsField = nullptr;
    sizeField = nullptr;
    if (descriptor.typeCode == kScriptTypeSZArray)
        return mono_class_get_element_class(descriptor.fieldClass);
    MonoClassField* items = mono_class_get_field_from_name(descriptor.fieldClass, "_items");
    MonoClassField* size = mono_class_get_field_from_name(descriptor.fieldClass, "_size");
    if (!items || !size || mono_type_get_type(mono_field_get_type(items)) != kScriptTypeSZArray ||
        mono_type_get_type(mono_field_get_type(size)) != kScriptTypeInt32)
        return nullptr;
    itemsField = items;
    sizeField = size;
    return mono_class_get_element_class(mono_class_from_mono_type(mono_field_get_type(items)));
}

void DispatchScriptArrayField(ScriptFieldDescriptor& descriptor, ScriptFieldCommandList& out)
{
    MonoClassField* itemsField;
    MonoClassField* sizeField;
    MonoClass* elementClass = ArrayElementClass(descriptor, itemsField, sizeField);
    if (!elementClass)
        return;
    const int elementCode = ClassTypeCode(elementClass);
    UInt32 metaFlags = descriptor.metaFlags;
    const int kind = ChooseValueKind(descriptor, elementClass, elementCode, metaFlags);
    if (kind == kChooseNothing || (descriptor.key.referencesOnly && !KeptUnderReferencesOnly(kind)))
        return;
    descriptor.metaFlags = metaFlags;
    const ScriptFieldRoutineSet& routines = RoutinesFor(descriptor.key);
    ScriptFieldCommand command = MakeCommand(descriptor, routines.array);
    command.klass = elementClass;
    command.classTypeCode = elementCode;
    command.elementRoutine = routines.element[kind];
    command.valueKind = (UInt8)kind;
    command.listItemsField = itemsField;
    command.listSizeField = sizeField;
    if (kind != kScriptValueNested)
    {
        out.push_back(command);
        return;
    }
    if (!IsSerializableScriptClass(elementClass))
        return;
    ScriptFieldCommandList subCommands(kMemTempAlloc);
    BuildSubCommands(elementClass, descriptor, descriptor.depth + 1, subCommands);
    if (descriptor.key.referencesOnly && subCommands.empty())
        return;
    command.elementClassName = mono_class_get_name(elementClass);
    command.subCommandCount = (int)subCommands.size();
    AppendWithSubCommands(out, command, subCommands);
}

void DispatchScriptField(ScriptFieldDescriptor& descriptor, ScriptFieldCommandList& out)
{
    if (IsArrayOrListClass(descriptor.fieldClass))
    {
        DispatchScriptArrayField(descriptor, out);
        return;
    }
    UInt32 metaFlags = descriptor.metaFlags;
    const int kind = ChooseValueKind(descriptor, descriptor.fieldClass, descriptor.typeCode, metaFlags);
    if (kind == kChooseNothing)
        return;
    descriptor.metaFlags = metaFlags;
    if (kind == kScriptValueNested)
    {
        AddNestedClassCommands(descriptor, out);
        return;
    }
    if (descriptor.key.referencesOnly && !KeptUnderReferencesOnly(kind))
        return;
    ScriptFieldCommand command = MakeCommand(descriptor, RoutinesFor(descriptor.key).field[kind]);
    command.valueKind = (UInt8)kind;
    if (command.routine)
        out.push_back(command);
}

void AddSerializationCallbackCommand(ScriptingMethod* method, MonoClass* interfaceClass, MonoClass* klass,
                                     const ScriptFieldBuildContext& context, ScriptFieldCommandList& out, bool after,
                                     bool before)
{
    if (!method || !interfaceClass || mono_class_is_valuetype(klass) ||
        !mono_class_implements_interface(klass, interfaceClass))
        return;
    ScriptingManager* manager = GetScriptingManagerIfExists();
    if (!manager)
        return;
    // The override is resolved on an instance that is never constructed nor kept.
    MonoObject* throwaway = ScriptingObjectNew(klass);
    ScriptingMethod* resolved = GetVirtualScriptingMethod(throwaway, method, manager->GetMethodRegistry());
    if (!resolved)
        return;
    ScriptFieldCommand command;
    command.routine = RoutinesFor(context.key).callback;
    command.callback = resolved;
    command.callbackBefore = before ? 1 : 0;
    command.callbackAfter = after ? 1 : 0;
    out.push_back(command);
}

bool StopsClassWalk(MonoClass* klass, const CommonScriptingClasses& common)
{
    return !klass || klass == common.monoBehaviour || klass == common.scriptableObject || klass == common.systemObject;
}
} // namespace

const CommonScriptingClasses* GetScriptFieldCommonClasses()
{
    ScriptingManager* manager = GetScriptingManagerIfExists();
    return manager ? &manager->GetCommonClasses() : nullptr;
}

bool IsArrayOrListClass(MonoClass* klass)
{
    return klass && (ClassTypeCode(klass) == kScriptTypeSZArray || ScriptingClassIsGenericList(klass));
}

bool IsSerializableScriptClass(MonoClass* klass)
{
    if (!klass)
        return false;
    const int flags = (int)mono_class_get_flags(klass);
    if (!(flags & kClassSerializable) || (flags & kClassAbstract) || (flags & kClassInterface))
        return false;
    const int code = ClassTypeCode(klass);
    if (code == kScriptTypeGenericParameter || code == kScriptTypeMethodGenericParameter)
        return false;
    MonoImage* image = mono_class_get_image(klass);
    if (image == mono_get_corlib())
        return false;
    MonoManager* manager = GetMonoManagerIfExists();
    return manager && manager->GetImageIndex(image) >= 0;
}

bool IsSerializableScriptField(MonoClass* buildingClass, ScriptFieldDescriptor& descriptor)
{
    descriptor.metaFlags = kSerializedFieldMetaFlags;
    const CommonScriptingClasses& common = *descriptor.common;
    if (descriptor.attributeFlags & (kFieldStatic | kFieldInitOnly | kFieldNotSerialized))
        return false;
    if (descriptor.typeCode == kScriptTypeClass)
    {
        if (IsSubclassOf(descriptor.fieldClass, common.multicastDelegate))
            return false;
        if (descriptor.fieldClass == buildingClass && !IsSubclassOf(descriptor.fieldClass, common.engineObject))
            return false;
    }
    if (descriptor.depth >= kMaxNestingDepth &&
        (descriptor.typeCode == kScriptTypeClass || IsArrayOrListClass(descriptor.fieldClass)))
        return false;
    if (descriptor.name && std::strchr(descriptor.name, '.'))
        return false;
    if ((descriptor.attributeFlags & kFieldAccessMask) == kFieldPublic)
        return true;
    if (common.serializePrivateVariables && ScriptingClassHasAttribute(buildingClass, common.serializePrivateVariables))
        return true;
    return common.serializeField && ScriptingFieldHasAttribute(buildingClass, descriptor.field, common.serializeField);
}

void BuildScriptFieldCommands(const ScriptFieldBuildContext& context, ScriptFieldCommandList& out, bool parentLevel)
{
    const CommonScriptingClasses& common = *context.common;
    if (!parentLevel)
        AddSerializationCallbackCommand(common.onBeforeSerialize, common.iSerializationCallbackReceiver, context.klass,
                                        context, out, false, true);
    MonoClass* parent = mono_class_get_parent(context.klass);
    if (!StopsClassWalk(parent, common))
    {
        ScriptFieldBuildContext parentContext = context;
        parentContext.klass = parent;
        BuildScriptFieldCommands(parentContext, out, true);
    }
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(context.klass, &iterator))
    {
        ScriptFieldDescriptor descriptor;
        descriptor.field = field;
        descriptor.fieldType = mono_field_get_type(field);
        descriptor.fieldClass = mono_class_from_mono_type(descriptor.fieldType);
        descriptor.typeCode = mono_type_get_type(descriptor.fieldType);
        descriptor.attributeFlags = (int)mono_field_get_flags(field);
        descriptor.name = mono_field_get_name(field);
        descriptor.key = context.key;
        descriptor.depth = context.depth;
        descriptor.common = context.common;
        if (IsSerializableScriptField(context.klass, descriptor))
            DispatchScriptField(descriptor, out);
    }
    if (!parentLevel)
        AddSerializationCallbackCommand(common.onAfterDeserialize, common.iSerializationCallbackReceiver, context.klass,
                                        context, out, true, false);
}

const ScriptFieldCommandList* GetScriptFieldCommands(MonoScriptCache* cache, ScriptFieldTransferKey key)
{
    if (!cache)
        return nullptr;
    std::atomic_ref<void*> published(cache->transferCommands);
    for (;;)
    {
        if (void* existing = published.load(std::memory_order_acquire))
            return FindScriptFieldCommands(*static_cast<ScriptFieldCommandCache*>(existing), key);
        const CommonScriptingClasses* common = GetScriptFieldCommonClasses();
        if (!common || !cache->klass)
            return nullptr;
        ScriptFieldCommandCache* built = NewObjectWithLabel<ScriptFieldCommandCache>(kMemScriptManager);
        const ScriptFieldTransferKey keys[] = {kScriptFieldReadKey, kScriptFieldWriteKey, kScriptFieldTypeTreeKey,
                                               kScriptFieldRemapKey};
        for (const ScriptFieldTransferKey& slotKey : keys)
        {
            ScriptFieldCommandList list(kMemTempAlloc);
            ScriptFieldBuildContext context;
            context.klass = cache->klass;
            context.common = common;
            context.key = slotKey;
            BuildScriptFieldCommands(context, list, false);
            CommandCacheSlot& slot = built->slots[built->count++];
            slot.list.assign(list.begin(), list.end());
            slot.key = slotKey.Packed();
        }
        void* expected = nullptr;
        if (published.compare_exchange_strong(expected, built, std::memory_order_seq_cst))
        {
            cache->freeTransferCommands = &FreeCommandCache;
            return FindScriptFieldCommands(*built, key);
        }
        // Another thread published first: use its lists.
        FreeCommandCache(built);
    }
}

std::string MakeManagedPPtrTypeName(MonoClass* klass)
{
    const char* name = klass ? mono_class_get_name(klass) : nullptr;
    std::string typeName = "PPtr<$";
    typeName += name ? name : "";
    typeName += ">";
    return typeName;
}
