#pragma once
// Whether the current GL context offers a named extension.

// Whole-word match of `name` in a space-separated extension list: false for a null list, a null or
// empty name, or a name containing a space.
bool FindExtensionWord(const char* extensions, const char* name);

// Reads GL_EXTENSIONS of the current context on the first call that finds one and keeps it for the
// life of the process; without a current context it answers false and keeps nothing.
bool IsGLExtensionSupported(const char* name);
