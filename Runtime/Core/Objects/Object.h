#pragma once
// The root of every engine class. An object is known by its instance ID; its packed word holds
// the memory label it was allocated with, its hide flags, the persistent bit and its class ID.
// Classes register with the class registry (static operations below) by class ID.
//
// A class declares itself with CORVA_OBJECT_CLASS(Class, Base, classID) in its body and
// CORVA_IMPLEMENT_OBJECT_CLASS(Class, abstract) in its .cpp file; its serialized form is one
//     template <class TransferFunction> void Transfer(TransferFunction& transfer);
// that calls Super::Transfer first, declared by CORVA_DECLARE_OBJECT_SERIALIZE() and defined in the
// class's .cpp file, where CORVA_IMPLEMENT_OBJECT_SERIALIZE(Class) instantiates it for the four
// transfers (that file includes Runtime/Serialize/Transfers/TransferInstantiation.h).

#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRecord.h"
#include "Runtime/Core/Objects/ObjectDefines.h"

class BinaryWriteTransfer;
class BinaryReadTransfer;
class PPtrRemapTransfer;
class TypeTreeBuilder;
struct EventCallbackNode;
struct ScriptingObject;
struct Vector3f;
struct Quaternionf;

class Object
{
public:
    static constexpr int ClassID = 0;
    typedef Object Super;

    Object(int memoryLabel, ObjectCreationMode mode);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // In the order every engine class keeps.
    virtual bool ReleaseMainThreadResources();
    virtual void OnAfterLoad(int mode);
    virtual void OnAfterLoadThreaded();
    virtual void CheckConsistency();
    virtual void ResetToDefaults();
    virtual void ResetWithContext();
    virtual const char* GetName() const;
    virtual void SetName(const char* name);
    virtual bool QueryClassFlag() const;
    virtual void SetHideFlags(int flags);
    virtual int GetResourceMemorySize() const;
    virtual int GetDynamicClassID() const;
    virtual bool IsScriptObject() const;
    virtual void SerializeWrite(BinaryWriteTransfer& transfer);
    virtual void SerializeRead(BinaryReadTransfer& transfer);
    virtual void RemapReferences(PPtrRemapTransfer& transfer);
    virtual void BuildTypeTree(TypeTreeBuilder& transfer);

    template <class TransferFunction>
    void Transfer(TransferFunction&)
    {
    }
    static const char* GetClassStringStatic() { return "Object"; }

    int GetInstanceID() const { return m_InstanceID; }
    int GetMemoryLabel() const { return (int)(m_Bits & kLabelMask); }
    bool IsHeapBlock() const { return (m_Bits & kHeapBlockBit) != 0; }
    int GetClassID() const { return (int)(m_Bits >> kClassIDShift); }
    bool IsPersistent() const { return (m_Bits & kPersistentBit) != 0; }
    void SetIsPersistent(bool persistent);
    int GetHideFlags() const { return (int)((m_Bits >> kHideFlagsShift) & 0xF); }

    void SetCachedScriptingObject(ScriptingObject* managedObject);
    ScriptingObject* GetCachedScriptingObject() const { return m_ScriptingObject; }
    int GetScriptingHandle() const { return m_ScriptingHandle; }

