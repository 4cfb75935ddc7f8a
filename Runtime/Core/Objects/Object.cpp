/*
 * Implements the object root and the registry that describes, creates and relates classes by class
 * ID. Registration callbacks are collected first; InitializeAllClasses runs them, which fills the
 * records, and then turns the base chains into the bit matrix that IsDerivedFrom reads. Produce
 * looks up a record, calls its factory and gives the new object its instance ID. The init,
 * post-init and cleanup callbacks run from the same callback table, and the cleanup call deletes
 * it.
 */
#include "Runtime/Core/Objects/Object.h"

#include <map>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/ObjectSerialize.h"
#include "Runtime/Core/Objects/ScriptingObjectBridge.h"
#include "Runtime/Core/Startup/StaticInitList.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
// One slot of g_ClassCallbacks, whose index is the class ID. A slot with four null callbacks
// counts as unregistered.
struct ClassCallbacksEntry
{
    ClassCallback registerFunction = nullptr;
    ClassCallback init = nullptr;
    ClassCallback postInit = nullptr;
    ClassCallback cleanup = nullptr;
};

// Records refer to their base by pointer. That relies on std::map, whose elements keep their
// address while others are inserted; a vector of records would break the links when it grows.
struct ClassRegistry
{
    std::map<int, ClassRecord> records;
    std::map<std::string, int> names;
    std::vector<UInt32> registered;
    std::vector<UInt32> derivedMatrix;
};

ClassRegistry* g_Registry = nullptr;
std::vector<ClassCallbacksEntry>* g_ClassCallbacks = nullptr;
ScriptingObjectBridge* g_ScriptingBridge = nullptr;

ClassRegistry& Registry()
{
    // Creates the tables on demand, so a class can register before the static initialisation list
    // has run.
    if (!g_Registry)
        Object::StaticInitializeClassRegistry();
    return *g_Registry;
}

void SetBit(std::vector<UInt32>& bits, unsigned index)
{
    // Index 70 sets bit 6 of word 2.
    bits[index >> 5] |= 1u << (index & 31);
}

CORVA_REGISTER_STATIC_INIT(Object::StaticInitializeClassRegistry, Object::StaticDestroyClassRegistry, 0);
} // namespace

const UInt32* Object::s_DerivedClassMatrix = nullptr;

void SetScriptingObjectBridge(ScriptingObjectBridge* bridge)
{
    g_ScriptingBridge = bridge;
}

ScriptingObjectBridge* GetScriptingObjectBridge()
{
    return g_ScriptingBridge;
}

Object::Object(int memoryLabel, ObjectCreationMode)
{
    // Only the label and heap bit are set here, so GetClassID returns 0 until
    // SetInstanceIDAndClassID has run.
    m_Bits = (UInt32)memoryLabel & kLabelMask;
    if (IsObjectMemoryHeapBlock(this, memoryLabel))
        m_Bits |= kHeapBlockBit;
}

Object::~Object()
{
    if (m_ScriptingObject)
        SetCachedScriptingObject(nullptr);
}

bool Object::ReleaseMainThreadResources() { return false; }
void Object::OnAfterLoad(int) {}
void Object::OnAfterLoadThreaded() {}
void Object::CheckConsistency() {}
void Object::ResetToDefaults() {}
void Object::ResetWithContext() {}
const char* Object::GetName() const { return ""; }
void Object::SetName(const char*) {}
bool Object::QueryClassFlag() const { return false; }
int Object::GetResourceMemorySize() const { return 0; }
int Object::GetDynamicClassID() const { return ClassID; }
bool Object::IsScriptObject() const { return false; }
void Object::SerializeWrite(BinaryWriteTransfer&) {}
void Object::SerializeRead(BinaryReadTransfer&) {}
void Object::RemapReferences(PPtrRemapTransfer&) {}
void Object::BuildTypeTree(TypeTreeBuilder&) {}

void Object::SetHideFlags(int flags)
{
    // Flags above the low four bits are dropped, which keeps them out of the persistent bit next
    // to the field. The value 13 sets bits 15, 17 and 18.
    m_Bits = (m_Bits & ~(0xFu << kHideFlagsShift)) | (((UInt32)flags & 0xFu) << kHideFlagsShift);
}

void Object::SetIsPersistent(bool persistent)
{
    m_Bits = persistent ? (m_Bits | kPersistentBit) : (m_Bits & ~kPersistentBit);
}

void Object::SetCachedScriptingObject(ScriptingObject* managedObject)
{
    if (managedObject)
    {
        m_ScriptingObject = managedObject;
        m_ScriptingHandle = g_ScriptingBridge ? g_ScriptingBridge->CreatePinnedHandle(managedObject) : 0;
        return;
    }
    if (m_ScriptingObject && g_ScriptingBridge)
    {
        // The scripting object's native pointer is cleared while the handle still pins that
        // object; only then is the handle freed. Without a bridge the two fields are simply reset.
        g_ScriptingBridge->ClearNativePointer(m_ScriptingObject);
        g_ScriptingBridge->FreeHandle(m_ScriptingHandle);
    }
    m_ScriptingObject = nullptr;
    m_ScriptingHandle = 0;
}

