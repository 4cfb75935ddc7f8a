#pragma once
// The process-wide map from TextureID to the device's native texture name, shared by the base
// device and both GL devices. Absent IDs answer 0.

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class DenseHashMapInt;

namespace TextureIdMap
{
DenseHashMapInt& GetMap();
// Inserts, or replaces the name of an ID already present.
void Update(TextureID texture, intptr_t nativeName);
intptr_t Query(TextureID texture);
void Remove(TextureID texture);
}

// The process-wide counters: texture IDs start after 10; serials start at 1.
TextureID CreateNextTextureID();
int NextGfxSerial();
