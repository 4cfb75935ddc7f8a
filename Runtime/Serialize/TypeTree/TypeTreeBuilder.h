#pragma once
// Builds the TypeTree of a class from the same Transfer body that reads and writes it.
// Out-of-line operations are virtual: the Transfer bodies of the core library's classes are
// compiled against this header but must not link the serialization library, which makes every
// transfer and supplies the implementation.

#include <string>
#include <vector>

#include "Runtime/Serialize/Transfers/SerializeTraits.h"
#include "Runtime/Serialize/Transfers/TransferFlags.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"

class TypeTreeBuilder
{
public:
    // objectBase/objectSize give byte offsets of fields inside the object; a null base disables them.
    TypeTreeBuilder(UInt32 flags, TypeTree& root, const void* objectBase = nullptr, size_t objectSize = 0)
        : m_Flags(flags), m_Root(&root), m_ObjectBase(static_cast<const char*>(objectBase)), m_ObjectSize(objectSize)
    {
    }

    UInt32 GetFlags() const { return m_Flags; }
    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapPPtrTransfer() { return false; }
    static constexpr bool IsBuildingTypeTree() { return true; }

    // A whole field of type T, named: one node with T's type name and T's own fields below it.
    template <class T>
    void Transfer(T& data, const char* name, UInt32 metaFlags = 0)
    {
        BeginField(name, SerializeTraits<T>::GetTypeString(), &data, metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndField();
    }

    // A curve field (float, Vector3f or quaternion keys) under its owner's name: the node
    // "AnimationCurve" its serialization traits describe, which the caller's header supplies.
    template <class Curve>
    void TransferAnimationCurve(Curve& curve, const char* name, UInt32 metaFlags = 0)
    {
        Transfer(curve, name, metaFlags);
    }

    template <class T>
    void TransferBasicData(T&)
    {
        m_Current->m_ByteSize = (SInt32)sizeof(T);
    }

    template <class Container>
    void TransferSTLStyleArray(Container& data, UInt32 metaFlags = 0)
    {
        typedef typename Container::value_type T;
        BeginArray("Array", "Array", &data, metaFlags);
        T element{};
        Transfer(element, "data");
        EndArray();
    }

    virtual TypeTree* BeginField(const char* name, const char* type, const void* data, UInt32 metaFlags);
    virtual void EndField();
    virtual void BeginArray(const char* name, const char* type, const void* data, UInt32 metaFlags);
    virtual void EndArray();
    virtual void SetVersion(SInt32 version);
    virtual void Align();

    virtual void TransferString(std::string& data);
    virtual void TransferStringVector(std::vector<std::string>& data);
    virtual void TransferPPtr(SInt32& instanceID);
    // A raw data block: an array node "TypelessData" with "size" and "data" ("UInt8").
    virtual void TransferTypeless(UInt32& byteCount, const char* name, UInt32 metaFlags = 0);
    void TransferTypelessData(UInt32 byteCount, void* data) { m_InRawData = false; }

    TypeTree* GetCurrentNode() const { return m_Current; }

private:
    UInt32 m_Flags;
    void* m_UserData = nullptr;
    TypeTree* m_Root;
    TypeTree* m_Current = nullptr;
    const char* m_ObjectBase;
    size_t m_ObjectSize;
    SInt32 m_NextIndex = 0;
    bool m_InRawData = false;
};

class Object;

// Describes the object's serialized fields: the tree is reset, then built with the object's address
// and its class's registered size for byte offsets.
void BuildTypeTreeForObject(Object& object, TypeTree& tree, UInt32 flags);
