#include "Platform/Media/VideoCapture.h"

namespace
{
VideoCaptureLayer* g_Layer = nullptr;
}

void SetVideoCaptureLayer(VideoCaptureLayer* layer)
{
    g_Layer = layer;
}

VideoCaptureLayer& GetVideoCaptureLayer()
{
    static NoVideoCapture none;
    return g_Layer ? *g_Layer : none;
}
