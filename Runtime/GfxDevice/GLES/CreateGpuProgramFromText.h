#pragma once
// The GPU program a GL ES device of a renderer kind makes from a program text, or null with the reason
// printed or added to the output record's error list.

#include <cstddef>

class GpuProgram;
struct CreateGpuProgramOutput;

// Reads at most `length` bytes of `text`, which need not be NUL-terminated.
GpuProgram* CreateGpuProgramFromText(const char* text, size_t length, int rendererKind, CreateGpuProgramOutput& output);
