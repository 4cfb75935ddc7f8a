#pragma once
// An object name in one word: a pointer to a shared constant text of the common-name table, or
// (bit 0 set) to a reference-counted heap copy. Copying a name only bumps the count.

#include <cstddef>
#include <cstdint>

class InternedName
{
public:
    InternedName() { InitEmpty(); }
    InternedName(const InternedName& other) { Copy(other); }
    InternedName& operator=(const InternedName& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }
    ~InternedName() { Release(); }

    void Assign(const char* text, int memoryLabel);
    void Copy(const InternedName& other);
    void Release();
    void InitEmpty();

    // Never null while assigned; null only after Release.
    const char* c_str() const { return reinterpret_cast<const char*>(m_Word & ~(uintptr_t)1); }
    bool IsOwnedCopy() const { return (m_Word & 1) != 0; }
    // Holders of an owned copy (0 for shared constant texts).
    uint32_t GetReferenceCount() const;
    uintptr_t GetWord() const { return m_Word; }

private:
    uintptr_t m_Word = 0;
};

// The shared constant texts: the empty text (entry 0) and "TextMesh".
namespace CommonNameTable
{
const char* Find(const char* text);
void Add(const char* text);
const char* Empty();
} // namespace CommonNameTable
