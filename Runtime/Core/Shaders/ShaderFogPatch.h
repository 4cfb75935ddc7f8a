#pragma once
// OpenGL ES has no fixed-function fog: a fogged copy of a GPU program is made by rewriting its
// GLSL texts. The vertex text computes a fog factor right after it writes gl_Position; the
// fragment text blends the fog colour into its output at the end of main.

#include <string>

enum FogMode
{
    kFogDisabled = 0,
    kFogLinear = 1,
    kFogExp = 2,
    kFogExp2 = 3,
};

// Rewrites both texts in place. False when a text lacks what the patch needs; the texts may
// then be partly changed and are to be discarded.
bool PatchShaderFog(std::string& vertexText, std::string& fragmentText, int fogMode, bool twoVaryings);

// True when the vertex text leaves room for the two extra varyings of the premultiplied variant.
bool CanUseTwoFogVaryings(const std::string& vertexText, unsigned maxVaryingVectors);

// Where the leading white space and preprocessor lines of a text end.
size_t FindShaderPreambleEnd(const std::string& text);
// The number of a leading "#version" directive, 0 without one.
int GetShaderGLSLVersion(const std::string& text);
