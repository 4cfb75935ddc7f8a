/*
 * Serializes three small test classes and records what loading does to the asset one. One Transfer
 * body per class serves both reading and writing, so the field order in it is the byte layout. The
 * asset's counter, hooks and log are shared by all its instances and outlive any one test, so a
 * test that sets a hook or reads the log has to reset it itself.
 */
#include "Runtime/Serialize/Tests/PersistTestClasses.h"

#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace SerializeTesting
{
CORVA_IMPLEMENT_OBJECT_CLASS(PersistTestAsset, false)
CORVA_IMPLEMENT_OBJECT_CLASS(PersistTestThing, false)
CORVA_IMPLEMENT_OBJECT_CLASS(PersistTestScript, false)

template <class TransferFunction>
void PersistTestAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Scale, "m_Scale");
    transfer.Transfer(m_Numbers, "m_Numbers");
    transfer.Transfer(m_Other, "m_Other");
    transfer.Transfer(m_Strong, "m_Strong", kMetaStrongReference);
    if constexpr (TransferFunction::IsReading())
    {
        // Runs after the last field, so the hook sees the asset's fields as read; a write never
        // calls it.
        if (ReadHook())
            ReadHook()(*this);
    }
}

template <class TransferFunction>
void PersistTestThing::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Flag, "m_Flag");
    // One flag byte at offset 0 is followed by three padding bytes, which puts m_Count at offset
    // 4.
    transfer.Align();
    transfer.Transfer(m_Count, "m_Count");
}

template <class TransferFunction>
void PersistTestScript::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Field, "m_Field");
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(PersistTestAsset)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(PersistTestThing)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(PersistTestScript)

std::atomic<int>& PersistTestAsset::Alive()
{
    // A function-local static is built on first use, so the count exists before any constructor
    // increments it.
    static std::atomic<int> count{0};
    return count;
}

std::function<void(PersistTestAsset&, int)>& PersistTestAsset::AfterLoadHook()
{
    // Returned by reference so tests can assign it. It stays set until replaced, and a lambda
    // capturing a test's locals must not outlast them.
    static std::function<void(PersistTestAsset&, int)> hook;
    return hook;
}

std::function<void(PersistTestAsset&)>& PersistTestAsset::ReadHook()
{
    static std::function<void(PersistTestAsset&)> hook;
    return hook;
}

std::vector<std::string>& PersistTestAsset::AfterLoadLog()
{
    static std::vector<std::string> log;
    return log;
}

void PersistTestAsset::OnAfterLoad(int mode)
{
    NamedObject::OnAfterLoad(mode);
    // The mode is recorded on the object and in the shared log before the hook runs, so a hook
    // finds its own step already there. Mode 1 on an asset named "A" logs "A:1".
    m_AfterLoadModes.push_back(mode);
    AfterLoadLog().push_back(std::string(GetName()) + ":" + std::to_string(mode));
    if (AfterLoadHook())
        AfterLoadHook()(*this, mode);
}

void PersistTestAsset::OnAfterLoadThreaded()
{
    ++m_ThreadedAfterLoads;
}

void EnsurePersistTestClasses()
{
    static bool done = false;
    if (done)
        return;
    // Set before registering, so a nested call returns at once instead of registering the classes
    // twice.
    done = true;
    Object::RegisterClassCallbacks(PersistTestAsset::ClassID, &PersistTestAsset::RegisterClass, nullptr, nullptr,
                                   nullptr);
    Object::RegisterClassCallbacks(PersistTestThing::ClassID, &PersistTestThing::RegisterClass, nullptr, nullptr,
                                   nullptr);
    Object::RegisterClassCallbacks(PersistTestScript::ClassID, &PersistTestScript::RegisterClass, nullptr, nullptr,
                                   nullptr);
    GameObjectTesting::EnsureEngineInitialized();
}
} // namespace SerializeTesting
