#pragma once
// Instantiates a class's Transfer template for the four transfer operations of Object.
// The type-tree pass wraps the fields in a root node "Base" typed with the class name.

#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"
#include "Runtime/Serialize/Transfers/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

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

#define CORVA_IMPLEMENT_OBJECT_SERIALIZE(Class)                                      \
    void Class::SerializeWrite(BinaryWriteTransfer& transfer) { Transfer(transfer); } \
    void Class::SerializeRead(BinaryReadTransfer& transfer) { Transfer(transfer); }   \
    void Class::RemapReferences(PPtrRemapTransfer& transfer) { Transfer(transfer); }  \
    void Class::BuildTypeTree(TypeTreeBuilder& transfer)                             \
    {                                                                                \
        transfer.BeginField("Base", Class::GetClassStringStatic(), this, 0);         \
        Transfer(transfer);                                                          \
        transfer.EndField();                                                         \
    }

class Object;

// Describes the object's serialized fields: the tree is reset, then built with the object's address
// and its class's registered size for byte offsets.
void BuildTypeTreeForObject(Object& object, TypeTree& tree, UInt32 flags);
