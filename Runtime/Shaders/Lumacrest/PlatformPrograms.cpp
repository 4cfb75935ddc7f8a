/*
 * Maps a platform type to the marker text of its program variants and tests a variant's text for
 * that marker by substring search; a type without a name rejects no variant.
 */
#include "Runtime/Shaders/Lumacrest/PlatformPrograms.h"

#include <cstring>

namespace Lumacrest
{
namespace
{
// Indexed by platform type; the blanks keep "gles " from matching inside "glesdesktop ".
const char* const kPlatformNames[] = {
    "opengl", "d3d9", "d3d11", "ps3", nullptr, nullptr, "xbox360", nullptr,
    "gles ", "flash", "glesdesktop ", nullptr, "psp2", "ps4", "xboxone",
};
} // namespace

const char* GetPlatformProgramName(int platformType)
{
    // Types 4, 5, 7 and 11 pass this check yet still give null.
    if (platformType < 0 || platformType >= (int)(sizeof(kPlatformNames) / sizeof(kPlatformNames[0])))
        return nullptr;
    return kPlatformNames[platformType];
}

bool IsOtherPlatformProgram(int platformType, const char* text)
{
    const char* name = GetPlatformProgramName(platformType);
    if (!text || !name)
        return false;
    return strstr(text, name) == nullptr;
}
} // namespace Lumacrest
