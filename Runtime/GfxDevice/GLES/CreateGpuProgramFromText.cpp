#include "Runtime/GfxDevice/GLES/CreateGpuProgramFromText.h"

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/GfxDevice/GLES/CreateGpuProgramOutput.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GpuProgramTextKind.h"
#include "Runtime/Core/Shaders/ShaderErrors.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// At most ten bytes of the text, bytes that are not printable shown as '?', so that the message
// neither reads past a short text nor carries control bytes into the log.
std::string TextStart(const char* text, size_t length)
{
    std::string start;
    for (size_t i = 0; i < length && i < 10; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0)
            break; // the message is C text: it ends where the program text has a NUL
        start += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    return start;
}
} // namespace

GpuProgram* CreateGpuProgramFromText(const char* text, size_t length, int rendererKind, CreateGpuProgramOutput& output)
{
    if (text == nullptr)
        length = 0;
    const GpuProgramTextKind kind = ClassifyGpuProgramText(text, length);
    switch (kind)
    {
    case GpuProgramTextKind::kGLES3:
    case GpuProgramTextKind::kGLES:
    {
        const int runsOn = kind == GpuProgramTextKind::kGLES3 ? kRendererKindGLES30 : kRendererKindGLES20;
        if (rendererKind != runsOn)
            return nullptr;
        const size_t prefix = GpuProgramTextPrefixLength(kind);
        return new GlslGpuProgramGLES(std::string(text + prefix, length - prefix), output);
    }
    case GpuProgramTextKind::kATIfs:
        PrintfToConsole("@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
        return nullptr;
    case GpuProgramTextKind::kDesktopGL:
    case GpuProgramTextKind::kOtherPlatform:
        return nullptr;
    case GpuProgramTextKind::kOther:
        break;
    }
    if (length == 7 && memcmp(text, "!!error", 7) == 0)
    {
        PrintfToConsole("Shader had programs with errors, disabling subshader\n");
        return nullptr;
    }
    if (length == 0)
    {
        output.CreateErrors().Add("Empty program string", -1, false);
        return nullptr;
    }
    const std::string message = "Unrecognized program string: " + TextStart(text, length) + " ...";
    output.CreateErrors().Add(message.c_str(), -1, false);
    return nullptr;
}
