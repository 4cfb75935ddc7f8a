/*
 * Gives layers the shared target only if its pixel size and pitch match their direct addressing.
 */
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixFrame.h"

#include "Assets/Editor/EmulationCode/Code/Video/Layers/VideoLayer.h"

uint8_t* KovixFrame::Target()
{
    if (!VideoLayer::targetPixels || VideoLayer::targetBytesPerPixel != 1 || VideoLayer::targetPitch != kWidth)
        return nullptr;
    return VideoLayer::targetPixels;
}
