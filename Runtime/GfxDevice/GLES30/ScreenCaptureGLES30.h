#pragma once
// Pixels read back from what the ES 3.0 device renders into: the current framebuffer, or the shell's
// back buffer when none is current. Multisampled sources are resolved first through the framebuffer
// cache's single-sampled resolve framebuffers.

#include <cstdint>

class ImageReference;
class RenderSurfaceGLES30;
class RenderTargetsGLES30;

// The back buffer's colour format from the bound framebuffer's bit counts; 0 when none matches.
unsigned BackBufferColorFormatGLES30();

// (x, y, width, height) as R, G, B, A bytes into rgba32. False (with a logged error) when the current
// framebuffer's first colour surface cannot be read or the rectangle is empty or too large.
bool CaptureScreenshotGLES30(RenderTargetsGLES30& targets, int x, int y, int width, int height, uint8_t* rgba32);
// The same rectangle into `image` at (destX, destY), clipped to the image.
bool ReadbackImageGLES30(RenderTargetsGLES30& targets, ImageReference& image, int x, int y, int width, int height,
                         int destX, int destY);

// Whether the source of a grab is multisampled: the current framebuffer's first colour surface, or
// the back buffer's own sample count when it is current.
bool IsGrabSourceMultisampledGLES30(RenderTargetsGLES30& targets);
bool IsBackBufferCurrentGLES30(RenderTargetsGLES30& targets);
// Copies (x, y, width, height) of the current source into `destination` at (0, 0) by framebuffer
// blits, through a resolve framebuffer of the source's format when formats differ or the corner is
// not the origin. The destination is single-sampled (the device refuses others).
void GrabIntoSurfaceGLES30(RenderTargetsGLES30& targets, RenderSurfaceGLES30& destination, int x, int y, int width,
                           int height);
