/*
 * Keeps the caller's pixel plane pointer, at two bytes per pixel.
 */
#include "Assets/Editor/EmulationCode/Code/Tms34010Board/FrameSurface.h"

FrameSurface::FrameSurface(uint8_t* plane) : pixelPlane(plane)
{
    bytesPerPixel = 2;
}

int FrameSurface::Render(int, int)
{
    return 1;
}
