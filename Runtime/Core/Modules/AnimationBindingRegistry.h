#pragma once
// Generic bindings: clips made for the animator name each animated property by hashes (a
// GenericBinding); binding resolves one below an animated root to a BoundGenericValue that reads and
// writes it. Plain float and bool fields are found through cached tables of field-path hashes; the
// GameObject's active state is built in; everything else goes to the custom IAnimationBinding that
// the owning module registered in the process-wide registry under its binding type.
//
// The registry's data and RegisterBinding live here, where the modules that register bindings can
// reach them; it is created and destroyed through the static initialisation list (null before and
// after). Resolution (BindGenericFloat, BindGenericPPtr) is the animation library's, which links
// the scripting host and type trees it needs.

#include <string>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"

class Object;
class IAnimationBinding;
namespace Corva
{
class Component;
}

// One property a clip made for the animator drives, named by hashes: the CRC-32 of the transform
// path below the animated root (0: the root), the attribute (a transform channel, the CRC-32 of a
// field path, or what a custom binding's GenerateBinding made of its name), the script of a class
// 114 target, the target's class and the custom binding type that handles it (0: none).
struct GenericBinding
{
    UInt32 path = 0;
    UInt32 attribute = 0;
    PPtr<Object> script;
    UInt16 classID = 0;
    UInt8 customType = 0;
    UInt8 isPPtrCurve = 0;

    static const char* GetTypeString() { return "GenericBinding"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(path, "path");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(script, "script");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(customType, "customType");
        transfer.Transfer(isPPtrCurve, "isPPtrCurve");
    }
};

template <>
struct SerializeTraits<GenericBinding>
{
    static const char* GetTypeString() { return "GenericBinding"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr size_t kMinimumSerializedSize = 20;
    template <class TransferFunction>
    static void Transfer(GenericBinding& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

// Kinds of a bound value; any other kind is the custom binding type.
enum
{
    kUnboundGenericValue = 0,
    kBindFloatField = 5,
    kBindBoolField = 6,
    kBindGameObjectActive = 7,
};

// The result of binding one GenericBinding.
struct BoundGenericValue
{
    // Kinds 5 and 6 on a native component: the field's address. Custom kinds: a word of the
    // binding's own choice. Null for kind 7 and for script fields.
    void* target = nullptr;
    int kind = kUnboundGenericValue;
    IAnimationBinding* binding = nullptr;
    // The component, script component or GameObject that owns the property.
    Object* targetObject = nullptr;
    // Script fields (kinds 5 and 6 on a script component): the field's offset inside the managed
    // instance, -1 otherwise. The collector moves managed instances, so a script field's address is
    // formed from the script's live instance at every read and write (on the main thread).
    SInt32 scriptFieldOffset = -1;

    UInt32 GetTargetWord() const { return UInt32(reinterpret_cast<uintptr_t>(target)); }
    void SetTargetWord(UInt32 word) { target = reinterpret_cast<void*>(uintptr_t(word)); }
};

// The slots of a custom binding, in order. Bindings are owned by their modules and deleted as
// their own classes, never through this interface.
class IAnimationBinding
{
public:
    // Value types BindValue returns besides a referenced class ID.
    enum
    {
        kBindFloatToBool = 100001,
        kBindFloat = 100002,
    };

    virtual float GetFloatValue(const BoundGenericValue& bound) const = 0;
    virtual void SetFloatValue(const BoundGenericValue& bound, float value) const = 0;
    virtual void SetPPtrValue(const BoundGenericValue& bound, int instanceID) const = 0;
    virtual int GetPPtrValue(const BoundGenericValue& bound) const = 0;
    // Turns an attribute name into the binding's attribute value.
    virtual bool GenerateBinding(const std::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const = 0;
    // Fills the bound value's target word; the value type, or -1 when the target has no such property.
    virtual int BindValue(Object& target, const GenericBinding& binding, BoundGenericValue& bound) const = 0;
    // The curve attribute of a serialized property of the target, empty when none.
    virtual std::string SerializedPathToAttribute(Object&, const char*) const { return std::string(); }
    // The serialized property path a bound value writes, empty when none.
    virtual std::string BoundValueToSerializedPath(const BoundGenericValue&) const { return std::string(); }

protected:
    ~IAnimationBinding() = default;
};

// One field a property table binds: the CRC-32 of its "."-joined path, its byte offset from the
// native object or the managed instance, and its kind (5 float, 6 boolean byte).
struct PropertyBindingEntry
{
    UInt32 hash;
    SInt32 offset;
    SInt32 kind;
};

// Header and entries in one block, entries sorted by hash.
struct PropertyBindingTable
{
    void* scriptClass;  // the managed class, null for a native class
    SInt32 classID;
    SInt32 count;
    PropertyBindingEntry* entries;

    // The first entry with the hash, or null (two paths with one hash: the first wins).
    const PropertyBindingEntry* Find(UInt32 hash) const;
};

class AnimationBindingRegistry
{
public:
    static constexpr int kBindingTypeCount = 25;
    static constexpr int kNativeClassCount = 236;

    struct RegisteredPair
    {
        SInt32 classID;
        SInt32 bindingType;
    };

    AnimationBindingRegistry();
    ~AnimationBindingRegistry();
    AnimationBindingRegistry(const AnimationBindingRegistry&) = delete;
    AnimationBindingRegistry& operator=(const AnimationBindingRegistry&) = delete;

    // Appends the pair and stores the binding under its type (a later registration replaces it). A
    // type of 25 or more is not stored.
    void RegisterBinding(int classID, int bindingType, IAnimationBinding* binding);
    // Null for a type without a binding or out of range.
    IAnimationBinding* GetBinding(int bindingType) const;
    const dynamic_array<RegisteredPair>& GetRegisteredPairs() const { return m_Registered; }
    UInt32 GetIsActiveHash() const { return m_IsActiveHash; }

    // Binds a float curve on the component's GameObject; the value type, -1 when unbound. Callers
    // clear the out record's kind and target object first. Defined by the animation library.
    int BindGenericFloat(const GenericBinding& binding, Corva::Component& component, BoundGenericValue& out);
    // Object-reference curves: only custom bindings bind them.
    int BindGenericPPtr(const GenericBinding& binding, Corva::Component& component, BoundGenericValue& out);

    // Null until built; class IDs of 236 and above have none.
    PropertyBindingTable* GetNativeTable(int classID) const;
    void SetNativeTable(int classID, PropertyBindingTable* table);
    const dynamic_array<PropertyBindingTable*>& GetScriptTables() const { return m_ScriptTables; }
    void AddScriptTable(PropertyBindingTable* table) { m_ScriptTables.push_back(table); }
    // Frees the script tables (scripts were reloaded: their layouts may have changed).
    void FreeScriptTables();

    // A table of count entries in one block (label DynamicArray), entries uninitialised.
    static PropertyBindingTable* AllocateTable(void* scriptClass, int classID, int count);
    static void FreeTable(PropertyBindingTable* table);

private:
    dynamic_array<RegisteredPair> m_Registered;
    dynamic_array<IAnimationBinding*> m_Bindings;
    dynamic_array<PropertyBindingTable*> m_NativeTables;
    dynamic_array<PropertyBindingTable*> m_ScriptTables;
    UInt32 m_IsActiveHash = 0;
};

AnimationBindingRegistry* GetAnimationBindingRegistry();
// The engine start creates the registry (with the CRC-32 table and the row-1 callback that frees
// the script tables); the final tear-down destroys it. Tests call them directly.
void CreateAnimationBindingRegistry();
void DestroyAnimationBindingRegistry();
