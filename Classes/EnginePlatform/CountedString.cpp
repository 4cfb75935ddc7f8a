/*
 * The pointer and the length are kept in step here: either both are empty, or the block holds
 * m_Length bytes and a closing zero. Copying goes through Assign, which overwrites the pointer
 * without freeing it, so an object that already has text calls Release first.
 */
#include "Classes/EnginePlatform/CountedString.h"

#include <climits>
#include <cstring>
#include <utility>

#include "Runtime/Core/Memory/LabelledNew.h"

CountedString::CountedString(const char* text, size_t length)
{
    Assign(text, length);
}

CountedString::CountedString(const char* zeroTerminated)
{
    Assign(zeroTerminated, zeroTerminated ? strlen(zeroTerminated) : 0);
}

CountedString::CountedString(const CountedString& other)
{
    Assign(other.m_Characters, (size_t)other.m_Length);
}

// The source is left empty, so its destructor frees nothing and the block has one owner.
CountedString::CountedString(CountedString&& other) noexcept
    : m_Length(std::exchange(other.m_Length, 0)), m_Characters(std::exchange(other.m_Characters, nullptr))
{
}

CountedString& CountedString::operator=(const CountedString& other)
{
    // Without this test, self-assignment would free the characters it is about to copy.
    if (this != &other)
    {
        Release();
        Assign(other.m_Characters, (size_t)other.m_Length);
    }
    return *this;
}

CountedString& CountedString::operator=(CountedString&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_Length = std::exchange(other.m_Length, 0);
        m_Characters = std::exchange(other.m_Characters, nullptr);
    }
    return *this;
}

CountedString::~CountedString()
{
    Release();
}

void CountedString::Assign(const char* text, size_t length)
{
    // The length is a 32-bit count: a longer text keeps what fits rather than wrapping around.
    if (length > (size_t)INT_MAX - 1)
        length = (size_t)INT_MAX - 1;
    // Returns without touching the fields, which are already empty at this point.
    if (!text || length == 0)
        return;
    // The cap above also keeps length + 1 within INT_MAX.
    m_Characters = static_cast<char*>(MallocWithLabel(length + 1, 1, kMemString, 0, __FILE__, __LINE__));
    memcpy(m_Characters, text, length);
    m_Characters[length] = '\0';
    m_Length = (int)length;
}

void CountedString::Release()
{
    if (m_Characters)
        FreeWithLabel(m_Characters, kMemString);
    m_Characters = nullptr;
    m_Length = 0;
}
