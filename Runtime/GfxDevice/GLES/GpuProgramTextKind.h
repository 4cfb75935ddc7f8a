#pragma once
// The kind of a compiled shader's program text, named by the prefix it starts with, and whether a GL ES
// device of a renderer kind can run it.

#include <cstddef>

enum class GpuProgramTextKind
{
    kDesktopGL,     // never usable here
    kGLES3,         // usable on renderer kind 11
    kGLES,          // usable on renderer kind 8
    kATIfs,         // obsolete, never usable, announced
    kOtherPlatform, // never usable
    kOther          // not recognised: refused when the program is created
};

constexpr int kRendererKindGLES20 = 8;
constexpr int kRendererKindGLES30 = 11;

// Reads at most `length` bytes of `text` (which need not be NUL-terminated).
GpuProgramTextKind ClassifyGpuProgramText(const char* text, size_t length);
// The length of the prefix of a GL ES kind ("!!GLES3" 7, "!!GLES" 6), 0 for the others.
size_t GpuProgramTextPrefixLength(GpuProgramTextKind kind);

bool IsGpuProgramTextSupported(const char* text, size_t length, int rendererKind);
