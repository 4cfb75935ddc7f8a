/*
 * Holds a name in one tagged word. A clear low bit means the characters belong to the shared
 * common-name table and are not counted; a set bit means an owned copy with a reference-counted
 * header just in front of it. Assign chooses between the two, Copy shares whatever the other name
 * holds, and Release frees an owned copy with its last reference. A word of zero means no text is
 * held.
 */
#include "Runtime/Core/Objects/InternedName.h"

#include <cstring>
#include <vector>

#include "Runtime/Core/Containers/DynamicArrayStorage.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Startup/StaticInitList.h"

namespace
{
// An owned copy: the header, then the characters and their terminating zero. The count has a
// full 32 bits so that a name shared by very many objects cannot spill into the label.
struct OwnedNameHeader
{
    uint32_t referenceCount;
    // Kept with the block so that the last holder can free it under the label it was allocated
    // with.
    int32_t memoryLabel;
};

constexpr int kCommonNameLabel = kMemStaticString;

std::vector<char*>* g_CommonNames = nullptr;

void CreateCommonNames()
{
    if (g_CommonNames)
        return;
    // Set before the first Add, which reaches the table through CommonNames and would otherwise
    // start creating it again. The first name added is the one Empty returns, so its place
    // matters.
    g_CommonNames = new std::vector<char*>();
    CommonNameTable::Add("");
    CommonNameTable::Add("TextMesh");
}

void DestroyCommonNames()
{
    if (!g_CommonNames)
        return;
    for (char* text : *g_CommonNames)
        DynamicArrayFree(text, kCommonNameLabel);
    delete g_CommonNames;
    g_CommonNames = nullptr;
}

std::vector<char*>& CommonNames()
{
    if (!g_CommonNames)
        CreateCommonNames();
    return *g_CommonNames;
}

CORVA_REGISTER_STATIC_INIT(CreateCommonNames, DestroyCommonNames, 0);

OwnedNameHeader* HeaderOf(uintptr_t word)
{
    // Blocks are 16-byte aligned and the header takes 8 bytes, so the address of the characters is
    // even and its low bit is free for the tag.
    return reinterpret_cast<OwnedNameHeader*>((word & ~(uintptr_t)1) - sizeof(OwnedNameHeader));
}
} // namespace

namespace CommonNameTable
{
const char* Find(const char* text)
{
    for (char* entry : CommonNames())
    {
        if (strcmp(entry, text) == 0)
            return entry;
    }
    return nullptr;
}

void Add(const char* text)
{
    const size_t length = strlen(text);
    char* copy = static_cast<char*>(DynamicArrayAllocate(length + 1, 16, kCommonNameLabel));
    memcpy(copy, text, length + 1);
    CommonNames().push_back(copy);
}

const char* Empty()
{
    return CommonNames()[0];
}
} // namespace CommonNameTable

void InternedName::Assign(const char* text, int memoryLabel)
{
    Release();
    if (!text)
        text = "";
    if (const char* shared = CommonNameTable::Find(text))
    {
        m_Word = reinterpret_cast<uintptr_t>(shared);
        return;
    }
    const size_t length = strlen(text);
    char* block = static_cast<char*>(DynamicArrayAllocate(sizeof(OwnedNameHeader) + length + 1, 16, memoryLabel));
    OwnedNameHeader* header = reinterpret_cast<OwnedNameHeader*>(block);
    header->referenceCount = 1;
    header->memoryLabel = memoryLabel;
    char* characters = block + sizeof(OwnedNameHeader);
    memcpy(characters, text, length + 1);
    m_Word = reinterpret_cast<uintptr_t>(characters) | 1;
}

void InternedName::Copy(const InternedName& other)
{
    // Take the other's reference first: other may be this name's only holder of the same copy.
    if (other.m_Word & 1)
        __atomic_add_fetch(&HeaderOf(other.m_Word)->referenceCount, 1u, __ATOMIC_SEQ_CST);
    // Read before Release, which zeroes m_Word: other may be this very name.
    const uintptr_t word = other.m_Word;
    Release();
    m_Word = word;
}

void InternedName::Release()
{
    if (m_Word & 1)
    {
        OwnedNameHeader* header = HeaderOf(m_Word);
        // The decrement and the test use one atomic result, so just one holder sees zero and frees
        // the block.
        if (__atomic_sub_fetch(&header->referenceCount, 1u, __ATOMIC_SEQ_CST) == 0)
            DynamicArrayFree(header, header->memoryLabel);
    }
    m_Word = 0;
}

void InternedName::InitEmpty()
{
    Release();
    m_Word = reinterpret_cast<uintptr_t>(CommonNameTable::Empty());
}

uint32_t InternedName::GetReferenceCount() const
{
    // Common and unset names are not counted and report 0.
    return (m_Word & 1) ? __atomic_load_n(&HeaderOf(m_Word)->referenceCount, __ATOMIC_SEQ_CST) : 0;
}
