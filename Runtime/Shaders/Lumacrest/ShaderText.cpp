/*
 * Upper-cases ASCII letters byte by byte, without regard to locale; null text gives an empty
 * string.
 */
#include "Runtime/Shaders/Lumacrest/ShaderText.h"

namespace Lumacrest
{
std::string ToUpperASCII(const char* text)
{
    std::string result(text ? text : "");
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
    return result;
}
} // namespace Lumacrest
