// Resolving generic bindings below an animated root: the GameObject's active state, custom
// bindings, script fields and native fields, the last two through cached tables of field-path
// hashes built from type trees.

#include <algorithm>
#include <vector>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animator/Tarvolo/PathHash.h"
#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

namespace
{
constexpr int kGameObjectClassID = 1;
constexpr int kAnimatorClassID = 95;
constexpr int kScriptClassID = 114;
// A field with this bit gets no table entry, though the fields below it are still visited.
constexpr UInt32 kMetaNotAnimatable = 0x800000;
// Marks a UInt8 that holds a bool; without the bit a UInt8 field is not bound.
constexpr UInt32 kMetaIntegerAsBool = 0x100;

// The script component whose script is the binding's script, or null: the reference must resolve
// to a MonoScript.
MonoBehaviour* FindScriptComponent(const GenericBinding& binding, Corva::GameObject& gameObject)
{
    Object* script = binding.script.Resolve();
    if (!script || !Object::IsDerivedFrom(script->GetClassID(), MonoScript::ClassID))
        return nullptr;
    Corva::Component* component = gameObject.QueryComponentOrScript(kScriptClassID, script);
    if (!component || !Object::IsDerivedFrom(component->GetClassID(), kScriptClassID))
        return nullptr;
    return static_cast<MonoBehaviour*>(component);
}

// Walks a type tree depth first and collects the path hash, offset and kind of its float and bool
// fields.
struct TableBuilder
{
    const char* base;       // the native object or the managed instance
    size_t limit;           // scripts: the instance size; natives: unlimited
    bool script;
    std::vector<PropertyBindingEntry> entries;

    // parentState is the unfinished CRC of the path so far, so children can go on from it;
    // FinishCRC32 is applied only to the value stored in an entry. The root's own name is left out
    // of the path: a float y inside a field pos is entered under the hash of pos.y.
    void Visit(const TypeTree& node, UInt32 parentState)
    {
        for (const auto& child : node.m_Children)
        {
            const UInt32 state = tarvolo::CRC32AppendString(parentState, child->m_Name.c_str(), child->m_Name.size(), '.');
            SInt32 offset = -1;
            if (script)
            {
                const char* address = static_cast<const char*>(child->m_DirectPtr);
                // A field stored outside the instance has no fixed offset from it and stays at -1.
                // With a base of 1000 and a limit of 64, address 1024 gives 24 and address 1064 is
                // refused.
                if (address && address >= base && size_t(address - base) < limit)
                    offset = SInt32(address - base);
            }
            else
                offset = child->m_ByteOffset;
            if (offset != -1 && !(child->m_MetaFlag & kMetaNotAnimatable))
            {
                const std::string& type = child->m_Type;
                if (type == "float")
                    entries.push_back({tarvolo::FinishCRC32(state), offset, kBindFloatField});
                else if (type == "bool" || (type == "UInt8" && (child->m_MetaFlag & kMetaIntegerAsBool)))
                    entries.push_back({tarvolo::FinishCRC32(state), offset, kBindBoolField});
            }
            // Descends also below nodes that got no entry, since a struct of another type can hold
            // floats.
            Visit(*child, state);
        }
    }
};

// Builds the type tree of one live object and turns it into a table sorted by hash, allocated for
// the script class and the object's class ID. Returns null when no table could be allocated.
PropertyBindingTable* BuildTable(Object& object, void* scriptClass, const char* base, size_t limit, bool script)
{
    TypeTree tree;
    BuildTypeTreeForObject(object, tree, 0);
    TableBuilder builder{base, limit, script, {}};
    builder.Visit(tree, tarvolo::kCRC32EmptyState);
    // Stable: of two paths with one hash the first one found stays first.
    std::stable_sort(builder.entries.begin(), builder.entries.end(),
                     [](const PropertyBindingEntry& a, const PropertyBindingEntry& b) { return a.hash < b.hash; });
    PropertyBindingTable* table =
        AnimationBindingRegistry::AllocateTable(scriptClass, object.GetClassID(), int(builder.entries.size()));
    if (table)
        std::copy(builder.entries.begin(), builder.entries.end(), table->entries);
    return table;
}

// Visit makes entries of just two kinds, so what is not a float is a bool, animated as a float and
// converted.
int ValueTypeOf(int kind)
{
    return kind == kBindFloatField ? IAnimationBinding::kBindFloat : IAnimationBinding::kBindFloatToBool;
}
} // namespace

