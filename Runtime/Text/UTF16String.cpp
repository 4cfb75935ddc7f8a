/*
 * Builds, copies, compares and frees the text value. The constructors here and the assignment end
 * in InitFromUTF8 or CopyString, which either put the units in a fresh labelled block and set
 * owns, or leave the value empty with a null pointer and length 0. Release frees only an owned
 * block, so borrowed units are let go without being freed.
 */
#include "Runtime/Text/UTF16String.h"

#include <cstring>

#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Player/Engine/UTF8ToUTF16.h"

namespace
{
uint16_t* AllocateUnits(int count)
{
    return static_cast<uint16_t*>(
        MallocWithLabel((size_t)count * sizeof(uint16_t), 16, kMemUTF16String, 0, __FILE__, __LINE__));
}
} // namespace

UTF16String::UTF16String(const char* utf8)
{
    InitFromUTF8(utf8, utf8 != nullptr ? (int)std::strlen(utf8) : 0);
}

UTF16String::UTF16String(const char* utf8, int byteLength)
{
    InitFromUTF8(utf8, byteLength);
}

UTF16String::UTF16String(const uint16_t* units, int count)
{
    CopyString(units, count);
}

UTF16String::UTF16String(const UTF16String& other)
{
    CopyString(other.text, other.length);
}

UTF16String& UTF16String::operator=(const UTF16String& other)
{
    if (this != &other)
        CopyString(other.text, other.length);
    return *this;
}

UTF16String::~UTF16String()
{
    Release();
}

void UTF16String::Release()
{
    if (owns && text != nullptr)
        FreeWithLabel(text, kMemUTF16String);
    text = nullptr;
    length = 0;
    owns = false;
}

void UTF16String::InitFromUTF8(const char* utf8, int byteLength)
{
    Release();
    if (utf8 == nullptr || byteLength <= 0)
        return;
    // No sequence gives more units than it has bytes.
    uint16_t* units = AllocateUnits(byteLength);
    int count = 0;
    if (!ConvertUTF8ToUTF16(utf8, byteLength, units, count) || count == 0)
    {
        // A failed conversion and one that gives no units both end here, so an empty value never
        // holds on to a block.
        FreeWithLabel(units, kMemUTF16String);
        return;
    }
    text = units;
    // The block keeps its size of byteLength units: a three-byte euro sign gets room for 3 units
    // and sets length to 1.
    length = count;
    owns = true;
}

void UTF16String::CopyString(const uint16_t* units, int count)
{
    // The source may be this value's own buffer.
    uint16_t* copy = nullptr;
    // A copy of a borrowed value becomes an owned one, independent of the managed string.
    if (units != nullptr && count > 0)
    {
        copy = AllocateUnits(count);
        std::memcpy(copy, units, (size_t)count * sizeof(uint16_t));
    }
    Release();
    if (copy != nullptr)
    {
        text = copy;
        length = count;
        owns = true;
    }
}

bool UTF16String::operator==(const UTF16String& other) const
{
    if (length != other.length)
        return false;
    if (length == 0 || other.text == nullptr)
        return true;
    if (text == nullptr)
        return false;
    return std::memcmp(text, other.text, (size_t)length * sizeof(uint16_t)) == 0;
}
