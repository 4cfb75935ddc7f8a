/*
 * Holds the process's one device description; the count goes up with every set, even when the new
 * description equals the old.
 */
#include "Classes/EnginePlatform/DeviceDescription.h"

namespace
{
DeviceDescription g_Description;
unsigned g_Generation = 0;
} // namespace

const DeviceDescription& GetDeviceDescription()
{
    return g_Description;
}

void SetDeviceDescription(const DeviceDescription& description)
{
    g_Description = description;
    ++g_Generation;
}

unsigned GetDeviceDescriptionGeneration()
{
    return g_Generation;
}