// Tries the kinds of target in a fixed order and returns the value type, or -1 when nothing was
// bound. On failure out keeps its old contents, except in the script branch, which marks it
// unbound when the instance or the field is missing.
int AnimationBindingRegistry::BindGenericFloat(const GenericBinding& binding, Corva::Component& component,
                                               BoundGenericValue& out)
{
    Corva::GameObject* gameObject = component.GetGameObject();
    // Answered before the GameObject is needed and without writing out, which keeps what the
    // caller had in it.
    if (binding.classID == kAnimatorClassID)
        return IAnimationBinding::kBindFloat;
    if (!gameObject)
        return -1;
    if (binding.classID == kGameObjectClassID)
    {
        // The root's own active state is never animated.
        if (binding.attribute != m_IsActiveHash || binding.path == 0)
            return -1;
        out = BoundGenericValue();
        out.kind = kBindGameObjectActive;
        out.targetObject = gameObject;
        return IAnimationBinding::kBindFloatToBool;
    }
    if (binding.customType != 0)
        return BindGenericPPtr(binding, component, out);

    if (binding.classID == kScriptClassID)
    {
        MonoBehaviour* behaviour = FindScriptComponent(binding, *gameObject);
        MonoObject* instance = behaviour ? behaviour->GetInstance() : nullptr;
        MonoClass* klass = behaviour ? behaviour->GetScriptClass() : nullptr;
        // The unbound kind makes later writes do nothing and later reads return 0.
        if (!instance || !klass)
        {
            out.kind = kUnboundGenericValue;
            return -1;
        }
        PropertyBindingTable* table = nullptr;
        // Offsets are relative to the instance, so the table built from the first behaviour serves
        // later ones of the same class.
        for (PropertyBindingTable* candidate : m_ScriptTables)
            if (candidate->scriptClass == klass)
                table = candidate;
        if (!table)
        {
            table = BuildTable(*behaviour, klass, reinterpret_cast<const char*>(instance),
                               size_t(GetClassInstanceSize(klass)), true);
            if (!table)
                return -1;
            m_ScriptTables.push_back(table);
        }
        const PropertyBindingEntry* entry = table->Find(binding.attribute);
        if (!entry)
        {
            out.kind = kUnboundGenericValue;
            return -1;
        }
        out = BoundGenericValue();
        out.kind = entry->kind;
        out.targetObject = behaviour;
        // The offset is kept, not an address: GetGenericFieldAddress adds it to the behaviour's
        // current instance at each access.
        out.scriptFieldOffset = entry->offset;
        return ValueTypeOf(entry->kind);
    }

    // Class IDs come from files: one outside the table binds nothing.
    if (binding.classID >= kNativeClassCount)
        return -1;
    Corva::Component* target = gameObject->GetComponentDerivedFrom(binding.classID);
    if (!target)
        return -1;
    // Keyed by the component's own class: a component of another class derived from the same
    // base has other offsets.
    const int ownClass = target->GetClassID();
    if (ownClass < 0 || ownClass >= kNativeClassCount)
        return -1;
    PropertyBindingTable* table = GetNativeTable(ownClass);
    if (!table)
    {
        // Native offsets come from the tree itself, so the base and the limit are not used in the
        // walk.
        table = BuildTable(*target, nullptr, reinterpret_cast<const char*>(target), size_t(-1), false);
        if (!table)
            return -1;
        SetNativeTable(ownClass, table);
    }
    const PropertyBindingEntry* entry = table->Find(binding.attribute);
    if (!entry)
        return -1;
    out = BoundGenericValue();
    // A plain address into the component, valid only as long as the component exists.
    out.target = reinterpret_cast<char*>(target) + entry->offset;
    out.kind = entry->kind;
    out.targetObject = target;
    return ValueTypeOf(entry->kind);
}

