#pragma once
// Engine classes for the serialized-file and persistent-manager tests, on class IDs the engine
// does not use (and one on the script class's ID, for its layout message).

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/NamedObject.h"
#include "Runtime/Core/Objects/ObjectSerialize.h"
#include "Runtime/Core/Objects/PPtr.h"

namespace SerializeTesting
{
// An asset with a few kinds of fields and two references: m_Other plain, m_Strong strong.
class PersistTestAsset : public NamedObject
{
    CORVA_OBJECT_CLASS(PersistTestAsset, NamedObject, 22)
    CORVA_DECLARE_OBJECT_SERIALIZE()
public:
    PersistTestAsset(int label, ObjectCreationMode mode) : NamedObject(label, mode) { ++Alive(); }
    ~PersistTestAsset() override { --Alive(); }
    void OnAfterLoad(int mode) override;
    void OnAfterLoadThreaded() override;

    SInt32 m_Value = 0;
    float m_Scale = 1.0f;
    std::vector<SInt32> m_Numbers;
    PPtr<Object> m_Other;
    PPtr<Object> m_Strong;

    std::vector<int> m_AfterLoadModes;
    int m_ThreadedAfterLoads = 0;

    static std::atomic<int>& Alive();
    // Called from every after-load step (main thread) and every read (any thread), when set.
    static std::function<void(PersistTestAsset&, int mode)>& AfterLoadHook();
    static std::function<void(PersistTestAsset&)>& ReadHook();
    // Every after-load step of every asset in order: "name:mode".
    static std::vector<std::string>& AfterLoadLog();
};

// A plain object whose first field is a byte (so the next one is aligned).
class PersistTestThing : public EditorExtension
{
    CORVA_OBJECT_CLASS(PersistTestThing, EditorExtension, 24)
    CORVA_DECLARE_OBJECT_SERIALIZE()
public:
    PersistTestThing(int label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    UInt8 m_Flag = 0;
    SInt32 m_Count = 0;
};

// Stands in for the script component class: one 32-bit field.
class PersistTestScript : public EditorExtension
{
    CORVA_OBJECT_CLASS(PersistTestScript, EditorExtension, 114)
    CORVA_DECLARE_OBJECT_SERIALIZE()
public:
    PersistTestScript(int label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    bool IsScriptObject() const override { return true; }
    SInt32 m_Field = 0;
};

// Registers these classes, the engine classes and the game-object test classes, once.
void EnsurePersistTestClasses();
} // namespace SerializeTesting
