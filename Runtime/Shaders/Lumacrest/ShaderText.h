#pragma once
// Text helpers of the shader parser.

#include <string>

namespace Lumacrest
{
// A copy with a-z turned into A-Z; every other byte unchanged.
std::string ToUpperASCII(const char* text);
} // namespace Lumacrest
