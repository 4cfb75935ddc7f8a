#pragma once
// Declares and instantiates a class's Transfer template for the four transfer operations of
// Object. The declaration needs only the transfers' names; the file that implements a class
// includes the transfers it instantiates (Runtime/Serialize/Transfers/TransferInstantiation.h).
// The type-tree pass wraps the fields in a root node "Base" typed with the class name.

class BinaryWriteTransfer;
class BinaryReadTransfer;
class PPtrRemapTransfer;
class TypeTreeBuilder;

#define CORVA_DECLARE_OBJECT_SERIALIZE()                                   \
public:                                                                    \
    void SerializeWrite(BinaryWriteTransfer& transfer) override;           \
    void SerializeRead(BinaryReadTransfer& transfer) override;             \
    void RemapReferences(PPtrRemapTransfer& transfer) override;            \
    void BuildTypeTree(TypeTreeBuilder& transfer) override;                \
    template <class TransferFunction>                                      \
    void Transfer(TransferFunction& transfer);                             \
                                                                           \
private:

// Also instantiates Class::Transfer explicitly for each transfer, so that derived classes in other
// files call their base's Transfer without seeing its body.
#define CORVA_IMPLEMENT_OBJECT_SERIALIZE(Class)                                      \
    void Class::SerializeWrite(BinaryWriteTransfer& transfer) { Transfer(transfer); } \
    void Class::SerializeRead(BinaryReadTransfer& transfer) { Transfer(transfer); }   \
    void Class::RemapReferences(PPtrRemapTransfer& transfer) { Transfer(transfer); }  \
    void Class::BuildTypeTree(TypeTreeBuilder& transfer)                             \
    {                                                                                \
        transfer.BeginField("Base", Class::GetClassStringStatic(), this, 0);         \
        Transfer(transfer);                                                          \
        transfer.EndField();                                                         \
    }                                                                                \
    template void Class::Transfer(BinaryWriteTransfer&);                             \
    template void Class::Transfer(BinaryReadTransfer&);                              \
    template void Class::Transfer(PPtrRemapTransfer&);                               \
    template void Class::Transfer(TypeTreeBuilder&);

// What a class with a saved form declares first: its class record, its Transfer, and the
// constructor and destructor the factory calls. Members declared after it are public.
#define CORVA_SERIALIZED_OBJECT_CLASS(Class, BaseClass, classID)                     \
    CORVA_OBJECT_CLASS(Class, BaseClass, classID)                                  \
    CORVA_DECLARE_OBJECT_SERIALIZE()                                               \
                                                                                   \
public:                                                                            \
    Class(int memoryLabel, ObjectCreationMode mode);                               \
    ~Class() override;

// The constructor and destructor of a class whose own members all start from their initialisers.
#define CORVA_IMPLEMENT_PLAIN_OBJECT_LIFE(Class)                                        \
    Class::Class(int memoryLabel, ObjectCreationMode mode) : Super(memoryLabel, mode) {} \
    Class::~Class() = default;
