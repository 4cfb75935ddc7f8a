#pragma once
// Which compiled program variants of a shader text belong to another platform.

namespace Lumacrest
{
// The name that marks a variant as the platform's ("gles " with its blank), null for a
// platform type without one.
const char* GetPlatformProgramName(int platformType);
// True when the text is not null, the platform has a name and the text does not contain it.
bool IsOtherPlatformProgram(int platformType, const char* text);
} // namespace Lumacrest
