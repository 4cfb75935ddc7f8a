#include "Classes/EnginePlatform/DeviceDescription.h"

namespace
{
DeviceDescription g_Description;
} // namespace

const DeviceDescription& GetDeviceDescription()
{
    return g_Description;
}

void SetDeviceDescription(const DeviceDescription& description)
{
    g_Description = description;
}