void SetInstanceIDAndClassID(Object& object, int instanceID)
{
    object.m_InstanceID = instanceID;
    // The virtual call needs a fully built object: inside a base constructor it would give the
    // base's class ID. Twelve bits are kept, enough for the IDs below kClassIDCount.
    object.m_Bits = (object.m_Bits & ~(0xFFFu << Object::kClassIDShift)) |
                    (((UInt32)object.GetDynamicClassID() & 0xFFFu) << Object::kClassIDShift);
}

void ClearInstanceID(Object& object)
{
    object.m_InstanceID = 0;
}

EventCallbackNode*& EventCallbackList(Object& object)
{
    // Returns the list head by reference, so the caller can replace the first node.
    return object.m_EventCallbacks;
}

void EditorExtension::RegisterClass()
{
    // Ends the base-first recursion of the RegisterClass functions by entering the root as well;
    // -1 means no base. Repeating the call is harmless, as known IDs are ignored.
    Object::RegisterClass(Object::ClassID, -1, "Object", (int)sizeof(Object), nullptr, true);
    Object::RegisterClass(ClassID, Object::ClassID, "EditorExtension", (int)sizeof(EditorExtension),
                          &CorvaProduceObject<EditorExtension, false>, false);
}

void Object::StaticInitializeClassRegistry()
{
    if (g_Registry)
        return;
    g_Registry = new ClassRegistry();
    g_Registry->registered.assign((kClassIDCount + 31) / 32, 0);
    // One row of 236 bits per class, 55696 bits in 1741 words. They stay zero, and IsDerivedFrom
    // false, until InitializeAllClasses fills them.
    g_Registry->derivedMatrix.assign((kClassIDCount * kClassIDCount + 31) / 32, 0);
    s_DerivedClassMatrix = g_Registry->derivedMatrix.data();
}

void Object::StaticDestroyClassRegistry()
{
    delete g_Registry;
    g_Registry = nullptr;
    // With the pointer null, IsDerivedFrom answers false instead of reading freed memory.
    s_DerivedClassMatrix = nullptr;
}

void Object::RegisterClass(int classID, int baseClassID, const std::string& name, int objectSize,
                           ObjectFactory factory, bool isAbstract)
{
    ClassRegistry& registry = Registry();
    if ((unsigned)classID >= (unsigned)kClassIDCount)
    {
        ErrorString(FormatString("Refusing to register class '%s': class ID %d is outside 0..%d", name.c_str(),
                                 classID, kClassIDCount - 1));
        return;
    }
    // The first registration of an ID wins; later ones change nothing.
    if (registry.records.count(classID))
        return;
    ClassRecord& record = registry.records[classID];
    auto base = registry.records.find(baseClassID);
    // The base must be registered already, or the link stays null for good. A class named as its
    // own base gets no link, since walking the chain would never end.
    record.base = (baseClassID >= 0 && base != registry.records.end() && baseClassID != classID) ? &base->second
                                                                                                : nullptr;
    record.factory = factory;
    record.classID = classID;
    record.name = name;
    record.objectSize = objectSize;
    record.isAbstract = isAbstract;
    registry.names[record.name] = classID;
}

const ClassRecord* Object::FindClassRecord(int classID)
{
    ClassRegistry& registry = Registry();
    auto it = registry.records.find(classID);
    return it == registry.records.end() ? nullptr : &it->second;
}

const std::string& Object::ClassIDToName(int classID)
{
    static const std::string kEmpty;
    const ClassRecord* record = FindClassRecord(classID);
    return record ? record->name : kEmpty;
}

int Object::ClassNameToID(const char* name)
{
    ClassRegistry& registry = Registry();
    auto it = registry.names.find(name ? name : "");
    return it == registry.names.end() ? -1 : it->second;
}

int Object::GetSuperClassID(int classID)
{
    const ClassRecord* record = FindClassRecord(classID);
    // The result 0 is ambiguous: it stands for an unknown class, a class without a base, or a real
    // base with ID 0.
    return record && record->base ? record->base->classID : 0;
}

void Object::FindAllDerivedClasses(int baseClassID, std::vector<int>& out, bool onlyNonAbstract)
{
    for (const auto& entry : Registry().records)
    {
        // The base class itself is included, because each class has its own bit set in the matrix.
        // Results are appended to out in ascending ID order.
        if (IsDerivedFrom(entry.first, baseClassID) && !(onlyNonAbstract && entry.second.isAbstract))
            out.push_back(entry.first);
    }
}

