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

// glGetIntegerv's answer, or `preset` where the context leaves the value alone (a name it does not know).
int GetIntegerGLES(unsigned pname, int preset = 0);
// The fields both devices fill alike: shader level, lights, anisotropy, texture units and sizes, and the
// blending and render-to-texture features ES 2.0 already has in core.
void ReadDeviceLimitsGLES(GraphicsCaps& caps);
// The compressed formats that are extensions on ES 2.0 and 3.0 alike: DXT, PVRTC and ATC.
void ReadCompressionExtensionsGLES(GraphicsCaps& caps);
