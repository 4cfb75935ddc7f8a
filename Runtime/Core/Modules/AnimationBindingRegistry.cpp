/*
 * Maps each binding type to the IAnimationBinding registered for it and caches field tables, by
 * class ID for native classes and in a list for script classes. Creation installs the single
 * instance and hooks the release of the script tables to the animator callback row; destruction
 * undoes both. A table set or added here belongs to the registry, which frees it through
 * FreeTable, so it has to come from AllocateTable.
 */
#include "Runtime/Core/Modules/AnimationBindingRegistry.h"

#include <cstring>

#include "Runtime/Core/Hash/CRC32.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Startup/StaticInitList.h"

namespace
{
AnimationBindingRegistry* g_Registry = nullptr;

void FreeScriptTablesOfRegistry()
{
    if (g_Registry)
        g_Registry->FreeScriptTables();
}

// Before the classes initialise, so that the modules find the registry when they register.
CORVA_REGISTER_STATIC_INIT(&CreateAnimationBindingRegistry, &DestroyAnimationBindingRegistry, 0);
} // namespace

// Lower-bound search, which is why the first of several equal hashes is found. With hashes 10, 20,
// 20, 30 and a search for 20, hi falls from 4 to 2 to 1, then lo rises to 1, the first 20.
const PropertyBindingEntry* PropertyBindingTable::Find(UInt32 hash) const
{
    int lo = 0, hi = count;
    while (lo < hi)
    {
        const int mid = lo + (hi - lo) / 2;
        if (entries[mid].hash < hash)
            lo = mid + 1;
        else
            hi = mid;
    }
    // lo equals count when the table is empty or every hash is smaller, so the bound is tested
    // before the entry is read.
    return lo < count && entries[lo].hash == hash ? &entries[lo] : nullptr;
}

AnimationBindingRegistry::AnimationBindingRegistry()
    : m_Registered(kMemDynamicArray), m_Bindings(kMemDynamicArray), m_NativeTables(kMemDynamicArray),
      m_ScriptTables(kMemDynamicArray)
{
    // The table is built on the first update.
    const char name[] = "m_IsActive";
    // The size less one leaves out the terminating zero, so just the 10 characters are hashed.
    m_IsActiveHash = CRC32Update(0xFFFFFFFFu, name, sizeof(name) - 1) ^ 0xFFFFFFFFu;
    // Both arrays get their full size at once, so the accessors need only a range check before
    // indexing.
    m_Bindings.resize_initialized(kBindingTypeCount, nullptr);
    m_NativeTables.resize_initialized(kNativeClassCount, nullptr);
}

AnimationBindingRegistry::~AnimationBindingRegistry()
{
    FreeScriptTables();
    for (PropertyBindingTable*& table : m_NativeTables)
    {
        FreeTable(table);
        table = nullptr;
    }
}

void AnimationBindingRegistry::RegisterBinding(int classID, int bindingType, IAnimationBinding* binding)
{
    // The pair is recorded even when its type is out of range or already taken, so this list can
    // be longer than the set of stored bindings.
    m_Registered.push_back(RegisteredPair{classID, bindingType});
    if (bindingType >= 0 && bindingType < kBindingTypeCount)
        m_Bindings[size_t(bindingType)] = binding;
}

IAnimationBinding* AnimationBindingRegistry::GetBinding(int bindingType) const
{
    return bindingType >= 0 && bindingType < kBindingTypeCount ? m_Bindings[size_t(bindingType)] : nullptr;
}

PropertyBindingTable* AnimationBindingRegistry::GetNativeTable(int classID) const
{
    return classID >= 0 && classID < kNativeClassCount ? m_NativeTables[size_t(classID)] : nullptr;
}

void AnimationBindingRegistry::SetNativeTable(int classID, PropertyBindingTable* table)
{
    // A class ID out of range stores nothing, and the table then stays the caller's to free.
    if (classID >= 0 && classID < kNativeClassCount)
        m_NativeTables[size_t(classID)] = table;
}

void AnimationBindingRegistry::FreeScriptTables()
{
    for (PropertyBindingTable* table : m_ScriptTables)
        FreeTable(table);
    // Emptied so that the next callback or the destructor does not free the same tables again.
    m_ScriptTables.clear();
}

PropertyBindingTable* AnimationBindingRegistry::AllocateTable(void* scriptClass, int classID, int count)
{
    // With 8-byte pointers the header takes 24 bytes and an entry 12, so a table of 3 entries
    // needs 60 bytes and its entries start at byte 24.
    const size_t bytes = sizeof(PropertyBindingTable) + size_t(count) * sizeof(PropertyBindingEntry);
    void* block = MallocWithLabel(bytes, 4, kMemDynamicArray, 0, __FILE__, __LINE__);
    if (!block)
        return nullptr;
    PropertyBindingTable* table = static_cast<PropertyBindingTable*>(block);
    table->scriptClass = scriptClass;
    table->classID = classID;
    table->count = count;
    table->entries = reinterpret_cast<PropertyBindingEntry*>(table + 1);
    return table;
}

void AnimationBindingRegistry::FreeTable(PropertyBindingTable* table)
{
    if (table)
        FreeWithLabel(table, kMemDynamicArray);
}

AnimationBindingRegistry* GetAnimationBindingRegistry()
{
    return g_Registry;
}

void CreateAnimationBindingRegistry()
{
    if (g_Registry)
        return;
    g_Registry = NewObjectWithLabel<AnimationBindingRegistry>(kMemDynamicArray);
    GetGlobalCallbacks().Register(kCallbackAnimator, &FreeScriptTablesOfRegistry);
}

void DestroyAnimationBindingRegistry()
{
    if (!g_Registry)
        return;
    // Unregistered first, because g_Registry still points at the object while it is being deleted.
    GetGlobalCallbacks().Unregister(kCallbackAnimator, &FreeScriptTablesOfRegistry);
    DeleteObjectWithLabel(g_Registry, kMemDynamicArray);
    g_Registry = nullptr;
}
