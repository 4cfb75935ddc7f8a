/*
 * Makes three native component classes known to the object system, transfers their fields by name
 * and attaches them to game objects. RegisterBindingTestClasses has to run before the classes
 * initialise; after that AddComponentOf can produce a component by its class ID. The names and
 * flags passed in each Transfer decide which fields the tests expect to bind.
 */
#include "Runtime/Animation/Tests/BindingTestSupport.h"

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Math/Vector3fSerialize.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace BindingTesting
{
CORVA_IMPLEMENT_OBJECT_CLASS(AnimatedThing, false)
CORVA_IMPLEMENT_OBJECT_CLASS(SpeedBase, true)
CORVA_IMPLEMENT_OBJECT_CLASS(FastThing, false)
CORVA_IMPLEMENT_OBJECT_CLASS(SlowThing, false)

template <class TransferFunction>
void AnimatedThing::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Speed, "m_Speed");
    transfer.Transfer(m_Flag, "m_Flag");
    // The flag sets this byte apart from m_Byte: the tests expect m_Toggle to bind as a boolean
    // and m_Byte not at all.
    transfer.Transfer(m_Toggle, "m_Toggle", 0x100);
    transfer.Transfer(m_Byte, "m_Byte");
    // Three one-byte fields come before this, so the stream is padded ahead of the int.
    transfer.Align();
    transfer.Transfer(m_Count, "m_Count");
    transfer.Transfer(m_Locked, "m_Locked", 0x800000);
    transfer.Transfer(m_Offset, "m_Offset");
}
CORVA_IMPLEMENT_OBJECT_SERIALIZE(AnimatedThing)

template <class TransferFunction>
void FastThing::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Speed, "m_Speed");
}
CORVA_IMPLEMENT_OBJECT_SERIALIZE(FastThing)

template <class TransferFunction>
void SlowThing::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Speed, "m_Speed");
}
CORVA_IMPLEMENT_OBJECT_SERIALIZE(SlowThing)

void RegisterBindingTestClasses()
{
    // IDs that already have callbacks are skipped, so a repeated call changes nothing.
    for (int id : {AnimatedThing::ClassID, FastThing::ClassID, SlowThing::ClassID})
        if (!Object::HasClassCallbacks(id))
        {
            ClassCallback reg = id == AnimatedThing::ClassID ? &AnimatedThing::RegisterClass
                                : id == FastThing::ClassID   ? &FastThing::RegisterClass
                                                             : &SlowThing::RegisterClass;
            Object::RegisterClassCallbacks(id, reg, nullptr, nullptr, nullptr);
        }
}

template <class T>
T& AddComponentOf(Corva::GameObject& gameObject)
{
    T* component = static_cast<T*>(Object::Produce(T::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject.AddComponentInternal(*component);
    return *component;
}
// The header only declares the template, so a type without an instantiation here fails to link in
// the tests.
template AnimatedThing& AddComponentOf<AnimatedThing>(Corva::GameObject&);
template FastThing& AddComponentOf<FastThing>(Corva::GameObject&);
template SlowThing& AddComponentOf<SlowThing>(Corva::GameObject&);
} // namespace BindingTesting
