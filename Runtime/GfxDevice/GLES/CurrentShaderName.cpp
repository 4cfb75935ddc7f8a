/*
 * Both accessors share one function-local string, constructed at its first use.
 */
#include "Runtime/GfxDevice/GLES/CurrentShaderName.h"

namespace
{
std::string& CurrentName()
{
    static std::string name;
    return name;
}
} // namespace

const std::string& GetCurrentShaderName() { return CurrentName(); }

void SetCurrentShaderName(const std::string& name) { CurrentName() = name; }
