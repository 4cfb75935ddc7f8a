#pragma once
// The engine's questions about this machine and device that are not identifiers: processor type,
// physical memory, generation, idle timer, OS version range and the rendering size.

#include <string>

// uname's machine name, "UNKNOWN" when there is none.
std::string GetProcessorType();
// Megabytes: sysconf's physical pages, else /proc/meminfo's MemTotal; 0 when neither answers.
int GetPhysicalMemorySize();
// From the device description's model; 0 for a model the table does not know.
int GetDeviceGenerationCode();
// The OS version, compared numerically, is at least low and below high.
bool IsOSVersionInRange(const std::string& low, const std::string& high);
bool IsIdleTimerEnabled();
void SetIdleTimerEnabled(bool enabled);
// By the player setting "targetResolution" for a main display of the given size in pixels.
void GetTargetRenderingResolution(int mainDisplayWidth, int mainDisplayHeight, int& width, int& height);