Object* Object::Produce(int classID, int instanceID, int memoryLabel, ObjectCreationMode mode)
{
    const ClassRecord* record = FindClassRecord(classID);
    if (!record)
    {
        ErrorString(FormatString("Could not produce an object of class ID %d: no such class is registered", classID));
        return nullptr;
    }
    if (!record->factory)
    {
        // An abstract class yields null silently; only a concrete class without a factory is
        // reported.
        if (!record->isAbstract)
            ErrorString(FormatString("Could not produce an object of class '%s' (%d): it has no factory",
                                     record->name.c_str(), classID));
        return nullptr;
    }
    Object* object = record->factory(memoryLabel, mode);
    if (!object)
        return nullptr;
    if (instanceID != 0)
    {
        // The class ID is written before registration. In kCreateDeferRegistration mode neither
        // branch below applies, so the object has its ID but is not in the map yet.
        SetInstanceIDAndClassID(*object, instanceID);
        if (mode == kCreateAndRegister)
            RegisterInstanceIDLocked(*object);
        else if (mode == kCreateRegistryLocked)
            RegisterInstanceID(*object);
        return object;
    }
    // Without a given ID the object gets a runtime one in each mode; the mode only tells whether
    // the caller already holds the registry lock.
    if (mode == kCreateRegistryLocked)
        AssignRuntimeInstanceIDRegistryLocked(*object);
    else
        AssignRuntimeInstanceID(*object);
    return object;
}

void Object::RegisterClassCallbacks(int classID, ClassCallback registerFunction, ClassCallback init,
                                    ClassCallback postInit, ClassCallback cleanup)
{
    if (classID < 0)
        return;
    if (!g_ClassCallbacks)
        g_ClassCallbacks = new std::vector<ClassCallbacksEntry>();
    // Grows to fit the highest ID seen: ID 114 in an empty table makes 115 slots, the others
    // empty.
    if ((size_t)classID >= g_ClassCallbacks->size())
        g_ClassCallbacks->resize((size_t)classID + 1);
    ClassCallbacksEntry& entry = (*g_ClassCallbacks)[(size_t)classID];
    if (entry.registerFunction || entry.init || entry.postInit || entry.cleanup)
    {
        char buffer[512];
        snprintf(buffer, sizeof(buffer), "ClassID: %d is already registered. ClassID's have to be unique", classID);
        LogEngineMessage(buffer, 0, "", __LINE__, kLogModeOutOfMemory, 0, 0);
    }
    entry = ClassCallbacksEntry{registerFunction, init, postInit, cleanup};
}

bool Object::HasClassCallbacks(int classID)
{
    if (!g_ClassCallbacks || classID < 0 || (size_t)classID >= g_ClassCallbacks->size())
        return false;
    const ClassCallbacksEntry& entry = (*g_ClassCallbacks)[(size_t)classID];
    return entry.registerFunction || entry.init || entry.postInit || entry.cleanup;
}

void Object::InitializeAllClasses()
{
    if (!g_ClassCallbacks)
        return;
    // All registration functions run before the matrix is built, since a row needs the complete
    // base chain.
    for (size_t i = 0; i < g_ClassCallbacks->size(); ++i)
    {
        if (ClassCallback function = (*g_ClassCallbacks)[i].registerFunction)
            function();
    }

    ClassRegistry& registry = Registry();
    registry.registered.assign((kClassIDCount + 31) / 32, 0);
    registry.derivedMatrix.assign((kClassIDCount * kClassIDCount + 31) / 32, 0);
    s_DerivedClassMatrix = registry.derivedMatrix.data();
    for (const auto& entry : registry.records)
    {
        const int i = entry.first;
        SetBit(registry.registered, (unsigned)i);
        // Sets a bit for the class and each ancestor. Class 18 with base 0 sets bits 18 * 236 + 18
        // = 4266 and 4248.
        for (const ClassRecord* walk = &entry.second; walk; walk = walk->base)
            SetBit(registry.derivedMatrix, (unsigned)(i * kClassIDCount + walk->classID));
    }
}

namespace
{
void CallEachClassCallback(ClassCallback ClassCallbacksEntry::*member)
{
    if (!g_ClassCallbacks)
        return;
    // Walks by index in ascending class ID and rereads the size, so a callback that registers more
    // classes cannot invalidate the loop.
    for (size_t i = 0; i < g_ClassCallbacks->size(); ++i)
    {
        if (ClassCallback function = (*g_ClassCallbacks)[i].*member)
            function();
    }
}
} // namespace

void Object::CallClassInitCallbacks()
{
    CallEachClassCallback(&ClassCallbacksEntry::init);
}

void Object::CallClassPostInitCallbacks()
{
    CallEachClassCallback(&ClassCallbacksEntry::postInit);
}

void Object::CallClassCleanupCallbacks()
{
    CallEachClassCallback(&ClassCallbacksEntry::cleanup);
    // Deleted only after the last callback; from here on HasClassCallbacks answers false and
    // InitializeAllClasses does nothing.
    delete g_ClassCallbacks;
    g_ClassCallbacks = nullptr;
}
