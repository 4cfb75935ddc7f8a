#pragma once
// The ES 2.0 capability probe: fills the caps record from the current context before the device
// exists (the shared GL ES part first, then this device's fields and the render-texture formats).

struct GraphicsCaps;

// What the probe asks of the shell's device information. Until the shell provides it, the answers
// keep the partial colour-mask workaround off.
struct DeviceInfoAnswersGLES20
{
    int (*deviceGeneration)() = nullptr;
    bool (*osVersionInRange)(const char* minimum, const char* below) = nullptr;
};

void ProbeCapabilitiesGLES20(GraphicsCaps& caps, const DeviceInfoAnswersGLES20& deviceInfo = {});

// The framebuffer test of one colour texture format: true when an 8 x 8 texture of it with a 16-bit
// depth renderbuffer makes a complete framebuffer.
bool IsColorFormatRenderableGLES20(unsigned internalFormat, unsigned format, unsigned type);