// Binds through the custom binding registered for customType; BindGenericFloat comes here too when
// a binding has one. A script target also has to match the binding's script.
int AnimationBindingRegistry::BindGenericPPtr(const GenericBinding& binding, Corva::Component& component,
                                              BoundGenericValue& out)
{
    if (binding.customType == 0)
        return -1;
    Corva::GameObject* gameObject = component.GetGameObject();
    IAnimationBinding* custom = GetBinding(binding.customType);
    if (!gameObject || !custom)
        return -1;
    Object* target = nullptr;
    if (binding.classID == kScriptClassID)
        target = FindScriptComponent(binding, *gameObject);
    else
        target = gameObject->GetComponentDerivedFrom(binding.classID);
    if (!target)
        return -1;
    // Filled apart from out, so that a refusal by BindValue leaves the caller's value untouched.
    BoundGenericValue prepared;
    prepared.kind = binding.customType;
    prepared.binding = custom;
    prepared.targetObject = target;
    const int type = custom->BindValue(*target, binding, prepared);
    if (type == -1)
        return -1;
    out = prepared;
    return type;
}

namespace AnimationBinding
{
void* GetGenericFieldAddress(const BoundGenericValue& bound)
{
    // A negative offset means that target already holds the address. Otherwise targetObject is a
    // script behaviour; without an instance the result is null and the callers skip the access.
    if (bound.scriptFieldOffset < 0)
        return bound.target;
    MonoObject* instance = bound.targetObject ? static_cast<MonoBehaviour*>(bound.targetObject)->GetInstance() : nullptr;
    return instance ? reinterpret_cast<char*>(instance) + bound.scriptFieldOffset : nullptr;
}

void SetGenericFloatValue(const BoundGenericValue& bound, float value)
{
    switch (bound.kind)
    {
    case kUnboundGenericValue:
        return;
    case kBindGameObjectActive:
        static_cast<Corva::GameObject*>(bound.targetObject)->SetActive(FloatToBool(value));
        return;
    case kBindBoolField:
        if (UInt8* address = static_cast<UInt8*>(GetGenericFieldAddress(bound)))
            *address = FloatToBool(value) ? 1 : 0;
        return;
    case kBindFloatField:
        if (float* address = static_cast<float*>(GetGenericFieldAddress(bound)))
            *address = value;
        return;
    // Kinds not listed above are custom types, whose number BindGenericPPtr stored as the kind.
    default:
        if (bound.binding)
            bound.binding->SetFloatValue(bound, value);
    }
}

// Reads back what SetGenericFloatValue writes; a missing address, instance or binding reads as 0.
float GetGenericFloatValue(const BoundGenericValue& bound)
{
    switch (bound.kind)
    {
    case kUnboundGenericValue:
        return 0.0f;
    case kBindGameObjectActive:
        return static_cast<Corva::GameObject*>(bound.targetObject)->IsActive() ? 1.0f : 0.0f;
    case kBindBoolField:
    {
        const UInt8* address = static_cast<const UInt8*>(GetGenericFieldAddress(bound));
        // A byte other than 0 counts as true, not just 1.
        return address && *address ? 1.0f : 0.0f;
    }
    case kBindFloatField:
    {
        const float* address = static_cast<const float*>(GetGenericFieldAddress(bound));
        return address ? *address : 0.0f;
    }
    default:
        return bound.binding ? bound.binding->GetFloatValue(bound) : 0.0f;
    }
}

// Object references pass only through custom bindings; for the field and active-state kinds the
// call does nothing.
void SetGenericPPtrValue(const BoundGenericValue& bound, int instanceID)
{
    if (bound.binding && !IsDirectFieldBinding(bound) && bound.kind != kBindGameObjectActive)
        bound.binding->SetPPtrValue(bound, instanceID);
}

int GetGenericPPtrValue(const BoundGenericValue& bound)
{
    if (bound.binding && !IsDirectFieldBinding(bound) && bound.kind != kBindGameObjectActive)
        return bound.binding->GetPPtrValue(bound);
    return 0;
}

bool IsDirectFieldBinding(const BoundGenericValue& bound)
{
    return bound.kind == kBindFloatField || bound.kind == kBindBoolField;
}

void NotifyAnimatedObject(Object& object)
{
    // The field writes above go straight to memory, so the object hears of them through this call.
    object.OnAfterLoad(kAnimationAwakeFromLoad);
}
} // namespace AnimationBinding
