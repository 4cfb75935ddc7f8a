/*
 * Loads a companion file whole into one owned buffer, or for a streamed image records just the
 * path, leaving the data null and the size 0.
 */
#include "Runtime/Serialize/Streams/ResourceImage.h"

#include "Runtime/Core/Containers/DynamicArrayStorage.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Serialize/Streams/SerializeLabels.h"

// The order must match ResourceImageSlot, whose values index this array.
const char* const kResourceImageExtensions[kResourceImageSlotCount] = {"resG", "res", "resS"};

ResourceImage::ResourceImage(const std::string& path, bool streamed) : m_Path(path)
{
    if (streamed)
        return;
    m_Size = (size_t)GetFileLength(path);
    // An empty file still asks for 1 byte, so no zero-size allocation is made.
    m_Data = static_cast<UInt8*>(DynamicArrayAllocate(m_Size ? m_Size : 1, 16, kSerializeResourceLabel));
    if (!ReadFileBytes(path, m_Data, m_Size))
        ErrorString("Resource image couldn't be loaded completely");
}

ResourceImage::~ResourceImage()
{
    if (m_Data)
        DynamicArrayFree(m_Data, kSerializeResourceLabel);
}
