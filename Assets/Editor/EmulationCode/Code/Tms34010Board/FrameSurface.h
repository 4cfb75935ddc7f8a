#pragma once
// The video layer of the TMS34010 machines: it stands over the video RAM pixel plane, but the
// processor's own renderer fills the frame, so Render has nothing to draw.

#include "Assets/Editor/EmulationCode/Code/Video/Layers/VideoLayer.h"

class FrameSurface : public VideoLayer
{
public:
    explicit FrameSurface(uint8_t* pixelPlane);
    int Render(int scrollX, int scrollY) override;

    uint8_t* pixelPlane;
};
