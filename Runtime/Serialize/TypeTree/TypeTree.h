#pragma once
// One node of a class's field-layout tree; a node owns its children.

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"

class TypeTree
{
public:
    TypeTree() = default;
    TypeTree(const TypeTree&) = delete;
    TypeTree& operator=(const TypeTree&) = delete;

    // Replaces this node's fields and children by copies of the other's.
    void CopyFrom(const TypeTree& other);
    // Back to a new node without children.
    void Reset();
    TypeTree& AddChild();

    std::vector<std::unique_ptr<TypeTree>> m_Children;
    TypeTree* m_Father = nullptr;
    std::string m_Type;
    std::string m_Name;
    SInt32 m_ByteSize = -1;
    SInt32 m_Index = -1;
    SInt32 m_IsArray = 0;
    SInt32 m_Version = 1;
    UInt32 m_MetaFlag = 0;
    SInt32 m_ByteOffset = -1;
    void* m_DirectPtr = nullptr;
};

// Same sizes, names, types, versions, 0x4000 marks and children, in order.
bool TypeTreesAreEqual(const TypeTree& a, const TypeTree& b);
// Follows a '.'-separated path of field names; null when a part matches no child.
const TypeTree* FindTypeTreeChildByPath(const TypeTree& node, const std::string& path);
