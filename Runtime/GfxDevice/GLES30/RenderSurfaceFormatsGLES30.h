#pragma once
// The GL sized formats of the ES 3.0 device's render surfaces, and the client format and type that
// go with each when a texture level is defined without data.

// Render-texture format number -> sized colour format (0 for the depth formats 1 and 3); numbers
// outside 0..19 give GL_RGBA8.
unsigned ColorFormatForRenderTextureFormat(int format);
// Depth-format number -> format for surfaces with the compare flag: 1 16-bit, 2 24-bit, else 0.
unsigned ShadowDepthFormatGLES30(int depthFormat);
// Other depth surfaces: 0 stencil only, 1 and 2 packed depth-stencil, else 0.
unsigned DepthFormatGLES30(int depthFormat);
// (0, 0) for a format outside the table.
void FormatAndTypeForInternalFormat(unsigned internalFormat, unsigned& format, unsigned& type);
// Formats whose depth attachment also carries stencil.
bool IsPackedDepthStencilGLES30(unsigned internalFormat);
