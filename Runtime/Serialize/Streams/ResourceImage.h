#pragma once
// The companion data file of a serialized file, into which some arrays point. Slots 0 and 1
// ("resG", "res") are read whole into memory; slot 2 ("resS", streamed) keeps only its path.

#include <cstddef>
#include <string>

#include "Runtime/Core/BaseTypes.h"

enum ResourceImageSlot
{
    kResourceImageGPU = 0,
    kResourceImageDefault = 1,
    kResourceImageStreamed = 2,
    kResourceImageSlotCount = 3,
};

extern const char* const kResourceImageExtensions[kResourceImageSlotCount];

class ResourceImage
{
public:
    ResourceImage(const std::string& path, bool streamed);
    ~ResourceImage();
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    const UInt8* GetData() const { return m_Data; }
    size_t GetSize() const { return m_Size; }
    const std::string& GetPath() const { return m_Path; }

private:
    UInt8* m_Data = nullptr;
    size_t m_Size = 0;
    std::string m_Path;
};
