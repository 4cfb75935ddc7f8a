#include "Platform/Media/VideoCapture.h"

#include "Platform/Media/V4L2VideoCapture.h"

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
    // The machine's video devices; without a camera it lists none.
    static V4L2VideoCapture devices(GetV4L2RealDevices());
    return g_Layer ? *g_Layer : devices;
}
