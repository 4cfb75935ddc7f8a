#pragma once
// A real-time device the mixer's ring feeds (SDL2 in CorvaAudioKitSDL). The core kit links no
// device library: the device library registers its factory, and OUTPUTTYPE_AUTODETECT uses it
// when it lists a driver.

#include "Platform/Audio/KitMemory.h"
#include "Platform/Audio/OutputRing.h"

namespace AudioKit
{
class DeviceOutput : public KitObject
{
public:
    virtual ~DeviceOutput() = default;
    // The devices (drivers) there are; 0 when the device library cannot start.
    virtual int NumDrivers() = 0;
    virtual bool DriverName(int driver, char* name, int nameLength) = 0;
    // Opens the driver for float stereo at 44,100 Hz, pulling blockFrames at a time from the ring.
    virtual int Open(int driver, unsigned blockFrames, OutputRing& ring) = 0;
    virtual void Close() = 0;
    // True once after the device list changed (from any thread); read by System::update.
    virtual bool TakeDeviceListChange() = 0;
    // Whether the open device writes what it is given to a file (a capture) rather than playing it:
    // only such a device waits for a stepped output's frames.
    virtual bool IsCapture() { return false; }
};

using DeviceOutputFactory = DeviceOutput* (*)();
void SetDeviceOutputFactory(DeviceOutputFactory factory);
DeviceOutputFactory GetDeviceOutputFactory();
} // namespace AudioKit
