/*
 * Builds a tree by opening and closing nodes: BeginField makes a node current, fields opened
 * before its EndField become its children, and EndField goes back to the father. Byte sizes add up
 * on the way out, where -1 marks a size that varies and spreads to the enclosing nodes. Begin and
 * end calls must pair up, since m_Current alone records where the build stands.
 */
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

#include "Runtime/Core/Objects/Object.h"

TypeTree* TypeTreeBuilder::BeginField(const char* name, const char* type, const void* data, UInt32 metaFlags)
{
    TypeTree* node;
    if (!m_Current)
    {
        // The first field of a build fills the caller's root node instead of adding a child to it.
        node = m_Root;
        node->m_Father = nullptr;
        node->m_MetaFlag = metaFlags;
    }
    else
    {
        node = &m_Current->AddChild();
        // Flags pass down from parent to child, except the any-child-aligned bit, which reports
        // upward and is carried by EndField.
        node->m_MetaFlag = (m_Current->m_MetaFlag | metaFlags) & ~(UInt32)kMetaAnyChildAligned;
    }
    node->m_Type = type;
    node->m_Name = name;
    // Zero starts the sum that EndField adds to; a leaf has its size set between its begin and end
    // calls.
    node->m_ByteSize = 0;

    // A skipped field uses up no number, so the indexed fields stay consecutive.
    if ((node->m_MetaFlag & kMetaNotIndexed) && (m_Flags & kTransferSkipNotIndexed))
        node->m_Index = -1;
    else
        node->m_Index = m_NextIndex++;

    m_Current = node;
    node->m_DirectPtr = const_cast<void*>(data);
    if (data && m_ObjectBase)
    {
        // Data outside the object, such as the sample element of an array, gets no offset. With an
        // object size of 0 no field gets one.
        const ptrdiff_t offset = static_cast<const char*>(data) - m_ObjectBase;
        if (offset >= 0 && (size_t)offset < m_ObjectSize)
            node->m_ByteOffset = (SInt32)offset;
    }
    return node;
}

void TypeTreeBuilder::EndField()
{
    TypeTree* closed = m_Current;
    TypeTree* parent = closed ? closed->m_Father : nullptr;
    if (!parent)
    {
        m_Current = nullptr;
        return;
    }
    if (parent->m_ByteSize == -1 || closed->m_ByteSize == -1)
        parent->m_ByteSize = -1;
    else
        parent->m_ByteSize += closed->m_ByteSize;
    if (closed->m_MetaFlag & kMetaAnyChildAligned)
        parent->m_MetaFlag |= kMetaAnyChildAligned;
    m_Current = parent;
}

// The array node itself gets no address; the container's address goes to its "size" child. The
// caller adds the element as the second child, then calls EndArray.
void TypeTreeBuilder::BeginArray(const char* name, const char* type, const void* data, UInt32 metaFlags)
{
    BeginField(name, type, nullptr, metaFlags);
    m_Current->m_IsArray = 1;
    BeginField("size", "int", data, 0);
    m_Current->m_ByteSize = 4;
    EndField();
}

void TypeTreeBuilder::EndArray()
{
    m_Current->m_ByteSize = -1;
    EndField();
}

void TypeTreeBuilder::SetVersion(SInt32 version)
{
    if (m_Current)
        m_Current->m_Version = version;
}

// Marks the child closed last, so it must come after that child's EndField and before the
// parent's, which passes the any-child-aligned bit further up.
void TypeTreeBuilder::Align()
{
    if (!m_Current || m_Current->m_Children.empty())
        return;
    m_Current->m_Children.back()->m_MetaFlag |= kMetaAlignBytes;
    m_Current->m_MetaFlag |= kMetaAnyChildAligned;
}

void TypeTreeBuilder::TransferString(std::string& data)
{
    BeginArray("Array", "Array", &data, 0);
    BeginField("data", "char", &data, 0);
    m_Current->m_ByteSize = 1;
    EndField();
    EndArray();
}

void TypeTreeBuilder::TransferStringVector(std::vector<std::string>& data)
{
    TransferSTLStyleArray(data);
}

void TypeTreeBuilder::TransferPPtr(SInt32& instanceID)
{
    BeginField("m_FileID", "int", &instanceID, kMetaFileReferenceMember);
    m_Current->m_ByteSize = 4;
    EndField();
    SInt32 pathID = 0;
    BeginField("m_PathID", "int", &pathID, kMetaFileReferenceMember);
    m_Current->m_ByteSize = 4;
    EndField();
}

void TypeTreeBuilder::TransferTypeless(UInt32& byteCount, const char* name, UInt32 metaFlags)
{
    UInt32 localCount = 0;
    UInt8 localByte = 0;
    BeginArray(name, "TypelessData", &localCount, metaFlags);
    BeginField("data", "UInt8", &localByte, metaFlags);
    m_Current->m_ByteSize = 1;
    EndField();
    m_InRawData = true;
    m_Current->m_ByteSize = -1;
    // Once the block is closed its parent is current again, so Align marks the block and not its
    // "data" child.
    EndField();
    Align();
}

void BuildTypeTreeForObject(Object& object, TypeTree& tree, UInt32 flags)
{
    tree.Reset();
    const ClassRecord* record = Object::FindClassRecord(object.GetClassID());
    const size_t size = record && record->objectSize > 0 ? (size_t)record->objectSize : 0;
    TypeTreeBuilder builder(flags, tree, &object, size);
    object.BuildTypeTree(builder);
}