    // Class registry.
    static void RegisterClass(int classID, int baseClassID, const std::string& name, int objectSize,
                              ObjectFactory factory, bool isAbstract);
    static const ClassRecord* FindClassRecord(int classID);
    static const std::string& ClassIDToName(int classID);
    static int ClassNameToID(const char* name);
    static int ClassNameToID(const std::string& name) { return ClassNameToID(name.c_str()); }
    static int GetSuperClassID(int classID);
    // One bit test in the derived-class matrix built by InitializeAllClasses.
    static bool IsDerivedFrom(int classID, int baseClassID)
    {
        if ((unsigned)classID >= (unsigned)kClassIDCount || (unsigned)baseClassID >= (unsigned)kClassIDCount ||
            !s_DerivedClassMatrix)
            return false;
        const unsigned bit = (unsigned)classID * kClassIDCount + (unsigned)baseClassID;
        return (s_DerivedClassMatrix[bit >> 5] >> (bit & 31)) & 1u;
    }
    static void FindAllDerivedClasses(int baseClassID, std::vector<int>& out, bool onlyNonAbstract);
    static Object* Produce(int classID, int instanceID, int memoryLabel, ObjectCreationMode mode);
    static const std::string& GetClassName(const Object& object) { return ClassIDToName(object.GetClassID()); }
    static void RegisterClassCallbacks(int classID, ClassCallback registerFunction, ClassCallback init,
                                       ClassCallback postInit, ClassCallback cleanup);
    static bool HasClassCallbacks(int classID);
    static void InitializeAllClasses();
    static void CallClassInitCallbacks();
    static void CallClassPostInitCallbacks();
    static void CallClassCleanupCallbacks();
    static bool IsWorldPlaying() { return true; }
    // Clones the object (a game object or component with its whole game-object hierarchy);
    // null when nothing could be produced. InstantiateAt then moves the clone's transform.
    static Object* Instantiate(Object* source);
    static Object* InstantiateAt(Object* source, const Vector3f& position, const Quaternionf& rotation);
    // Creates and destroys the registry's tables (the static initialisation list runs them).
    static void StaticInitializeClassRegistry();
    static void StaticDestroyClassRegistry();

private:
    static const UInt32* s_DerivedClassMatrix;
    friend void SetInstanceIDAndClassID(Object& object, int instanceID);
    friend void ClearInstanceID(Object& object);
    friend EventCallbackNode*& EventCallbackList(Object& object);

    static constexpr UInt32 kLabelMask = 0x1FFF;
    static constexpr UInt32 kHeapBlockBit = 1u << 13;
    static constexpr int kHideFlagsShift = 15;
    static constexpr UInt32 kPersistentBit = 1u << 19;
    static constexpr int kClassIDShift = 20;

    int m_InstanceID = 0;
    UInt32 m_Bits = 0;
    EventCallbackNode* m_EventCallbacks = nullptr;
    int m_ScriptingHandle = 0;
    ScriptingObject* m_ScriptingObject = nullptr;
};

// The common base of game objects, components and named objects; adds nothing.
class EditorExtension : public Object
{
public:
    static constexpr int ClassID = 18;
    typedef Object Super;
    EditorExtension(int memoryLabel, ObjectCreationMode mode) : Object(memoryLabel, mode) {}
    int GetDynamicClassID() const override { return ClassID; }
    static const char* GetClassStringStatic() { return "EditorExtension"; }
    static void RegisterClass();
};

// Declares the class-level members every engine class has.
#define CORVA_OBJECT_CLASS(Class, BaseClass, classID)                              \
public:                                                                          \
    static constexpr int ClassID = classID;                                      \
    typedef BaseClass Super;                                                     \
    int GetDynamicClassID() const override { return ClassID; }                   \
    static const char* GetClassStringStatic() { return #Class; }                 \
    static void RegisterClass();                                                 \
    static Object* ProduceInstance(int memoryLabel, ObjectCreationMode mode);    \
                                                                                 \
private:

// Defines RegisterClass (base first) and the factory; abstract classes produce nothing.
#define CORVA_IMPLEMENT_OBJECT_CLASS(Class, isAbstract)                                                     \
    Object* Class::ProduceInstance(int memoryLabel, ObjectCreationMode mode)                              \
    {                                                                                                     \
        return CorvaProduceObject<Class, isAbstract>(memoryLabel, mode);                                   \
    }                                                                                                     \
    void Class::RegisterClass()                                                                           \
    {                                                                                                     \
        if (Object::FindClassRecord(Class::Super::ClassID) == nullptr)                                    \
            Class::Super::RegisterClass();                                                                \
        Object::RegisterClass(Class::ClassID, Class::Super::ClassID, #Class, (int)sizeof(Class),         \
                              isAbstract ? nullptr : &Class::ProduceInstance, isAbstract);               \
    }

#include "Runtime/Core/Objects/ObjectMemory.h"
#include <new>

template <class T, bool isAbstract>
Object* CorvaProduceObject(int memoryLabel, ObjectCreationMode mode)
{
    if constexpr (isAbstract)
        return nullptr;
    else
    {
        void* memory = AllocateObjectMemory(sizeof(T), memoryLabel);
        return new (memory) T(memoryLabel, mode);
    }
}
