#pragma once
// The configuration record: what the device says about itself and the application's Info keys,
// read once at start from "Configuration.json" in the bundle. A field left out keeps its
// default; a record that cannot be read whole is refused, naming the file and the field.

#include <string>
#include <vector>

#include "Classes/EnginePlatform/DeviceDescription.h"

struct ApplicationInfo
{
    // "UIStatusBarHidden", "UIStatusBarStyle", "UISupportedInterfaceOrientations" and
    // "Corva_LoadingActivityIndicatorStyle".
    bool statusBarHidden = false;
    std::string statusBarStyle = "UIStatusBarStyleDefault";
    std::vector<std::string> supportedInterfaceOrientations;
    // -1: no loading indicator.
    int loadingActivityIndicatorStyle = -1;
};

struct ConfigurationRecord
{
    DeviceDescription device;
    ApplicationInfo info;
};

constexpr const char* kConfigurationRecordFileName = "Configuration.json";

// Parses the record's text; false with the error (the file name, the field and what was wrong)
// and the record left untouched when any part of it is unusable.
bool ParseConfigurationRecord(const std::string& text, const std::string& fileName, ConfigurationRecord& record,
                              std::string& error);
// Reads kConfigurationRecordFileName in the bundle folder.
bool ReadConfigurationRecord(const std::string& bundleFolder, ConfigurationRecord& record, std::string& error);

const ApplicationInfo& GetApplicationInfo();
void SetApplicationInfo(const ApplicationInfo& info);
