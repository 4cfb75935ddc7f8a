#pragma once
// The platform code this player reports to scripts and the hardware statistics.

#include <cstdint>

int32_t GetRuntimePlatform();
