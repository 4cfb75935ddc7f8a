// Outside program texts through everything that reads them before GL does: the kind classifier and the
// creation table (on a renderer kind that creates no GL object), the VERTEX / FRAGMENT splitter and the
// precision-header scan.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/GfxDevice/GLES/CreateGpuProgramFromText.h"
#include "Runtime/GfxDevice/GLES/CreateGpuProgramOutput.h"
#include "Runtime/GfxDevice/GLES/GlslProgramText.h"
#include "Runtime/GfxDevice/GLES/GpuProgramTextKind.h"

namespace
{
int Quiet(int, const char*, va_list) { return 0; }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetConsoleOutputHook(&Quiet);
    const char* text = reinterpret_cast<const char*>(data);
    for (int kind : {kRendererKindGLES20, kRendererKindGLES30})
        IsGpuProgramTextSupported(text, size, kind);
    {
        // Kind 0 is neither GL ES kind, so no GLSL program (and no GL call) is made.
        CreateGpuProgramOutput output;
        CreateGpuProgramFromText(text, size, 0, output);
    }
    const std::string whole(text, size);
    std::string vertex, fragment;
    if (SplitGlslProgramText(whole, vertex, fragment))
    {
        AddFragmentPrecision(fragment, false);
        AddFragmentPrecision(vertex, true);
    }
    std::string block, rest;
    ExtractPreprocessorBlock(whole, "FRAGMENT", block, rest);
    return 0;
}
