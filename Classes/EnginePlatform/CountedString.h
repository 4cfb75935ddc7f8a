#pragma once
// An owned text with its length: no characters (and length 0) for an empty text, else a heap
// block with a terminating zero. Copies duplicate the characters.

#include <cstddef>

class CountedString
{
public:
    CountedString() = default;
    // The first length bytes of text (which need not be zero-terminated); null is the empty text.
    CountedString(const char* text, size_t length);
    explicit CountedString(const char* zeroTerminated);
    CountedString(const CountedString& other);
    CountedString(CountedString&& other) noexcept;
    CountedString& operator=(const CountedString& other);
    CountedString& operator=(CountedString&& other) noexcept;
    ~CountedString();

    int GetLength() const { return m_Length; }
    // Never null: the empty text reads as "".
    const char* GetText() const { return m_Characters ? m_Characters : ""; }
    bool IsEmpty() const { return m_Length == 0; }

private:
    void Assign(const char* text, size_t length);
    void Release();

    int m_Length = 0;
    char* m_Characters = nullptr;
};
