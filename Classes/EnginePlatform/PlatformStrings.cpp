/*
 * Converts strings in both directions, turning null or invalid UTF-8 into an empty string, which
 * callers cannot tell from empty text.
 */
#include "Classes/EnginePlatform/PlatformStrings.h"

#include <cstring>

#include "Runtime/Core/Strings/StringUtilities.h"

std::string PlatformStringToText(const std::string* platformString)
{
    if (!platformString || !IsValidUTF8(platformString->data(), platformString->size()))
        return std::string();
    return *platformString;
}

std::string CStringToPlatformString(const char* text)
{
    if (!text)
        return std::string();
    const size_t length = std::strlen(text);
    return IsValidUTF8(text, length) ? std::string(text, length) : std::string();
}

std::string TextToPlatformString(const std::string& text)
{
    // Goes through the C string, so text ends at its first zero byte.
    return CStringToPlatformString(text.c_str());
}
