#pragma once
// 16-byte globally unique identifiers and their 32-character text form.

#include <string>

struct GUID
{
    unsigned char bytes[16];
};

GUID CreateGUID();
// Each byte as two lower-case hexadecimal digits, low nibble first.
std::string GUIDToString(const GUID& guid);
