#include "Runtime/Core/Files/CopyBuffer.h"

namespace
{
std::string g_CopyBuffer;
}

const std::string& GetCopyBuffer()
{
    return g_CopyBuffer;
}

void SetCopyBuffer(const std::string& text)
{
    g_CopyBuffer = text;
}
