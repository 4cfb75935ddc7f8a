#pragma once
// The half of the GL ES capability probe both devices share: GL strings, GPU family, limits,
// multisampling and the program-binary cache, read from the current context into the caps record.

#include <string>

struct GraphicsCaps;

// The driver part of a GL_VERSION text: "OpenGL", a word starting "ES", a word starting with a digit,
// then everything after the following space; "n/a" when the text does not have that shape.
std::string ParseGLDriverVersion(const char* versionText);
// A quarter of the smallest power of two not below the physical memory, in megabytes; 0 for 0 or 1.
int VideoMemoryFromPhysicalMB(int physicalMB);
// The machine's physical memory in megabytes, until the shell answers it from its device information.
int GetPhysicalMemoryMB();

void ReadGLStringsAndLimits(GraphicsCaps& caps);
void InitSharedGLCapsGLES20(GraphicsCaps& caps);
bool InitProgramBinaryCache(GraphicsCaps& caps);
int UpdateDeferredLightingSupport(GraphicsCaps& caps, int physicalMB);
