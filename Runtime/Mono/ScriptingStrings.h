#pragma once
// Managed strings to and from the engine's UTF-8 strings. Never a null string: text the runtime
// refuses becomes the empty managed string.

#include <string>

#include "Runtime/Mono/ScriptingTypes.h"

MonoString* CreateScriptingString(const char* utf8);
inline MonoString* CreateScriptingStringFromStd(const std::string& text)
{
    return CreateScriptingString(text.c_str());
}
inline MonoString* CreateScriptingStringFromCString(const char* text)
{
    return CreateScriptingString(text);
}
MonoString* CreateScriptingStringFromUTF16(const unsigned short* utf16);
MonoString* ScriptingStringNewLen(const char* text, int byteLength);

// A null string reads as empty; so does one the runtime cannot convert (a lone surrogate),
// with a logged error.
std::string ScriptingStringToStd(MonoString* string);
int ScriptingStringLength(MonoString* string);

bool IsASCII(const unsigned short* units, int count);
bool CopyUTF16ToASCII(char* destination, const unsigned short* units, int count);
void ConvertSeparatorsToForwardSlashes(std::string& text);

// Strings of at most this many pure-ASCII characters convert without the runtime.
constexpr int kScriptingStringLocalBufferSize = 256;
