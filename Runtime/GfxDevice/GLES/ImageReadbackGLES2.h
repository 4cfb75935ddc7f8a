#pragma once
// Reading the bound framebuffer's pixels back into an engine image on the OpenGL ES 2.0 back end.
// The caller (the device) has made the framebuffer to read current (resolved when multisampled) and
// restores its own binding afterwards.

class ImageReference;

// Reads (left, bottom, width, height) into `image` with that rectangle's lower-left pixel at
// (destX, destY). Images of formats 1, 3, 4, 5 and 7 only; a rectangle that does not fit in the
// image is refused with a logged error; false when nothing was read.
bool ReadbackImageGLES2(ImageReference& image, int left, int bottom, int width, int height, int destX, int destY);

// The render-texture format number of the bound framebuffer's colour bits: (8, 8, 8, 8) 0,
// (4, 4, 4, 4) 5, (5, 6, 5, 0) 4, (5, 5, 5, 1) 6, anything else 0.
int GetFramebufferColorFormatGLES2();
