/*
 * Gives cachers without contiguous memory a default that logs an error and returns null, so
 * callers must be ready for null.
 */
#include "Runtime/Serialize/Streams/CacheReaderBase.h"

#include "Runtime/Core/Logging/EngineLog.h"

const UInt8* CacheReaderBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

UInt8* CacheWriterBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}
