#pragma once
// What this device says about itself: OS, model, names, screen and languages. The defaults are a
// phone the device tables know, on OS 8.1; the shell replaces them from the bundle's record before
// the engine starts.

#include <string>
#include <vector>

struct DeviceDescription
{
    std::string systemName = "iPhone OS";
    std::string systemVersion = "8.1";
    std::string hardwareModel = "iPhone7,2";
    std::string deviceName = "Corva";
    // 0 phone, 1 tablet.
    int interfaceIdiom = 0;
    // Main-screen bounds in points.
    float screenWidth = 375.0f;
    float screenHeight = 667.0f;
    float screenScale = 2.0f;
    float nativeScale = 2.0f;
    // Empty: the language of LANG.
    std::vector<std::string> preferredLanguages;
    bool hasAccelerometer = true;
    // How the device is held: 0 unknown, 1 portrait, 2 upside down, 3 landscape left, 4 landscape
    // right, 5 face up, 6 face down.
    int deviceOrientation = 1;
    bool hasGameControllerFramework = true;
    bool hasLocalNotificationClass = true;
};

const DeviceDescription& GetDeviceDescription();
// Replacing the description empties the answers cached from the one before.
void SetDeviceDescription(const DeviceDescription& description);
// Counts the descriptions set; a cache filled under an older count is stale.
unsigned GetDeviceDescriptionGeneration();
