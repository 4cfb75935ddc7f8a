#pragma once
// The ES 3.0 capability probe: fills the caps record from the current context before the device
// exists. Most of what ES 2.0 has to test an extension for is core here, so those fields are set
// outright; nothing is probed with a framebuffer.

struct GraphicsCaps;

// The first half, once the entry points and the context description are loaded: the shared GL
// strings and limits, and the fields every ES 3.0 context has.
void PrepareCapabilitiesGLES30(GraphicsCaps& caps);
// Loads the ES 3.0 entry points, then fills every field the device reads.
void ProbeCapabilitiesGLES30(GraphicsCaps& caps);
