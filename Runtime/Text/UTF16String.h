#pragma once
// The engine's UTF-16 text value: the key of the text-mesh cache, the text the layout walks and
// the GUI's content text. It either owns its units (freed with it) or borrows a managed string's.

#include <cstdint>

#include "Runtime/Mono/ScriptingTypes.h"

class UTF16String
{
public:
    UTF16String() = default;
    // From UTF-8; an empty source (or one that is not UTF-8) gives no buffer and length 0.
    explicit UTF16String(const char* utf8);
    UTF16String(const char* utf8, int byteLength);
    // A fresh owned copy of the units.
    UTF16String(const uint16_t* units, int count);
    UTF16String(const UTF16String& other);
    UTF16String& operator=(const UTF16String& other);
    ~UTF16String();

    void InitFromUTF8(const char* utf8, int byteLength);
    void CopyString(const uint16_t* units, int count);
    // Points at the managed string's characters without owning them; null or empty gives length 0.
    // The managed string must outlive the value.
    void BorrowString(MonoString* string);
    // The units as a new managed string; null for an empty value.
    MonoString* GetScriptingString() const;

    // Equal lengths and, when the other has characters, equal units.
    bool operator==(const UTF16String& other) const;
    bool operator!=(const UTF16String& other) const { return !(*this == other); }

    const uint16_t* GetText() const { return text; }
    int GetLength() const { return length; }
    bool GetOwns() const { return owns; }

    uint16_t* text = nullptr;
    // In 16-bit units.
    int length = 0;
    bool owns = false;

private:
    void Release();
};
