/*
 * Grows, copies, clears, compares and searches trees of layout nodes. A node holds its children by
 * unique_ptr and they point back through m_Father, so code that adds or copies a child also sets
 * that link. Copying and comparing recurse child by child in order, while the path search walks
 * down one level per name.
 */
#include "Runtime/Serialize/TypeTree/TypeTree.h"

#include "Runtime/Serialize/Transfers/TransferFlags.h"

// Children already present are reused, surplus ones destroyed and missing ones added before the
// recursion fills them. This node's own m_Father, m_ByteOffset and m_DirectPtr stay as they were.
void TypeTree::CopyFrom(const TypeTree& other)
{
    if (this == &other)
        return;
    const size_t count = other.m_Children.size();
    if (m_Children.size() > count)
        m_Children.resize(count);
    while (m_Children.size() < count)
        m_Children.push_back(std::make_unique<TypeTree>());
    for (size_t i = 0; i < count; ++i)
    {
        m_Children[i]->CopyFrom(*other.m_Children[i]);
        m_Children[i]->m_Father = this;
    }
    m_Type = other.m_Type;
    m_Name = other.m_Name;
    m_ByteSize = other.m_ByteSize;
    m_Index = other.m_Index;
    m_IsArray = other.m_IsArray;
    m_Version = other.m_Version;
    m_MetaFlag = other.m_MetaFlag;
}

void TypeTree::Reset()
{
    m_Children.clear();
    m_Father = nullptr;
    m_Type.clear();
    m_Name.clear();
    m_ByteSize = -1;
    m_Index = -1;
    m_IsArray = 0;
    m_Version = 1;
    m_MetaFlag = 0;
    m_ByteOffset = -1;
    m_DirectPtr = nullptr;
}

// The returned reference stays valid when more children are added, since a growing vector moves
// only the owning pointers.
TypeTree& TypeTree::AddChild()
{
    m_Children.push_back(std::make_unique<TypeTree>());
    TypeTree& child = *m_Children.back();
    child.m_Father = this;
    return child;
}

bool TypeTreesAreEqual(const TypeTree& a, const TypeTree& b)
{
    if (a.m_ByteSize != b.m_ByteSize || a.m_Name != b.m_Name || a.m_Type != b.m_Type || a.m_Version != b.m_Version)
        return false;
    if ((a.m_MetaFlag & kMetaAlignBytes) != (b.m_MetaFlag & kMetaAlignBytes))
        return false;
    if (a.m_Children.size() != b.m_Children.size())
        return false;
    for (size_t i = 0; i < a.m_Children.size(); ++i)
    {
        if (!TypeTreesAreEqual(*a.m_Children[i], *b.m_Children[i]))
            return false;
    }
    return true;
}

// For "a.b" the first pass takes "a" and sets start to 2; the second finds no further dot, takes
// "b" and returns that child. Among children of equal name the first wins.
const TypeTree* FindTypeTreeChildByPath(const TypeTree& node, const std::string& path)
{
    const TypeTree* current = &node;
    size_t start = 0;
    while (true)
    {
        const size_t dot = path.find('.', start);
        const std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        const TypeTree* found = nullptr;
        for (const auto& child : current->m_Children)
        {
            if (child->m_Name == part)
            {
                found = child.get();
                break;
            }
        }
        if (!found)
            return nullptr;
        current = found;
        if (dot == std::string::npos)
            return current;
        start = dot + 1;
    }
}
